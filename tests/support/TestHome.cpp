/*
 * Gives each test a home of its own: config, data, runtime and home folders inside the temporary
 * dir_. The XDG variables and HOME point at them for the object's lifetime, and the destructor
 * restores the saved values. settingsFile and databaseFile ask the program's own path functions.
 * Each database helper opens its own connection per call and throws std::runtime_error on any
 * failure.
 */
#include "support/TestHome.h"

#include "settings/AppPaths.h"
#include "database/Database.h"
#include "support/MessageRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <stdexcept>

namespace ldg::test {

TestHome::TestHome()
    : oldConfig_(qgetenv("XDG_CONFIG_HOME")), oldData_(qgetenv("XDG_DATA_HOME")),
      oldRuntime_(qgetenv("XDG_RUNTIME_DIR")), oldHome_(qgetenv("HOME"))
{
    const QDir root(dir_.path());
    for (const char* folder : {"config", "data", "runtime", "home"})
        root.mkpath(QLatin1String(folder));
    // The XDG spec wants the runtime folder accessible only by its owner, and Qt warns about it
    // otherwise.
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", root.filePath(QStringLiteral("runtime")).toUtf8());
    qputenv("HOME", homeFolder().toUtf8());
}

TestHome::~TestHome()
{
    // The quiet-answer list is static and would otherwise carry over into the next test.
    clearQuietAnswers();
    qputenv("XDG_CONFIG_HOME", oldConfig_);
    qputenv("XDG_DATA_HOME", oldData_);
    qputenv("XDG_RUNTIME_DIR", oldRuntime_);
    qputenv("HOME", oldHome_);
}

QString TestHome::homeFolder() const
{
    return QDir(dir_.path()).filePath(QStringLiteral("home"));
}

QString TestHome::settingsFile() const
{
    return settingsFilePath();
}

QString TestHome::databaseFile() const
{
    return databaseFilePath();
}

void TestHome::writeSettings(const QString& text) const
{
    // QFile does not create missing folders, so the settings file's parent is made first.
    QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
    QFile file(settingsFile());
    // Truncate replaces anything written earlier.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the settings file");
    file.write(text.toUtf8());
}

bool TestHome::settingsFileExists() const
{
    return QFile::exists(settingsFile());
}

void TestHome::addRecords(int table, const std::vector<std::vector<QString>>& records) const
{
    Database db(databaseFile());
    // Database::open returns an error text, which is empty on success.
    if (!db.open().isEmpty())
        throw std::runtime_error("cannot open the test database");
    for (const auto& record : records) {
        QStringList fields, marks;
        // A record of n values fills the first n fields. For 3 values: INSERT INTO table<n>
        // (fieldName(1),fieldName(2),fieldName(3)) VALUES (?,?,?).
        for (std::size_t k = 0; k < record.size(); ++k) {
            fields << fieldName(int(k) + 1);
            marks << QStringLiteral("?");
        }
        Statement st(db.handle(), QStringLiteral("INSERT INTO table%1 (%2) VALUES (%3)")
                                      .arg(table)
                                      .arg(fields.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        // Values are bound, not spliced into the SQL, so quotes and other characters reach the
        // table as given. Bind positions start at 1.
        for (std::size_t k = 0; k < record.size(); ++k)
            st.bind(int(k) + 1, record[k]);
        if (st.step() != SQLITE_DONE)
            throw std::runtime_error("cannot add a test record");
    }
}

QStringList TestHome::columnValues(int table, int field) const
{
    Database db(databaseFile());
    if (!db.open().isEmpty())
        throw std::runtime_error("cannot open the test database");
    // Rows come in a21 order. The field and table numbers are spliced into the SQL as given.
    Statement st(db.handle(), QStringLiteral("SELECT a%1 FROM table%2 ORDER BY a21").arg(field).arg(table));
    QStringList values;
    while (st.step() == SQLITE_ROW)
        values << st.text(0);
    return values;
}

std::vector<QStringList> TestHome::records(int table) const
{
    Database db(databaseFile());
    if (!db.open().isEmpty())
        throw std::runtime_error("cannot open the test database");
    Statement st(db.handle(), QStringLiteral("SELECT * FROM table%1 ORDER BY a21").arg(table));
    std::vector<QStringList> records;
    while (st.step() == SQLITE_ROW) {
        QStringList fields;
        // Only the first kUserFieldCount columns of SELECT * are read. NULL becomes "<null>" so it
        // can be told apart from empty text.
        for (int k = 0; k < kUserFieldCount; ++k) {
            bool isNull = false;
            const QString text = st.text(k, &isNull);
            fields << (isNull ? QStringLiteral("<null>") : text);
        }
        records.push_back(fields);
    }
    return records;
}

void TestHome::execute(const QString& sql) const
{
    // With no database file yet, addRecords with no records lets the program create it, so the SQL
    // finds the program's tables.
    if (!QFileInfo::exists(databaseFile()))
        addRecords(1, {});  // the program's own empty database
    // A plain connection: fixtures may break what the program's own open checks.
    sqlite3* db = nullptr;
    // SQLITE_OPEN_READWRITE without SQLITE_OPEN_CREATE fails on a missing file, which the step
    // above rules out. The handle is closed even on failure, since sqlite3_open_v2 can still
    // allocate one.
    if (sqlite3_open_v2(databaseFile().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open the test database");
    }
    // Registers the program's text functions, so fixture SQL can call the same functions the
    // program's SQL uses.
    Database::registerTextFunctions(db);
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The result is checked after the close, so the connection is released before the throw.
    if (rc != SQLITE_OK)
        throw std::runtime_error("test SQL failed");
}

}  // namespace ldg::test

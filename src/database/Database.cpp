/*
 * Opens the program's SQLite file, creating it with three account tables when it is absent, and
 * checks that each table has the expected shape before keeping the connection. Each connection
 * gets the program's own NOCASE collation and like function in place of SQLite's, so comparisons
 * and LIKE follow the program's text rules. keptStatement caches prepared statements by SQL text
 * until close, while Statement wraps a one-off statement for one scope. Background-read hooks are
 * owner and callback pairs that finishBackgroundReads runs newest first. storedText turns stored
 * UTF-8 into a QString without losing leading byte order marks.
 */
#include "database/Database.h"

#include "text/TextCollation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <memory>

namespace ldg {
namespace {

int collateNoCase(void*, int na, const void* a, int nb, const void* b)
{
    // SQLite passes byte counts and no terminator, so the lengths go along with the pointers.
    return compareNoCase(static_cast<const char*>(a), std::size_t(na), static_cast<const char*>(b),
                         std::size_t(nb));
}

// like(pattern, text [, escape]): X LIKE Y [ESCAPE Z] calls like(Y, X [, Z]).
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Any NULL argument gives NULL, as SQL's LIKE does.
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int np = sqlite3_value_bytes(argv[0]);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int nt = sqlite3_value_bytes(argv[1]);
    char32_t escape = 0;
    if (argc == 3) {
        const QString e = storedText(reinterpret_cast<const char*>(sqlite3_value_text(argv[2])),
                                     sqlite3_value_bytes(argv[2]));
        const auto ucs4 = e.toUcs4();
        // The escape is counted in code points after decoding, so one character written as several
        // UTF-8 bytes passes.
        if (ucs4.size() != 1)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        escape = ucs4.front();
    }
    // A pattern that is a constant of the statement (a literal or a bound value)
    // is read once and kept with it; SQLite keeps nothing for other arguments.
    const auto* kept = argc == 2 ? static_cast<const LikePattern*>(sqlite3_get_auxdata(ctx, 0)) : nullptr;
    std::unique_ptr<LikePattern> made;
    if (!kept) {
        made = std::make_unique<LikePattern>(pattern ? pattern : "", std::size_t(np), escape);
        kept = made.get();
    }
    const bool matched = kept->matches(text ? text : "", std::size_t(nt));
    // matched is taken first because SQLite may delete the pattern at once when it keeps nothing;
    // once handed over, SQLite owns the pattern and frees it through the lambda.
    if (made && argc == 2)
        sqlite3_set_auxdata(ctx, 0, made.release(), [](void* p) { delete static_cast<LikePattern*>(p); });
    sqlite3_result_int(ctx, matched);
}

constexpr const char* kSchema[] = {
    "CREATE TABLE table1 (a1 TEXT COLLATE NOCASE, a2 TEXT COLLATE NOCASE, a3 TEXT COLLATE NOCASE, "
    "a4 TEXT COLLATE NOCASE, a5 TEXT COLLATE NOCASE, a6 TEXT COLLATE NOCASE, a7 TEXT COLLATE NOCASE, "
    "a8 TEXT COLLATE NOCASE, a9 TEXT COLLATE NOCASE, a10 TEXT COLLATE NOCASE, a11 TEXT COLLATE NOCASE, "
    "a12 TEXT COLLATE NOCASE, a13 TEXT COLLATE NOCASE, a14 TEXT COLLATE NOCASE, a15 TEXT COLLATE NOCASE, "
    "a16 TEXT COLLATE NOCASE, a17 TEXT COLLATE NOCASE, a18 TEXT COLLATE NOCASE, a19 TEXT COLLATE NOCASE, "
    "a20 TEXT COLLATE NOCASE, a21 INTEGER PRIMARY KEY AUTOINCREMENT)",
};

QString tableSchema(int number)
{
    // Tables 2 and 3 come from the one text by renaming: 2 gives "CREATE TABLE table2 (...)".
    return QString::fromLatin1(kSchema[0]).replace(QLatin1String("table1"),
                                                   QStringLiteral("table%1").arg(number));
}

bool hasTextAffinity(const char* declaredType)
{
    const QByteArray type = QByteArray(declaredType ? declaredType : "").toUpper();
    // Follows SQLite's affinity order, where INT wins: "VARCHAR(40)" is text, while "INTEGER" and
    // "CHARINT" are not.
    return !type.contains("INT") && (type.contains("CHAR") || type.contains("CLOB") || type.contains("TEXT"));
}

// "" when `table` has exactly the fields a1..a20 holding text and a21 as its
// integer key (the row id); otherwise the reason, naming the table.
QString checkAccountTable(sqlite3* db, const QString& table)
{
    Statement info(db, QStringLiteral("SELECT count(*) FROM pragma_table_info(?)"));
    info.bind(1, table);
    if (!info.ok() || info.step() != SQLITE_ROW)
        return lastError(db);
    if (info.integer(0) == 0)
        return QStringLiteral("no such table: %1").arg(table);
    bool fits = info.integer(0) == 21;
    const QByteArray name = table.toUtf8();
    // The loop stops at the first field that does not fit.
    for (int k = 1; k <= 21 && fits; ++k) {
        const char* type = nullptr;
        int primaryKey = 0;
        if (sqlite3_table_column_metadata(db, "main", name.constData(), fieldName(k).toUtf8().constData(), &type,
                                          nullptr, nullptr, &primaryKey, nullptr) != SQLITE_OK)
            fits = false;
        else if (k <= 20)
            fits = !primaryKey && hasTextAffinity(type);
        else
            fits = primaryKey && type && qstricmp(type, "INTEGER") == 0;
    }
    if (fits)
        return {};
    return QStringLiteral("the table %1 does not have the fields a1 to a20 (text) and a21 (integer key)").arg(table);
}

}  // namespace

QString runFixed(sqlite3* db, const QString& sql)
{
    Statement st(db, sql);
    if (!st.ok() || st.step() != SQLITE_DONE)
        return lastError(db);
    return {};
}

QString lastError(sqlite3* db)
{
    // A null connection means SQLite could not allocate one, so there is no message to read.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

QString changedExactlyOne(sqlite3* db, int step)
{
    if (step != SQLITE_DONE)
        return lastError(db);
    const int changes = sqlite3_changes(db);
    if (changes == 1)
        return {};
    // Zero changes means the record was not there to change; two gives "2 records were changed
    // instead of one".
    if (changes == 0)
        return kRecordGoneText;
    return QStringLiteral("%1 records were changed instead of one").arg(changes);
}

QString fieldName(int number)
{
    return QStringLiteral("a%1").arg(number);
}

Database::Database(QString path) : path_(std::move(path)) {}

Database::~Database()
{
    close();
}

void Database::close()
{
    // Kept statements are finalized before the close, so none of them keeps the connection alive.
    for (auto& [sql, statement] : kept_)
        sqlite3_finalize(statement);
    kept_.clear();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void Database::registerTextFunctions(sqlite3* connection)
{
    sqlite3_create_collation_v2(connection, "NOCASE", SQLITE_UTF8, nullptr, collateNoCase, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(connection, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(connection, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
}

sqlite3_stmt* Database::keptStatement(const QString& sql)
{
    if (!db_)
        return nullptr;
    for (auto& [text, statement] : kept_)
        if (text == sql) {
            // The caller always gets a statement that is reset and has no bindings, as if it were
            // new.
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            return statement;
        }
    sqlite3_stmt* statement = nullptr;
    // SQLITE_PREPARE_PERSISTENT hints that the statement is kept for long.
    if (sqlite3_prepare_v3(db_, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    kept_.emplace_back(sql, statement);
    return statement;
}

void Database::addBackgroundRead(const void* owner, std::function<void()> finish)
{
    backgroundReads_.emplace_back(owner, std::move(finish));
}

void Database::removeBackgroundRead(const void* owner)
{
    std::erase_if(backgroundReads_, [owner](const auto& read) { return read.first == owner; });
}

void Database::finishBackgroundReads()
{
    while (!backgroundReads_.empty()) {
        // Copied rather than referenced, because finish may remove entries and so move the
        // vector's contents; the removal after it ensures the loop advances even if finish removes
        // nothing.
        const auto [owner, finish] = backgroundReads_.back();
        finish();
        removeBackgroundRead(owner);
    }
}

// Builds the new database beside its final name and moves it into place only when
// complete, and only if no file has appeared there meanwhile.
QString Database::createWithSchema() const
{
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("cannot create the folder %1").arg(info.absolutePath());
    const QString building = path_ + QStringLiteral(".new");
    // Removes a copy left over from an earlier attempt that did not finish.
    QFile::remove(building);

    sqlite3* db = nullptr;
    QString error;
    if (sqlite3_open_v2(building.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        error = lastError(db);
    } else {
        // The three tables are made in one transaction, so the file holds all of them or none.
        error = runFixed(db, QStringLiteral("BEGIN"));
        for (int n = 1; n <= 3 && error.isEmpty(); ++n)
            error = runFixed(db, tableSchema(n));
        if (error.isEmpty())
            error = runFixed(db, QStringLiteral("COMMIT"));
    }
    sqlite3_close_v2(db);
    // QFile::rename does not replace an existing file, so a database that another program created
    // meanwhile is kept.
    if (error.isEmpty() && !QFile::rename(building, path_))
        error = QStringLiteral("cannot create %1").arg(path_);
    // After a successful rename nothing is left here; after a failure this removes the partial
    // file.
    QFile::remove(building);
    return error;
}

QString Database::open()
{
    if (db_)
        return {};
    if (!QFileInfo::exists(path_)) {
        // A creation that failed because the file appeared meanwhile is no failure: that file is
        // then opened and checked.
        if (QString error = createWithSchema(); !error.isEmpty() && !QFileInfo::exists(path_))
            return error;
    }
    sqlite3* db = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so a file that vanished in the meantime is not replaced
    // by an empty one.
    if (sqlite3_open_v2(path_.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString error = lastError(db);
        sqlite3_close_v2(db);
        return error;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    registerTextFunctions(db);
    // Reading the schema tells a database from any other file, and an account
    // table from one that only shares its name, without writing.
    QString error;
    {
        Statement probe(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (!probe.ok() || probe.step() != SQLITE_ROW)
            error = lastError(db);
    }
    for (int n = 1; n <= 3 && error.isEmpty(); ++n)
        error = checkAccountTable(db, QStringLiteral("table%1").arg(n));
    if (!error.isEmpty()) {
        sqlite3_close_v2(db);
        return error;
    }
    // Kept only after every check passed, so a failed open leaves the object closed and the next
    // open tries again.
    db_ = db;
    return {};
}

std::optional<long long> Database::dataVersion() const
{
    if (!db_)
        return std::nullopt;
    // A busy timeout of 0 keeps the poll from blocking; the usual timeout is set again right
    // after.
    sqlite3_busy_timeout(db_, 0);
    std::optional<long long> version;
    {
        Statement st(db_, QStringLiteral("PRAGMA data_version"));
        if (st.ok() && st.step() == SQLITE_ROW)
            version = st.integer(0);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return version;
}

Statement::Statement(sqlite3* db, const QString& sql)
{
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

void Statement::bind(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is destroyed when this returns.
    sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void Statement::bind(int index, long long value)
{
    sqlite3_bind_int64(stmt_, index, value);
}

int Statement::step()
{
    return sqlite3_step(stmt_);
}

long long Statement::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

QString Statement::text(int column, bool* isNull) const
{
    // NULL is told apart from empty text through isNull, since both return an empty QString.
    const bool null = sqlite3_column_type(stmt_, column) == SQLITE_NULL;
    if (isNull)
        *isNull = null;
    if (null)
        return {};
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return storedText(data, sqlite3_column_bytes(stmt_, column));
}

QString storedText(const char* bytes, qsizetype size)
{
    // The marks are counted apart: fromUtf8 drops the first one of what it is given.
    static constexpr QByteArrayView kMark("\xEF\xBB\xBF");
    const QByteArrayView text(bytes, size);
    qsizetype marks = 0;
    while (text.sliced(marks * kMark.size()).startsWith(kMark))
        ++marks;
    if (marks == 0)
        return QString::fromUtf8(text);
    // Two leading marks give two U+FEFF characters followed by the decoded rest.
    return QString(marks, QChar(0xFEFF)) + QString::fromUtf8(text.sliced(marks * kMark.size()));
}

}  // namespace ldg

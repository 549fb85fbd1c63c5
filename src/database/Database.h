#pragma once
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ldg {

// The connection to Ledgora's database file, shared by the three accounts' data
// sources. It opens on first use. A missing file is created with the schema of
// the three tables; an existing file is never recreated, overwritten or altered,
// and it opens only when its three tables have the account fields.
// The connection's NOCASE collation and like() are Unicode-aware.
class Database {
public:
    explicit Database(QString path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // How long a statement waits for a database another program holds busy.
    static constexpr int kBusyTimeoutMs = 2000;

    const QString& path() const { return path_; }

    // Opens the connection if it is not open. Returns "" or the reason it failed;
    // a failed open leaves the connection closed, so the next use tries again.
    QString open();
    bool isOpen() const { return db_ != nullptr; }
    void close();
    sqlite3* handle() const { return db_; }

    // SQLite's data version of the connection: it changes when another program
    // commits to the file. Nothing while the connection is closed or another
    // program holds the file locked (it never waits).
    std::optional<long long> dataVersion() const;

    // Makes `connection` compare and match text the way Ledgora does.
    static void registerTextFunctions(sqlite3* connection);

    // A statement prepared once and kept until the connection closes, for a read
    // that runs again and again. It comes back reset with no values bound; the
    // caller resets it after use, so that no read stays open. nullptr when it
    // cannot be prepared (lastError tells why) or the connection is closed.
    sqlite3_stmt* keptStatement(const QString& sql);

    // Reads of the file on other connections, still running (a data source
    // completing its result). A write first has them finish, so that their read
    // lock never makes it wait out the busy timeout.
    void addBackgroundRead(const void* owner, std::function<void()> finish);
    void removeBackgroundRead(const void* owner);
    void finishBackgroundReads();

private:
    QString createWithSchema() const;

    QString path_;
    sqlite3* db_ = nullptr;
    std::vector<std::pair<QString, sqlite3_stmt*>> kept_;
    std::vector<std::pair<const void*, std::function<void()>>> backgroundReads_;
};

// A prepared statement that is always finalized. Only program-built SQL text is
// prepared; every value from the user is bound.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    void bind(int index, const QString& text);  // 1-based
    void bind(int index, long long value);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    long long integer(int column) const;
    // The column's text; NULL reads as "", with `isNull` telling them apart.
    QString text(int column, bool* isNull = nullptr) const;
    sqlite3_stmt* handle() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// `size` bytes of a text as the database stores them, as a text: invalid UTF-8
// reads as U+FFFD, and a leading U+FEFF stays, which QString::fromUtf8 would take
// for a byte order mark and drop. Every text read from the database comes through here.
QString storedText(const char* bytes, qsizetype size);

// Prepares and runs one fixed statement; "" or SQLite's message.
QString runFixed(sqlite3* db, const QString& sql);

// SQLite's message for the last failure on `db`.
QString lastError(sqlite3* db);

// Why a write or read of a record by its key found no record.
inline const QString kRecordGoneText = QStringLiteral("the record is no longer in the database");

// "" when an update or delete, whose step() gave `step`, changed exactly one
// record; otherwise the reason.
QString changedExactlyOne(sqlite3* db, int step);

// Names of the three account tables' fields, a1..a21.
QString fieldName(int number);

}  // namespace ldg

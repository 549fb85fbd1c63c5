/*
 * Carries out every insert, update, delete and single-field change of one account table inside a
 * transaction of its own. Each public method builds its SQL and hands a body to inTransaction,
 * which opens the database, ends background reads, takes the write lock, runs the body and commits
 * or rolls back. Bodies use readRecord and checkHolds to read within that lock and runOne to make
 * the change, reporting failure as text.
 */
#include "database/RecordWriter.h"

#include "database/Database.h"
#include "database/RecordQuery.h"

#include <QStringList>

#include <sqlite3.h>

#include <vector>

namespace ldg {
namespace {

const QString kNoNewValueText = QStringLiteral("the change gave the field no new value");

// Steps `read`, a statement of one record's fields by its key; "" when it
// found the record.
QString readRecord(sqlite3* db, Statement& read, long long key)
{
    // A statement that failed to prepare reports the connection's last error before anything is
    // bound or stepped.
    if (!read.ok())
        return lastError(db);
    read.bind(1, key);
    const int rc = read.step();
    // No row for the key means the record is gone, told apart from a read error.
    if (rc == SQLITE_DONE)
        return kRecordGoneText;
    return rc == SQLITE_ROW ? QString() : lastError(db);
}

}  // namespace

RecordWriter::RecordWriter(std::shared_ptr<Database> database, QString table)
    : database_(std::move(database)), table_(std::move(table))
{
}

QString RecordWriter::inTransaction(const std::function<QString(sqlite3*)>& body)
{
    if (QString error = database_->open(); !error.isEmpty())
        return error;
    // Background reads are ended before the write lock is asked for, so that their read lock does
    // not stand in its way.
    database_->finishBackgroundReads();
    sqlite3* db = database_->handle();
    // IMMEDIATE takes the write lock at once, so the checks the body reads and the change it
    // writes see the same state of the table.
    if (QString error = runFixed(db, QStringLiteral("BEGIN IMMEDIATE")); !error.isEmpty())
        return error;
    QString error = body(db);
    if (error.isEmpty())
        error = runFixed(db, QStringLiteral("COMMIT"));
    // A transaction still open here means the body failed or the commit was refused; rolling it
    // back leaves the table as it was before BEGIN.
    if (!sqlite3_get_autocommit(db))
        runFixed(db, QStringLiteral("ROLLBACK"));  // nothing of a refused write stays
    return error;
}

QString RecordWriter::checkHolds(sqlite3* db, long long key, const StoredFields& expected) const
{
    Statement st(db, QStringLiteral("SELECT ") + userFieldsList() + QStringLiteral(" FROM ") + table_ +
                         QStringLiteral(" WHERE a21 = ?"));
    if (QString error = readRecord(db, st, key); !error.isEmpty())
        return error;
    // Fields are compared by storage class and bytes, so a change from text to an equal blob, or
    // to NULL, counts as a change.
    return storedFields(st.handle()) == expected ? QString() : kRecordChangedText;
}

// Runs one insert, update or delete with `values` and then `key` (when not 0)
// bound in order; "" when it changed exactly one record.
QString RecordWriter::runOne(sqlite3* db, const QString& sql, std::span<const QString> values, long long key) const
{
    Statement st(db, sql);
    if (!st.ok())
        return lastError(db);
    int index = 0;
    for (const QString& value : values)
        st.bind(++index, value);
    if (key)
        st.bind(++index, key);
    return changedExactlyOne(db, st.step());
}

QString RecordWriter::insert(const RecordFields& values, long long& key)
{
    // Nineteen "?," and a final "?" give the twenty placeholders of a1 to a20.
    static const QString placeholders = QStringLiteral("?,").repeated(kUserFieldCount - 1) + QLatin1Char('?');
    return inTransaction([&](sqlite3* db) {
        QString error = runOne(db,
                               QStringLiteral("INSERT INTO ") + table_ + QStringLiteral(" (") + userFieldsList() +
                                   QStringLiteral(") VALUES (") + placeholders + QLatin1Char(')'),
                               values, 0);
        key = sqlite3_last_insert_rowid(db);
        return error;
    });
}

QString RecordWriter::update(long long key, const RecordFields& values, std::bitset<kUserFieldCount> which,
                             const StoredFields* expected)
{
    QStringList assignments;
    std::vector<QString> written;
    for (int k = 1; k <= kUserFieldCount; ++k)
        if (which[std::size_t(k - 1)]) {
            // Only marked fields are assigned and bound, in field order: bits 0 and 4 give "a1 =
            // ?,a5 = ?" with values[0] and values[4] bound to them.
            assignments << fieldName(k) + QStringLiteral(" = ?");
            written.push_back(values[std::size_t(k - 1)]);
        }
    if (assignments.isEmpty())
        assignments << QStringLiteral("a1 = a1");  // rewrites nothing, finds the record
    const QString sql = QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET ") +
                        assignments.join(QLatin1Char(',')) + QStringLiteral(" WHERE a21 = ?");
    return inTransaction([&](sqlite3* db) {
        if (expected)
            if (QString error = checkHolds(db, key, *expected); !error.isEmpty())
                return error;
        return runOne(db, sql, written, key);
    });
}

QString RecordWriter::remove(long long key, const StoredFields* expected)
{
    return inTransaction([&](sqlite3* db) {
        if (expected)
            if (QString error = checkHolds(db, key, *expected); !error.isEmpty())
                return error;
        return runOne(db, QStringLiteral("DELETE FROM ") + table_ + QStringLiteral(" WHERE a21 = ?"), {}, key);
    });
}

RecordWriter::FieldWrite RecordWriter::changeField(long long key, int k, const FieldChange& change)
{
    if (k < 1 || k > kUserFieldCount)
        return {QStringLiteral("there is no field a%1").arg(k), false};
    bool readable = false;
    const QString error = inTransaction([&](sqlite3* db) {
        QString stored;
        {
            Statement read(db, QStringLiteral("SELECT ") + fieldName(k) + QStringLiteral(" FROM ") + table_ +
                                   QStringLiteral(" WHERE a21 = ?"));
            if (QString failed = readRecord(db, read, key); !failed.isEmpty())
                return failed;
            stored = read.text(0);
        }
        // Set only after the record was read, so a failure before this point reports the record as
        // not readable and one after it as refused or failed to write.
        readable = true;
        QString refusal;
        const std::optional<QString> value = change(stored, refusal);
        if (!value)  // nothing to write: a failure, with a reason even when the change gave none
            return refusal.isEmpty() ? kNoNewValueText : refusal;
        return runOne(db,
                      QStringLiteral("UPDATE ") + table_ + QStringLiteral(" SET ") + fieldName(k) +
                          QStringLiteral(" = ? WHERE a21 = ?"),
                      std::span(&*value, 1), key);
    });
    return {error, readable};
}

}  // namespace ldg

#pragma once
#include <QString>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace ldg {
class DataSource;
class Database;
}

namespace ldg::test {

// Pins the moment another program's write lands while a result loads. A stepped
// read on the program's own connection holds the file open; another program's
// write then waits in its commit, holding its pending lock: the program still
// reads its first screen, but no new read (the loader's) gets in. Releasing the
// read lets the commit through, so the whole result differs from the first
// screen; keeping the commit waiting makes the background read, and its retry on
// the program's connection, fail.
class HeldCommit {
public:
    // `sql` is another program's write, on a connection of its own; `database`
    // is the program's connection, open, and table1 holds a record.
    HeldCommit(const Database& database, const QString& sql);
    ~HeldCommit();
    HeldCommit(const HeldCommit&) = delete;
    HeldCommit& operator=(const HeldCommit&) = delete;

    // Whether the write waits in its commit (the fixture holds).
    bool waiting() const { return waiting_; }
    // Ends the program's read and lets the write commit.
    bool commit();
    // Ends the program's read; the write keeps its lock and never commits.
    void releaseRead();

    // Does `commit()` (or `releaseRead()`) when `source` starts waiting for its
    // loading result: the wait is the only moment the command leaves open.
    void commitOnWait(DataSource& source);
    void releaseReadOnWait(DataSource& source);

private:
    sqlite3_stmt* read_ = nullptr;
    sqlite3* other_ = nullptr;
    bool waiting_ = false;
};

class TestHome;

// Whether the busy cursor showed each time `source` started waiting for its
// loading result, while it lives.
class BusyCursorProbe {
public:
    explicit BusyCursorProbe(DataSource& source);
    int waits() const { return waits_; }
    int waitsUnderTheBusyCursor() const { return busy_; }

private:
    int waits_ = 0, busy_ = 0;
};

// Adds `records` records to a table: a1 = "r<i>", a2 = "name <i>" (numbers
// zero-padded, so that a sort by a2 keeps their order), a3 = "0", for i = 1, 2, ...
void addNamedRecords(const TestHome& home, int table, int records);

}  // namespace ldg::test

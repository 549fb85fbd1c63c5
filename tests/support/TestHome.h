#pragma once
#include "database/DataSource.h"

#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace ldg::test {

// A temporary home for one test: the home, configuration, data and runtime folders
// point into it while it lives, so the settings file, the database and exported
// workbooks are the test's own.
class TestHome {
public:
    TestHome();
    ~TestHome();

    QString root() const { return dir_.path(); }
    QString settingsFile() const;
    QString databaseFile() const;
    QString homeFolder() const;  // $HOME, empty at first

    // Replaces the settings file with `text`.
    void writeSettings(const QString& text) const;
    bool settingsFileExists() const;

    // Creates Database.db with the program's schema and the given records of one
    // table (fields a1.. in order; missing fields stay NULL).
    void addRecords(int table, const std::vector<std::vector<QString>>& records) const;
    // The a1 values of a table in key order.
    QStringList columnValues(int table, int field = 1) const;
    // Every record of a table in key order, as its twenty fields; NULL as "<null>".
    std::vector<QStringList> records(int table) const;
    // Raw SQL on the database file, for fixtures the program itself cannot make.
    void execute(const QString& sql) const;

private:
    QTemporaryDir dir_;
    QByteArray oldConfig_, oldData_, oldRuntime_, oldHome_;
};

}  // namespace ldg::test

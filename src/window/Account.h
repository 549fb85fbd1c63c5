#pragma once
#include "database/RecordQuery.h"
#include "window/PageControls.h"

#include <QString>

#include <array>

class QPushButton;
class QTabWidget;
class QWidget;

namespace ldg {

class ComboList;
class DataGrid;
class DataSource;

// The fixed facts of one of the three accounts.
struct AccountSpec {
    int number;                 // 1..3: the suffix of its settings sections
    QString table;              // "table1".."table3"
    QString defaultName;        // tab caption without a saved name
    QString defaultMainTable;   // grid caption without a saved name
    std::array<QString, 7> firstColumnCaptions;  // defaults of columns 1..7
};

const std::array<AccountSpec, 3>& accountSpecs();

// "Account1", "Company Name2", "Data3", ...: a settings section of an account.
QString accountSection(const QString& stem, int number);
// The default caption of column k (1..20): the account's own names for 1..7,
// then "No Title1".."No Title13".
QString defaultColumnCaption(const AccountSpec& spec, int k);

// One account's live controls on the main window, gathered so that every
// per-account routine takes the account instead of being written three times.
struct Account {
    const AccountSpec* spec = nullptr;
    int number = 0;   // 1..3
    int mainTab = 0;  // its page of the main tab strip: number - 1

    DataGrid* grid = nullptr;
    DataSource* source = nullptr;
    QTabWidget* innerStrip = nullptr;
    ComboList* sortType = nullptr;    // "Record Sorting Settings": sort type list
    ComboList* sortColumn = nullptr;  // ... sort column list, field name in its tag
    QPushButton* sortAll = nullptr;   // ... "Sort All Records"
    QPushButton* sortSave = nullptr;  // ... "Save Changes"

    // The other pages of the inner strip, each built by its own subsystem.
    SearchControls search;
    AccountSettingsControls settings;
    InputOutputControls inputOutput;
    CurrencyControls currency;
};

// Pages of an account's inner tab strip.
enum InnerPage { SearchPage = 0, AccountSettingsPage, InputOutputPage, SortingPage, CurrencyPage };

// Tells a screen reader what a control of the account's inner page `page` is for,
// where no titled frame says it: "<the page's caption>: <what>".
void describeOnPage(QWidget* control, const Account& account, InnerPage page, const QString& what);

// The first of the grid's columns 0..19 whose caption equals `caption` exactly
// (case-sensitive, untrimmed), or -1.
int columnByCaption(const DataGrid& grid, const QString& caption);

// Loads `query` into the account's data source and shows it in `grid`: the grid is
// detached, the record source replaced and refreshed, and the grid bound again.
// When the database refuses, the grid stays detached and the reason comes back.
QString requery(DataGrid* grid, DataSource* source, const RecordQuery& query);

// Runs `query` on `source` and waits for its whole result, for a command that
// reports the count. When the database refuses the statement or the rest of its
// result, the previous statement and result stay, or come back, and the reason
// comes back.
QString loadWholeResult(DataSource& source, const RecordQuery& query);

// The warning shown when the database cannot be opened or read.
QString databaseFailureText(const QString& databasePath, const QString& reason);

}  // namespace ldg

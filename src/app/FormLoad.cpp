// The main window's load: the program's one set-up pass. It reads each settings
// key once, in a fixed order, applies it to the controls, and ends by loading
// account 1 in its saved order. It writes nothing to the settings file.
#include "window/Form1.h"

#include "window/Account.h"
#include "window/StatusBar.h"
#include "app/VisualSettings.h"
#include "settings/AppPaths.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "database/Database.h"
#include "settings/IniStore.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Twips.h"
#include "sorting/RecordSort.h"
#include "account_settings/SettingsPages.h"
#include "advanced_search/QueryPage.h"
#include "search/SearchPage.h"

#include <QGuiApplication>
#include <QTabWidget>

namespace ldg {

void Form1::Form_Load()
{
    connectDataSources();     // 1
    loadAccountNames();       // 2
    loadMainTableNames();     // 3
    loadColumns();            // 4
    LoadGridLooks(*this);     // 5
    loadTransparencyLevel();  // 6
    loadSearchAndSettingsLists();  // 7
    loadSortingPages();       // 8
    LoadQueryPageLists(*this);  // 9
    LoadVisualLists(*this);   // 10
    LoadCurrencyPages(*this);     // 11
    LoadInputOutputPages(*this);  // 12
    LoadTransparencyList(*this);  // 13
    showStartupStatus();      // 14
    ApplyStartupSort(account(1), *this);  // 15
}

// Phase 1: the three data sources share one connection to the database file,
// which opens on the first refresh.
void Form1::connectDataSources()
{
    database_ = std::make_shared<Database>(databaseFilePath());
    DataSource** sources[] = {&Adodc1, &Adodc2, &Adodc3};
    for (Account& account : accounts_) {
        account.source = *sources[account.number - 1] =
            new DataSource(database_, account.spec->table, this);
        account.source->setObjectName(QStringLiteral("Adodc%1").arg(account.number));
        showLoadingOf(account.source);
    }
}

// A command that needs the whole of a result still being read waits for it under
// the busy cursor; a result whose rest could not be read is reported.
void Form1::showLoadingOf(DataSource* source)
{
    connect(source, &DataSource::waitStarted, this, [] { QGuiApplication::setOverrideCursor(Qt::WaitCursor); });
    connect(source, &DataSource::waitEnded, this, [] { QGuiApplication::restoreOverrideCursor(); });
    connect(
        source, &DataSource::loadFailed, this,
        [this](const QString& error) { WarningBox(this, databaseFailureText(database().path(), error)); },
        Qt::QueuedConnection);
}

// Phase 2: account names on the main tabs.
void Form1::loadAccountNames()
{
    for (const Account& account : accounts_)
        setAccountName(account, ReadIni(accountSection(QStringLiteral("Account"), account.number),
                                        QStringLiteral("Caption"), account.spec->defaultName));
}

// Phase 3: main table names on the grids' caption bars.
void Form1::loadMainTableNames()
{
    for (const Account& account : accounts_)
        account.grid->setCaption(ReadIni(accountSection(QStringLiteral("Company Name"), account.number),
                                         QStringLiteral("Name"), account.spec->defaultMainTable));
}

// Phase 4: each account's twenty column captions, then its twenty widths.
void Form1::loadColumns()
{
    for (const Account& account : accounts_) {
        const QString section = accountSection(QStringLiteral("Data"), account.number);
        for (int k = 1; k <= kUserFieldCount; ++k)
            account.grid->setColumnCaption(k - 1, ReadIni(section, QStringLiteral("Caption%1").arg(k),
                                                          defaultColumnCaption(*account.spec, k)));
        for (int k = 1; k <= kUserFieldCount; ++k)
            account.grid->setColumnWidth(
                k - 1, storedColumnWidth(ReadIni(section, QStringLiteral("Lenght%1").arg(k), QStringLiteral("2000"))));
    }
}

// Phase 6: the stored transparency level, kept as read in the tag of Combo18.
void Form1::loadTransparencyLevel()
{
    Combo18->setTag(ReadIni(QStringLiteral("Transparency"), QStringLiteral("Value"), QStringLiteral("255")));
}

// Phase 7: the search column lists, then the account settings lists.
void Form1::loadSearchAndSettingsLists()
{
    for (Account& account : accounts_)
        LoadSearchColumnList(account);
    for (Account& account : accounts_)
        LoadAccountSettingsLists(account);
}

// Phase 8: each account's sort lists, set from its saved sort.
void Form1::loadSortingPages()
{
    for (Account& account : accounts_)
        LoadSortingPage(account);
}

// Phase 14: the banner and the screen size.
void Form1::showStartupStatus()
{
    sb1->setPanelText(StatusBar::MessagePanel, kStatusBanner);
    sb1->setPanelText(StatusBar::ResolutionPanel, resolutionText(screenPixels().width(), screenPixels().height()));
}

}  // namespace ldg

#include "export/ExcelExport.h"

#include "window/Account.h"
#include "window/Form1.h"
#include "window/StatusBar.h"
#include "currency/CurrencyTimer.h"
#include "export/RecordExport.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "database/Database.h"
#include "widgets/MessageBoxes.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

namespace ldg {
namespace {

const QString kConfirmText = QStringLiteral("Are You Sure You Want to Start The Export Process ? ");
const QString kNoRecordsText = QStringLiteral("No Records for Microsoft Excel Connection ! ");
const QString kWaitingText = QStringLiteral("Waiting for Sending ...");
const QString kConnectingText = QStringLiteral(" Please Wait Connecting to Microsoft Excel ...");
const QString kWriteFailedText = QStringLiteral("The Workbook Could Not Be Written ! ");
const QString kOpenFailedText = QStringLiteral("The Workbook Could Not Be Opened ! ");
const QString kCutText = QStringLiteral("Some Texts Were Too Long for The Workbook ! ");
// A workbook stores a control character (a NUL, a carriage return, ...) as an escape of
// seven characters, so a much shorter text can be cut too.
const QString kCellLimitText = QStringLiteral(
    "A cell holds at most 32,767 characters as the workbook stores them, and the workbook stores some "
    "characters, such as control characters, as several. ");

WorkbookOpener& workbookOpener()
{
    static WorkbookOpener opener;
    return opener;
}

bool openWorkbook(const QString& path)
{
    if (workbookOpener())
        return workbookOpener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// The grid whose captions head the workbook: the account's own on its tab, the
// query grid on "Advanced Searching"; none on any other tab.
DataGrid* headerGrid(Form1& form, const Account& account)
{
    const int tab = form.SSTab1->currentIndex();
    if (tab == account.mainTab)
        return account.grid;
    if (tab == Form1::AdvancedSearchingPage)
        return form.DataGrid4;
    return nullptr;
}

std::array<QString, kExportColumns> captionsOf(const DataGrid& grid)
{
    std::array<QString, kExportColumns> captions;
    for (int k = 0; k < kExportColumns; ++k)
        captions[std::size_t(k)] = grid.columnCaption(k);
    return captions;
}

// Whether there is a result to export: a statement, and on "Advanced Searching"
// a query grid that shows the account's result. Warns when not.
bool hasResultToExport(Form1& form, Account& account, const DataGrid& header)
{
    if (account.source->recordSource() && (&header == account.grid || header.dataSource() == account.source))
        return true;
    WarningBox(&form, kNoRecordsText);
    return false;
}

void showWaiting(Form1& form)
{
    form.Timer2->stop();
    form.sb1->setPanelText(StatusBar::FirstCurrencyPanel, kWaitingText);
    form.sb1->setPanelText(StatusBar::SecondCurrencyPanel, kWaitingText);
    form.sb1->setPanelText(StatusBar::MessagePanel, kConnectingText);
    form.sb1->repaint();  // seen while the workbook is written, without running the event loop
}

// Tells which cells of a written workbook hold less than their field, and why.
QString cutCellsText(const CutCells& cut)
{
    QStringList cells;
    for (const CutCells::Cell& cell : cut.first)
        cells << QStringLiteral("record %1, column %2").arg(cell.record).arg(cell.column);
    if (cut.count > qsizetype(cut.first.size()))
        cells << QStringLiteral("and %1 more").arg(cut.count - qsizetype(cut.first.size()));
    const QString which = cut.count == 1
                              ? QStringLiteral("This cell holds only the start of its text: ")
                              : QStringLiteral("These %1 cells hold only the start of their text: ").arg(cut.count);
    return kCutText + QLatin1Char('\r') + kCellLimitText + which +
           cells.join(QStringLiteral("; ")) + QLatin1Char('.');
}

// The end of every export that got past the waiting texts, written or not.
void endExport(Form1& form, Account& account)
{
    account.source->moveFirst();
    form.Timer2->start();
    form.Timer1->stop();
    form.Timer1->start();
}

}  // namespace

void setWorkbookOpener(WorkbookOpener opener)
{
    workbookOpener() = std::move(opener);
}

void ExportToExcel(Form1& form, Account& account)
{
    if (!ConfirmBox(&form, kConfirmText))
        return;
    const DataGrid* header = headerGrid(form, account);
    if (!header || !hasResultToExport(form, account, *header))
        return;

    // One read of the account's statement: each record goes into the workbook as
    // it comes, and the keys read become the account's result.
    const QString path = newExportPath(exportFolder(), QDateTime::currentDateTime());
    const ResultExport result = exportRecords(*account.source, path, captionsOf(*header), [&] { showWaiting(form); });
    using Outcome = ResultExport::Outcome;
    if (result.outcome == Outcome::NoRecords) {
        WarningBox(&form, kNoRecordsText);
        return;
    }
    const bool opened = result.outcome == Outcome::Written && openWorkbook(path);
    if (result.started)
        endExport(form, account);
    if (result.outcome == Outcome::ReadFailed) {
        WarningBox(&form, databaseFailureText(form.database().path(), result.error));
        return;
    }
    if (result.outcome == Outcome::WriteFailed) {
        WarningBox(&form, kWriteFailedText + QLatin1Char('\r') + result.error);
        return;
    }
    const CutCells& cut = result.cut;
    if (cut.count > 0)
        WarningBox(&form, cutCellsText(cut));
    if (!opened)
        WarningBox(&form, kOpenFailedText + QLatin1Char('\r') + path);
}

}  // namespace ldg

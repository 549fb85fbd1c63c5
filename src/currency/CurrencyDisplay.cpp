#include "currency/CurrencyDisplay.h"

#include "window/Form1.h"
#include "window/StatusBar.h"
#include "currency/CurrencyTimer.h"
#include "commands/ActiveAccount.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "database/Database.h"

#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QTableView>

#include <cmath>

namespace ldg {
namespace {

const QString kNoEnabledAccount = QStringLiteral("No Enabled Account");
const QString kNoCurrencyValue = QStringLiteral("No Currency Value");
const QString kCurrencyDisabled = QStringLiteral("Currency Disabled");
const QString kWrongCurrencyValue = QStringLiteral("Wrong Currency Value");

// The six conversions: each account's two slots, slot 1 in panel 2, slot 2 in panel 3.
constexpr int kSlotPanels[2] = {StatusBar::FirstCurrencyPanel, StatusBar::SecondCurrencyPanel};

// Field `column` of the grid's current record as its data source holds it, read
// from the database again when the display has moved to another record or another
// program has committed since. A busy database is never waited for: nothing when
// the record cannot be read, and the next poll tries again.
std::optional<QString> currentCell(Form1& form, const DataGrid& grid, int column)
{
    DataSource* source = grid.dataSource();
    const int row = grid.row();
    if (!source || row < 0)
        return std::nullopt;
    CurrencyReads& reads = form.Timer2->reads;
    if (reads.source != source || reads.row != row) {
        if (source->rereadRow(row).state == RowState::Unreadable) {
            reads.retry = true;
        } else {
            reads.source = source;
            reads.row = row;
        }
    }
    const RecordRow record = source->row(row, RowWait::NoWait);
    if (record.state == RowState::Unreadable)
        reads.retry = true;
    if (!record.readable())
        return std::nullopt;
    return record.values.at(std::size_t(column));
}

// Notes what no control reports, as the tick about to run will read it.
void noteUnreportedInputs(Form1& form)
{
    CurrencyReads& reads = form.Timer2->reads;
    const std::optional<long long> version = form.database().dataVersion();
    if (version != reads.dataVersion)
        reads.source = nullptr;  // another program committed (or holds the file): read the record again
    reads.dataVersion = version;
    reads.locale = QLocale();
    reads.retry = false;
}

bool unreportedInputsChanged(Form1& form)
{
    const CurrencyReads& reads = form.Timer2->reads;
    return reads.retry || reads.locale != QLocale() || reads.dataVersion != form.database().dataVersion();
}

// Plain number text, as the program writes it into records: "-6", "3.5", "1e+300".
std::optional<double> programNumber(const QString& text)
{
    QLocale plain = QLocale::c();
    plain.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = plain.toDouble(text, &ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<double> localeNumber(const QLocale& locale, const QString& text)
{
    bool ok = false;
    const double value = locale.toDouble(text, &ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<double> finite(std::optional<double> value)
{
    return value && std::isfinite(*value) ? value : std::nullopt;
}

std::optional<double> cellNumber(const QLocale& locale, const QString& text)
{
    if (const auto value = programNumber(text))
        return finite(value);
    return finite(localeNumber(locale, text));
}

// The rate box takes digits and ",": its comma is the decimal sign in every locale.
// Pasted text that is no such number is read like a cell.
std::optional<double> rateNumber(const QLocale& locale, const QString& text)
{
    if (const auto value = programNumber(QString(text).replace(QLatin1Char(','), QLatin1Char('.'))))
        return finite(value);
    return cellNumber(locale, text);
}

// "#,##0.00": grouped digits (also where the locale's defaults omit the grouping),
// two decimals, and no minus sign on a value that rounds to zero.
QString formatted(const QLocale& locale, double value)
{
    QLocale grouped = locale;
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    if (std::abs(value) < 0.005)
        value = 0;
    return grouped.toString(value, 'f', 2);
}

}  // namespace

std::optional<QString> conversionText(const QLocale& locale, const QString& title, const QString& cell,
                                      const QString& rate, CurrencyOperation operation)
{
    const auto cellValue = cellNumber(locale, cell);
    const auto rateValue = rateNumber(locale, rate);
    if (!cellValue || !rateValue)
        return std::nullopt;
    if (operation == CurrencyOperation::Divide && *rateValue == 0)
        return std::nullopt;
    const double value = operation == CurrencyOperation::Multiply ? *cellValue * *rateValue : *cellValue / *rateValue;
    if (!std::isfinite(value))
        return std::nullopt;
    return title + QStringLiteral(" = ") + formatted(locale, value);
}

void ShowCurrencyConversion(Form1& form, Account& account, int slot)
{
    const int page = form.SSTab1->currentIndex();
    DataGrid* grid = page == account.mainTab                ? account.grid
                     : page == Form1::AdvancedSearchingPage ? form.DataGrid4
                                                            : nullptr;
    if (!grid)
        return;
    const CurrencySlotBoxes& boxes = account.currency.slot.at(std::size_t(slot));
    const int panel = kSlotPanels[slot];
    const int operation = boxes.operation->currentIndex();
    if (operation == -1) {
        form.sb1->setPanelText(panel, kCurrencyDisabled);
        return;
    }
    const int k = boxes.table->currentIndex();
    if ((operation != 0 && operation != 1) || k < 1 || k > kUserFieldCount)
        return;
    const QString rate = boxes.rate->text();
    const std::optional<QString> cell = currentCell(form, *grid, k - 1);
    const auto text = cell ? conversionText(QLocale(), boxes.title->text(), *cell, rate,
                                            operation == 0 ? CurrencyOperation::Multiply : CurrencyOperation::Divide)
                           : std::nullopt;
    form.sb1->setPanelText(panel, text.value_or(kWrongCurrencyValue));
}

void Timer2_Timer(Form1& form)
{
    noteUnreportedInputs(form);
    const ActiveTarget target = ActiveAccount(form);
    if (!target) {
        for (int panel : kSlotPanels)
            form.sb1->setPanelText(panel, kNoEnabledAccount);
        return;
    }
    if (target.grid->row() != -1) {
        ShowCurrencyConversion(form, *target.account, 0);
        ShowCurrencyConversion(form, *target.account, 1);
        return;
    }
    for (int slot = 0; slot < 2; ++slot)
        form.sb1->setPanelText(kSlotPanels[slot],
                   target.account->currency.slot[std::size_t(slot)].table->currentIndex() == 0 ? kCurrencyDisabled
                                                                                                : kNoCurrencyValue);
}

void WireCurrencyDisplay(Form1& form)
{
    CurrencyTimer* timer = form.Timer2;
    QObject::connect(timer, &CurrencyTimer::timeout, &form, [&form] { Timer2_Timer(form); });
    QObject::connect(timer, &CurrencyTimer::pollDue, &form, [&form] {
        if (unreportedInputsChanged(form))
            Timer2_Timer(form);
    });
    const auto changed = [timer] { timer->inputChanged(); };
    QObject::connect(form.SSTab1, &QTabWidget::currentChanged, timer, changed);
    QObject::connect(form.queryPage.Combo7, &QComboBox::currentIndexChanged, timer, changed);
    QObject::connect(form.sb1, &StatusBar::panelTextChanged, timer, [timer](int panel) {
        if (panel == StatusBar::FirstCurrencyPanel || panel == StatusBar::SecondCurrencyPanel)
            timer->inputChanged();  // another writer's text, which the next tick replaces
    });
    for (const DataGrid* grid : {form.DataGrid1, form.DataGrid2, form.DataGrid3, form.DataGrid4}) {
        const QAbstractItemModel* rows = grid->view()->model();  // binding, rows and their fields
        QObject::connect(rows, &QAbstractItemModel::modelReset, timer, changed);
        QObject::connect(rows, &QAbstractItemModel::rowsInserted, timer, changed);
        QObject::connect(rows, &QAbstractItemModel::rowsRemoved, timer, changed);
        QObject::connect(rows, &QAbstractItemModel::dataChanged, timer, changed);
    }
    for (const Account& account : form.accounts()) {
        QObject::connect(account.source, &DataSource::currentChanged, timer, changed);
        for (const CurrencySlotBoxes& boxes : account.currency.slot) {
            QObject::connect(boxes.table, &QComboBox::currentIndexChanged, timer, changed);
            QObject::connect(boxes.operation, &QComboBox::currentIndexChanged, timer, changed);
            QObject::connect(boxes.title, &QLineEdit::textChanged, timer, changed);
            QObject::connect(boxes.rate, &QLineEdit::textChanged, timer, changed);
        }
    }
}

}  // namespace ldg

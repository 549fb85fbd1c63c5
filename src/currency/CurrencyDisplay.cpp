#include "currency/CurrencyDisplay.h"

#include "app/Form1.h"
#include "app/StatusBar.h"
#include "commands/ActiveAccount.h"
#include "platform/ComboList.h"
#include "platform/DataGrid.h"

#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>

#include <cmath>

namespace ldg {
namespace {

const QString kNoEnabledAccount = QStringLiteral("No Enabled Account");
const QString kNoCurrencyValue = QStringLiteral("No Currency Value");
const QString kCurrencyDisabled = QStringLiteral("Currency Disabled");
const QString kWrongCurrencyValue = QStringLiteral("Wrong Currency Value");

// The six conversions: each account's two slots, slot 1 in panel 2, slot 2 in panel 3.
constexpr int kSlotPanels[2] = {StatusBar::FirstCurrencyPanel, StatusBar::SecondCurrencyPanel};

// The panel keeps its text when it would not change: an idle display costs nothing.
void writePanel(Form1& form, int panel, const QString& text)
{
    if (form.sb1->panelText(panel) != text)
        form.sb1->setPanelText(panel, text);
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
        writePanel(form, panel, kCurrencyDisabled);
        return;
    }
    const int k = boxes.table->currentIndex();
    if ((operation != 0 && operation != 1) || k < 1 || k > kUserFieldCount)
        return;
    const auto text = conversionText(QLocale(), boxes.title->text(), grid->columnText(k - 1), boxes.rate->text(),
                                     operation == 0 ? CurrencyOperation::Multiply : CurrencyOperation::Divide);
    writePanel(form, panel, text.value_or(kWrongCurrencyValue));
}

void Timer2_Timer(Form1& form)
{
    const ActiveTarget target = ActiveAccount(form);
    if (!target) {
        for (int panel : kSlotPanels)
            writePanel(form, panel, kNoEnabledAccount);
        return;
    }
    if (target.grid->row() != -1) {
        ShowCurrencyConversion(form, *target.account, 0);
        ShowCurrencyConversion(form, *target.account, 1);
        return;
    }
    for (int slot = 0; slot < 2; ++slot)
        writePanel(form, kSlotPanels[slot],
                   target.account->currency.slot[std::size_t(slot)].table->currentIndex() == 0 ? kCurrencyDisabled
                                                                                                : kNoCurrencyValue);
}

}  // namespace ldg

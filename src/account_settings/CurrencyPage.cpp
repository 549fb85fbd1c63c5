// The "Currency Settings" page: two slots of four boxes each, the rule that a
// slot's column choice applies to its other boxes, the edit marker that pauses
// the currency display, and the save.
#include "account_settings/SettingsPages.h"
#include "account_settings/SettingsParts.h"

#include "window/Account.h"
#include "window/Form1.h"
#include "window/StatusBar.h"
#include "currency/CurrencyTimer.h"
#include "widgets/ComboList.h"
#include "widgets/MessageBoxes.h"
#include "widgets/TypingLimit.h"
#include "window/PageLook.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace ldg {
namespace {

// Lefts of a slot's four boxes (slot 1, slot 2) and their widths, in twips.
constexpr double kBoxLefts[2][4] = {{120, 2160, 3360, 4560}, {5400, 7440, 8640, 9840}};
constexpr double kBoxWidths[4] = {1935, 1095, 1095, 615};

// Any box of the account getting the focus: the display pauses and panels 2 and
// 3 carry the marker naming the account.
class EditMarkerSetter : public QObject {
public:
    EditMarkerSetter(Form1& form, Account& account) : QObject(&form), form_(form), account_(account) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window or a drop-down handing the focus back is no new edit.
        const auto reason = event->type() == QEvent::FocusIn ? static_cast<QFocusEvent*>(event)->reason()
                                                             : Qt::OtherFocusReason;
        if (event->type() == QEvent::FocusIn && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason) {
            form_.Timer2->stop();
            form_.sb1->setPanelText(StatusBar::FirstCurrencyPanel, kCurrencyEditMarker);
            form_.sb1->setPanelText(StatusBar::SecondCurrencyPanel, form_.accountName(account_));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Form1& form_;
    Account& account_;
};

// The column choice of a slot, acting only while the page is shown.
void chooseSlotColumn(const Account& account, const CurrencySlotBoxes& slot)
{
    if (account.innerStrip->currentIndex() != CurrencyPage)
        return;
    const int index = slot.table->currentIndex();
    if (index == 0)
        clearSlotBoxes(slot);
    else if (index > 0)
        enableSlotBoxes(slot);
}

// The first empty box of an enabled slot, with its warning; nothing when complete.
std::optional<std::pair<QWidget*, QString>> missingEntry(const CurrencySlotBoxes& slot)
{
    if (slot.table->currentIndex() == 0)
        return std::nullopt;
    if (slot.title->text().isEmpty())
        return std::pair<QWidget*, QString>{slot.title, QStringLiteral("You did not Enter a Text to Title Box ! ")};
    if (slot.rate->text().isEmpty())
        return std::pair<QWidget*, QString>{slot.rate, QStringLiteral("You did not Enter a Value to Currency Box ! ")};
    if (slot.operation->text().isEmpty())
        return std::pair<QWidget*, QString>{slot.operation, QStringLiteral("No Selected any Mathematical Process ! ")};
    return std::nullopt;
}

void saveCurrency(Form1& form, Account& account)
{
    for (const CurrencySlotBoxes& slot : account.currency.slot)
        if (const auto missing = missingEntry(slot)) {
            WarningBox(&form, missing->second);
            missing->first->setFocus();  // a disabled box keeps the focus where it was
            return;
        }
    if (!writeSettings(form, currencyEntries(account)))
        return;
    form.Timer2->start();
    form.ShowStatusMessage(QStringLiteral(" Currency Settings Saved !"));
}

// A slot's box; the two slots' boxes differ only in the slot's number, which a
// screen reader hears after the box's name.
template <class Box>
Box* makeBox(const Account& account, QWidget* page, std::size_t slot, std::size_t box, const char* tooltip)
{
    auto* control = new Box(page);
    control->setToolTip(QLatin1String(tooltip));
    const QString name = QLatin1String(tooltip).trimmed();
    control->setAccessibleName(name);  // the box has no label but its tooltip
    describeOnPage(control, account, CurrencyPage, QStringLiteral("%1 %2").arg(name).arg(slot + 1));
    placeOnPage(control, kBoxLefts[slot][box], 480, kBoxWidths[box], 315);
    return control;
}

}  // namespace

void clearSlotBoxes(const CurrencySlotBoxes& slot)
{
    slot.title->clear();
    slot.rate->clear();
    slot.operation->setCurrentIndex(-1);
    slot.title->setEnabled(false);
    slot.rate->setEnabled(false);
    slot.operation->setEnabled(false);
}

void enableSlotBoxes(const CurrencySlotBoxes& slot)
{
    slot.title->setEnabled(true);
    slot.rate->setEnabled(true);
    slot.operation->setEnabled(true);
}

void buildCurrencyPage(Form1& form, Account& account, QWidget* page)
{
    auto* marker = new EditMarkerSetter(form, account);
    for (std::size_t i = 0; i < 2; ++i) {
        CurrencySlotBoxes& slot = account.currency.slot[i];
        slot.table = makeBox<ComboList>(account, page, i, 0, " Table Box ");
        slot.title = makeBox<QLineEdit>(account, page, i, 1, " Title Box ");
        slot.rate = makeBox<QLineEdit>(account, page, i, 2, " Currency Value Box ");
        slot.operation = makeBox<ComboList>(account, page, i, 3, " Mathematical Process Box ");
        limitTyping(slot.title, 15);
        limitTyping(slot.rate, 10);
        slot.rate->installEventFilter(new TypedCharacterFilter(QStringLiteral("0123456789,"), slot.rate));
        for (QWidget* box : {static_cast<QWidget*>(slot.table), static_cast<QWidget*>(slot.title),
                             static_cast<QWidget*>(slot.rate), static_cast<QWidget*>(slot.operation)})
            box->installEventFilter(marker);
        QObject::connect(slot.table, &ComboList::clicked, &form,
                         [&account, &slot] { chooseSlotColumn(account, slot); });
    }
    account.currency.save = new QPushButton(QStringLiteral("Save Changes"), page);
    placeOnPage(account.currency.save, 10680, 480, 1575, 315);
    QObject::connect(account.currency.save, &QPushButton::clicked, &form,
                     [&form, &account] { saveCurrency(form, account); });
}

}  // namespace ldg

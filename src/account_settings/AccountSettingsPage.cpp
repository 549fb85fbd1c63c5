// The "Account Settings" page: a kind list chooses what is renamed or resized,
// and the page lays itself out for that kind.
#include "account_settings/SettingsParts.h"

#include "window/Account.h"
#include "window/Form1.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "widgets/FocusedText.h"
#include "widgets/TypingLimit.h"
#include "window/PageLook.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace ldg {
namespace {

constexpr double kTop = 480, kHeight = 315;
constexpr double kLeftColumn = 3720, kRightColumn = 6600;

const QString kKindPrompt = QStringLiteral("Please Select a Setting !");
const QString kColumnPrompt = QStringLiteral("Please Select a Table !");

// Where each kind puts the name box and the names button, and the name box's limit.
struct KindLayout {
    bool columnList;
    bool nameBox;
    double nameLeft;
    double saveNamesLeft;
    int nameLimit;  // 0: unchanged
};

KindLayout layoutOf(SettingKind kind)
{
    switch (kind) {
    case SettingKind::AccountName: return {false, true, kLeftColumn, 7320, 20};
    case SettingKind::MainTableName: return {false, true, kLeftColumn, 7320, 60};
    case SettingKind::ColumnCaption: return {true, true, kRightColumn, 10200, 20};
    case SettingKind::ColumnWidth: break;
    }
    return {true, false, 0, 0, 0};
}

void place(QWidget* control, double left, double width)
{
    placeOnPage(control, left, kTop, width, kHeight);
}

// A kind chosen: the page takes that kind's layout, both boxes are emptied.
void chooseKind(Account& account)
{
    const auto kind = settingKindOf(account.settings.kind->text());
    if (!kind)
        return;
    const AccountSettingsControls& s = account.settings;
    const KindLayout layout = layoutOf(*kind);
    s.nameBox->setAccessibleName(settingKindText(*kind));
    s.column->setVisible(layout.columnList);
    if (layout.nameBox) {  // hidden, the name box and its button stay where they were
        place(s.nameBox, layout.nameLeft, 3375);
        place(s.saveNames, layout.saveNamesLeft, 1575);
    }
    s.nameBox->setVisible(layout.nameBox);
    s.widthBox->setVisible(!layout.nameBox);
    s.widthBox->clear();
    s.saveNames->setVisible(layout.nameBox);
    s.saveWidths->setVisible(!layout.nameBox);
    if (layout.nameLimit > 0)
        limitTyping(s.nameBox, layout.nameLimit);
    if (layout.columnList)
        s.column->setPrompt(kColumnPrompt);
    if (layout.columnList) {
        s.nameBox->clear();
        s.column->setFocus();
    } else {
        focusWithText(s.nameBox, QString());
    }
}

// A width as the width box shows it: plain digits, or at most seven significant
// digits with the user's decimal separator.
QString widthText(double twips)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(double(float(twips)), 'g', 7);
}

// A column chosen: the width layout shows its width, the caption layout waits
// for the new caption.
void chooseColumn(Account& account)
{
    const int k = columnItemNumber(account.settings.column->text());
    if (k == 0)
        return;
    const AccountSettingsControls& s = account.settings;
    if (!s.nameBox->isVisibleTo(s.nameBox->parentWidget())) {
        focusWithText(s.widthBox, widthText(account.grid->columnWidth(k - 1)));
    } else {
        s.nameBox->setFocus();
    }
}

}  // namespace

void buildAccountSettingsPage(Form1& form, Account& account, QWidget* page)
{
    AccountSettingsControls& s = account.settings;
    s.kind = new ComboList(page);
    s.column = new ComboList(page);
    s.nameBox = new QLineEdit(page);
    s.widthBox = new QLineEdit(page);
    s.saveNames = new QPushButton(QStringLiteral("Save Changes"), page);
    s.saveWidths = new QPushButton(QStringLiteral("Save Changes"), page);
    place(s.kind, 120, 3375);
    place(s.column, kLeftColumn, 2655);
    place(s.nameBox, kLeftColumn, 3375);
    place(s.widthBox, kRightColumn, 1215);
    place(s.saveNames, 7320, 1575);
    place(s.saveWidths, 8040, 1575);
    s.kind->setPrompt(kKindPrompt);
    s.column->setPrompt(kColumnPrompt);
    describeOnPage(s.kind, account, AccountSettingsPage, QStringLiteral("Setting"));
    describeOnPage(s.column, account, AccountSettingsPage, QStringLiteral("Table"));
    // The boxes have no label of their own: a screen reader names them by the
    // kind of change they take (the kind list's prompt until one is chosen).
    s.nameBox->setAccessibleName(kKindPrompt);
    s.widthBox->setAccessibleName(settingKindText(SettingKind::ColumnWidth));
    s.column->hide();
    s.widthBox->hide();
    s.saveWidths->hide();
    limitTyping(s.nameBox, 20);
    limitTyping(s.widthBox, 10);
    s.widthBox->installEventFilter(new TypedCharacterFilter(QStringLiteral("0123456789"), s.widthBox));

    // Both lists keep the text they show on getting the focus, as every read-only list does.
    for (ComboList* list : {s.kind, s.column})
        QObject::connect(list, &ComboList::gotFocus, list, [list] { list->setTag(list->text()); });
    QObject::connect(s.kind, &ComboList::clicked, &form, [&account] { chooseKind(account); });
    QObject::connect(s.column, &ComboList::clicked, &form, [&account] { chooseColumn(account); });
    QObject::connect(s.saveNames, &QPushButton::clicked, &form, [&form, &account] { saveNames(form, account); });
    QObject::connect(s.saveWidths, &QPushButton::clicked, &form, [&form, &account] { saveWidths(form, account); });
}

}  // namespace ldg

// The two "Save Changes" buttons of the "Account Settings" page: names and widths.
// Each checks the page, writes one key, shows what the file gives back, confirms,
// and last resets what held the old name or width.
#include "account_settings/SettingsPages.h"
#include "account_settings/SettingsParts.h"

#include "advanced_search/QueryPage.h"
#include "window/Account.h"
#include "window/Form1.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "widgets/MessageBoxes.h"
#include "text/NumberText.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <functional>

namespace ldg {
namespace {

// Where a name of one kind is kept, what it may not equal, and how it shows.
struct NameTarget {
    QString section;
    QString key;
    QString defaultValue;
    QStringList taken;  // names of the same kind, the item's own included
    QString takenWarning;
    QString savedStatus;
    std::function<void(const QString&)> show;
    std::function<void()> lastStep;
};

void refuse(Form1& form, const QString& warning, QWidget* focus)
{
    WarningBox(&form, warning);
    focus->setFocus();
}

// The target of the page's kind; nothing after a warning.
std::optional<NameTarget> nameTarget(Form1& form, Account& account, SettingKind kind)
{
    const int n = account.number;
    if (kind == SettingKind::AccountName) {
        QStringList names;
        for (const Account& a : form.accounts())
            names << form.accountName(a);
        return NameTarget{accountSection(QStringLiteral("Account"), n), QStringLiteral("Caption"),
                          account.spec->defaultName, names,
                          QStringLiteral("This Account Name is Already Saved ! "),
                          QStringLiteral(" Account Name Settings Saved !"),
                          [&form, &account](const QString& name) { form.setAccountName(account, name); },
                          [&form] { ResetAdvancedSearchPanel(form); }};
    }
    if (kind == SettingKind::MainTableName) {
        QStringList names;
        for (const Account& a : form.accounts())
            names << a.grid->caption();
        return NameTarget{accountSection(QStringLiteral("Company Name"), n), QStringLiteral("Name"),
                          account.spec->defaultMainTable, names,
                          QStringLiteral("This Main Table Name is Already Saved ! "),
                          QStringLiteral(" Main Table Name Settings Saved !"),
                          [&account](const QString& name) { account.grid->setCaption(name); },
                          [&form] { ResetAdvancedSearchPanel(form); }};
    }
    QStringList captions;
    for (int column = 0; column < kUserFieldCount; ++column)
        captions << account.grid->columnCaption(column);
    const QString typed = storedValue(account.settings.nameBox->text());
    if (captions.contains(typed)) {
        refuse(form, QStringLiteral("This Table Name is Already Saved in This Account ! "), account.settings.nameBox);
        return std::nullopt;
    }
    const int k = columnItemNumber(account.settings.column->text());
    if (k == 0) {
        refuse(form, QStringLiteral("Please Select a Table Row ! "), account.settings.column);
        return std::nullopt;
    }
    return NameTarget{accountSection(QStringLiteral("Data"), n), QStringLiteral("Caption%1").arg(k),
                      defaultColumnCaption(*account.spec, k), {}, {},
                      QStringLiteral(" Table Name Settings Saved !"),
                      [&account, k](const QString& name) { account.grid->setColumnCaption(k - 1, name); },
                      [&form, &account] { ResetColumnSettings(form, account); }};
}

// The width the box holds: digits with at most one decimal separator, "." or the
// user's own, as typed or as the column choice shows a width. Any other text
// (a pasted "2000abc" or "1E3") reads as 0, which is out of range.
double boxWidth(const QString& text)
{
    const QChar separator = QLocale().decimalPoint().at(0);
    static const QRegularExpression plain(QStringLiteral("^[0-9]+([.,][0-9]+)?$"));
    const auto match = plain.match(text);
    if (!match.hasMatch())
        return 0;
    const QString fraction = match.captured(1);
    if (!fraction.isEmpty() && fraction.at(0) != QLatin1Char('.') && fraction.at(0) != separator)
        return 0;
    return valueOf(QString(text).replace(separator, QLatin1Char('.'))).value;
}

}  // namespace

void saveNames(Form1& form, Account& account)
{
    const AccountSettingsControls& s = account.settings;
    const QString typed = s.nameBox->text();
    // Names are compared as the settings file will give them back.
    const QString name = storedValue(typed);
    if (name.isEmpty())
        return refuse(form, QStringLiteral("You did not Enter a Text to Text Box ! "), s.nameBox);
    const auto kind = settingKindOf(s.kind->text());
    if (!kind || *kind == SettingKind::ColumnWidth)
        return refuse(form, QStringLiteral("Please Select a Setting ! "), s.kind);
    const auto target = nameTarget(form, account, *kind);
    if (!target)
        return;
    if (target->taken.contains(name))
        return refuse(form, target->takenWarning, s.nameBox);
    if (!writeSettings(form, {{target->section, target->key, typed}}))
        return;
    target->show(ReadIni(target->section, target->key, target->defaultValue));
    form.ShowStatusMessage(target->savedStatus);
    target->lastStep();
}

void saveWidths(Form1& form, Account& account)
{
    const AccountSettingsControls& s = account.settings;
    const QString typed = s.widthBox->text();
    if (typed.isEmpty())
        return refuse(form, QStringLiteral("You did not Enter a Value to Text Box ! "), s.widthBox);
    const double width = boxWidth(typed);
    if (width < 200 || width > 20000)
        return refuse(form, QStringLiteral("You must Enter from 200 to 20000 Values ! "), s.widthBox);
    if (settingKindOf(s.kind->text()) != SettingKind::ColumnWidth)
        return refuse(form, QStringLiteral("Please Select a Setting ! "), s.kind);
    const int k = columnItemNumber(s.column->text());
    if (k == 0)
        return refuse(form, QStringLiteral("Please Select a Table Row ! "), s.column);

    const QString section = accountSection(QStringLiteral("Data"), account.number);
    const QString key = QStringLiteral("Lenght%1").arg(k);
    if (!writeSettings(form, {{section, key, typed}}))
        return;
    account.grid->setColumnWidth(k - 1, storedColumnWidth(ReadIni(section, key, QStringLiteral("2000"))));
    form.ShowStatusMessage(QStringLiteral(" Table Lenght Settings Saved !"));
    ResetAdvancedSearchPanel(form);
}

}  // namespace ldg

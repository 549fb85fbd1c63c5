/*
 * Maps the "Account Settings" list items to their kinds and column numbers and back, and turns
 * stored setting texts into widths and list indexes with fallbacks. The lookups rebuild each
 * candidate item text and compare exactly, so any other text gives no kind or 0. writeSettings
 * hands one save's entries to WriteIni and shows a warning when that fails.
 */
#include "account_settings/SettingsParts.h"
#include "account_settings/SettingsPages.h"

#include "window/Form1.h"
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>

#include <array>
#include <cmath>

namespace ldg {
namespace {

const std::array<QString, kSettingKindCount> kKindTexts = {
    QStringLiteral("Change Account Name"), QStringLiteral("Change Main Table Name"),
    QStringLiteral("Change Table Names"), QStringLiteral("Change Table Lenghts")};

const char* const kOrdinals[20] = {
    "First", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh", "Eighth", "Ninth", "Tenth",
    "Eleventh", "Twelfth", "Thirteenth", "Fourteenth", "Fifteenth", "Sixteenth", "Seventeenth",
    "Eighteenth", "Nineteenth", "Twentieth"};

}  // namespace

QString settingKindText(SettingKind kind)
{
    return kKindTexts[std::size_t(kind)];
}

std::optional<SettingKind> settingKindOf(const QString& text)
{
    for (int i = 0; i < kSettingKindCount; ++i)
        if (text == kKindTexts[std::size_t(i)])
            return SettingKind(i);
    return std::nullopt;
}

QString columnItem(int k)
{
    // Column k takes the ordinal at index k - 1, so k must be 1..20: column 3 gives "(3) Third
    // Table".
    return QStringLiteral("(%1) %2 Table").arg(k).arg(QLatin1String(kOrdinals[k - 1]));
}

int columnItemNumber(const QString& text)
{
    for (int k = 1; k <= 20; ++k)
        if (text == columnItem(k))
            return k;
    return 0;
}

double storedColumnWidth(const QString& text)
{
    constexpr double kDefaultColumnWidth = 2000;
    bool ok = false;
    // The user's locale is tried first, then the C locale, so "1,5" in a comma-decimal locale and
    // "1.5" both parse.
    double width = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        width = QLocale::c().toDouble(text.trimmed(), &ok);
    // A width that is negative, above 1e6, infinite or NaN counts as no usable width.
    if (!ok || !std::isfinite(width) || width < 0 || width > 1e6)
        return kDefaultColumnWidth;
    // The round trip through float keeps only single precision, so the returned double holds the
    // float nearest the parsed value.
    return double(float(width));
}

int storedListIndex(const QString& text, int lowest, int highest, int fallback)
{
    bool ok = false;
    const int index = text.trimmed().toInt(&ok);
    // Example: " 3 " with lowest 0 and highest 5 gives 3; "7", "-1" or "x" give the fallback.
    return ok && index >= lowest && index <= highest ? index : fallback;
}

bool writeSettings(Form1& form, const std::vector<IniEntry>& entries)
{
    if (WriteIni(entries))
        return true;
    WarningBox(&form, settingsWriteFailureText());
    return false;
}

}  // namespace ldg

#pragma once
#include <QString>

namespace ldg {

// `text` for a control that takes "&" as a shortcut mark (tabs, group boxes,
// buttons): every "&" doubled, so that a user's or a setting's text shows as it
// stands.
inline QString literalMnemonicText(const QString& text)
{
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace ldg

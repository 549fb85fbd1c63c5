#pragma once
#include <QByteArrayView>
#include <QString>

#include <optional>

// How one line of the settings file reads; shared by its reader and its writer.
namespace ldg::ini {

// The most characters a read gives back of a value.
inline constexpr int kMaxValueLength = 254;

// UTF-8 text in which a byte that belongs to no valid sequence reads as its
// Latin-1 character (files from older 8-bit editors), so nothing turns into U+FFFD.
QString decodeLine(QByteArrayView bytes);

// The name inside a "[name]" line, or nothing when the line opens no section.
std::optional<QString> sectionHeader(const QString& line);
// The key name of a "key=value" line, or nothing for blank, comment and other lines.
std::optional<QString> keyName(const QString& line);
// The value of a "key=value" line: trimmed, one pair of enclosing quotes dropped.
QString valueOf(const QString& line);
// At most the longest value a read gives back, never half a character.
QString cut(QString value);

}  // namespace ldg::ini

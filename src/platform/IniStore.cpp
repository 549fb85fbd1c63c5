/*
 * Reads and writes key=value entries under [section] headers in a text file, matching section and
 * key names without regard to case. Each read and each write loads the whole file again through
 * loadLines. A write applies setKey to the in-memory lines once per entry, in order, and then
 * saves all lines through QSaveFile with the file's own line ending. Values are returned without
 * surrounding spaces or one pair of matching quotes, and are cut to IniFile::kMaxValueLength.
 * ReadIni and WriteIni do the same for settingsFilePath().
 */
#include "platform/IniStore.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <optional>

namespace ldg {
namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The name inside a "[name]" line, or nothing when the line opens no section.
std::optional<QString> sectionHeader(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype end = t.indexOf(QLatin1Char(']'));
    // A header missing its closing bracket still names a section: "[ Main" gives "Main", and "[
    // Main ]x" gives "Main" too.
    return (end < 0 ? t.mid(1) : t.mid(1, end - 1)).trimmed();
}

// The key name of a "key=value" line, or nothing for blank, comment and other lines.
std::optional<QString> keyName(const QString& line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return std::nullopt;
    // A line without '=' has no key and is passed over: "Width" alone never matches.
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return std::nullopt;
    return t.left(eq).trimmed();
}

// Returns the trimmed text after the first '='. If both ends of the value are the same quote, one
// pair is removed: `Name = "a b"` gives `a b`, while a lone `"` stays because at least two
// characters are needed. A line with no '=' gives all of its trimmed text, since indexOf's -1 plus
// one starts at 0.
QString valueOf(const QString& line)
{
    const QString t = line.trimmed();
    QString value = t.mid(t.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

QString cut(QString value)
{
    if (value.size() > IniFile::kMaxValueLength) {
        qsizetype n = IniFile::kMaxValueLength;
        // If the last kept unit would be the first half of a surrogate pair, it goes too, so the
        // result can be one unit shorter than the limit.
        if (value.at(n - 1).isHighSurrogate())
            --n;  // never split a character in two
        value.truncate(n);
    }
    return value;
}

// The lines carry no line-break characters. eol is the separator used when the file is written
// back: "\r\n" if the file held any CRLF, otherwise "\n".
struct FileText {
    QStringList lines;
    QString eol = QStringLiteral("\n");
};

// The file's lines, an empty list for a missing file, nothing when it exists but
// cannot be read (a write must not replace what it could not read).
std::optional<FileText> loadLines(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return FileText{};
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromUtf8(file.readAll());
    FileText result;
    if (text.contains(QLatin1String("\r\n")))
        result.eol = QStringLiteral("\r\n");
    if (text.isEmpty())
        return result;
    // "a\r\nb\r\n" splits into "a\r", "b\r", "" and then becomes ["a", "b"]. An empty file returns
    // no lines and the default "\n" ending.
    result.lines = text.split(QLatin1Char('\n'));
    for (QString& line : result.lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (result.lines.last().isEmpty())
        result.lines.removeLast();  // the file's final line break
    return result;
}

// A value must stay on its own line.
QString oneLine(QString value)
{
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

// Replaces the first line of that key within the first section of that name. Otherwise the key is
// inserted after the section's last non-blank line, or a new section is appended at the end.
// Example: ["[A]", "x=1", "", "[B]"] with A/y=2 becomes ["[A]", "x=1", "y=2", "", "[B]"], keeping
// the blank line between sections.
void setKey(QStringList& lines, const IniEntry& entry)
{
    // The line is rebuilt from entry.key, so a replaced line takes the casing and spacing given
    // here.
    const QString newLine = entry.key + QLatin1Char('=') + oneLine(entry.value);
    qsizetype sectionStart = -1;  // line of the first matching section header
    qsizetype lastInSection = -1; // last non-blank line of that section
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto header = sectionHeader(lines[i])) {
            if (sectionStart >= 0)
                break;  // the section ended without the key
            if (sameName(*header, entry.section))
                sectionStart = lastInSection = i;
            continue;
        }
        if (sectionStart < 0)
            continue;
        if (const auto name = keyName(lines[i]); name && sameName(*name, entry.key)) {
            lines[i] = newLine;
            return;
        }
        if (!lines[i].trimmed().isEmpty())
            lastInSection = i;
    }
    if (sectionStart >= 0) {
        lines.insert(lastInSection + 1, newLine);
        return;
    }
    lines.append(QLatin1Char('[') + entry.section + QLatin1Char(']'));
    lines.append(newLine);
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

QString IniFile::read(const QString& section, const QString& key, const QString& defaultValue) const
{
    const auto file = loadLines(path_);
    if (!file)
        return cut(defaultValue);
    bool inSection = false;
    for (const QString& line : file->lines) {
        if (const auto header = sectionHeader(line)) {
            // Each header sets inSection afresh, so every section of that name is searched and the
            // first matching key wins.
            inSection = sameName(*header, section);
            continue;
        }
        if (!inSection)
            continue;
        if (const auto name = keyName(line); name && sameName(*name, key))
            return cut(valueOf(line));
    }
    return cut(defaultValue);
}

bool IniFile::write(const QString& section, const QString& key, const QString& value) const
{
    return write(std::vector<IniEntry>{{section, key, value}});
}

bool IniFile::write(const std::vector<IniEntry>& entries) const
{
    auto file = loadLines(path_);
    // A file that exists but cannot be read is left untouched and the write fails.
    if (!file)
        return false;
    for (const IniEntry& entry : entries)
        setKey(file->lines, entry);

    if (!QDir().mkpath(QFileInfo(path_).absolutePath()))
        return false;
    QSaveFile out(path_);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // The separator is also added after the last line, so the file always ends with a line break.
    const QByteArray bytes = (file->lines.join(file->eol) + file->eol).toUtf8();
    if (out.write(bytes) != bytes.size())
        return false;  // QSaveFile discards the partial file
    // The target file is replaced only when commit succeeds; on failure the old content stays.
    return out.commit();
}

QString ReadIni(const QString& section, const QString& key, const QString& defaultValue)
{
    return IniFile(settingsFilePath()).read(section, key, defaultValue);
}

bool WriteIni(const QString& section, const QString& key, const QString& value)
{
    return IniFile(settingsFilePath()).write(section, key, value);
}

bool WriteIni(const std::vector<IniEntry>& entries)
{
    return IniFile(settingsFilePath()).write(entries);
}

// The value as a later read would return it. The '=' makes valueOf take the whole value, so `"x"`
// comes back as x, surrounding spaces are dropped and long values are cut.
QString storedValue(const QString& value)
{
    return cut(valueOf(QLatin1Char('=') + oneLine(value)));
}

QString settingsWriteFailureText()
{
    // The '\r' splits the message into two parts; show in MessageBoxes turns it into a line break.
    return QStringLiteral("The Settings Could Not Be Saved ! ") + QLatin1Char('\r') + settingsFilePath() +
           QLatin1Char(' ');
}

}  // namespace ldg

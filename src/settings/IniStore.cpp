#include "settings/IniStore.h"

#include "settings/AppPaths.h"
#include "settings/IniIndex.h"
#include "settings/IniLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include <unistd.h>

namespace ldg {
namespace {

using ini::cut;
using ini::decodeLine;
using ini::keyName;
using ini::sectionHeader;
using ini::valueOf;

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

// One line of the file: its bytes as they stand, its line end, and its text.
struct Line {
    QByteArray bytes;
    QByteArray end;  // "\r\n", "\n", "\r", or "" for a last line without one
    QString text;
};

// The whole file, kept byte for byte so that a write changes only what it writes.
struct IniText {
    QByteArray bom;
    std::vector<Line> lines;

    QByteArray bytes() const
    {
        QByteArray out = bom;
        for (const Line& line : lines)
            out += line.bytes + line.end;
        return out;
    }
};

IniText parse(const QByteArray& data)
{
    IniText file;
    qsizetype i = 0;
    if (data.startsWith(kByteOrderMark)) {
        file.bom = kByteOrderMark;
        i = kByteOrderMark.size();
    }
    while (i < data.size()) {
        qsizetype j = i;
        while (j < data.size() && data[j] != '\n' && data[j] != '\r')
            ++j;
        Line line;
        line.bytes = data.mid(i, j - i);
        if (j < data.size())
            line.end = (data[j] == '\r' && j + 1 < data.size() && data[j + 1] == '\n') ? QByteArray("\r\n")
                                                                                      : data.mid(j, 1);
        line.text = decodeLine(line.bytes);
        i = j + line.end.size();
        file.lines.push_back(std::move(line));
    }
    return file;
}

int fileReads = 0;

// The file's bytes; none for a missing file; nothing when it exists but cannot be
// read (a write must not replace what it could not read).
std::optional<QByteArray> fileBytes(const QString& path)
{
    ++fileReads;
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The file as it stands, line by line, for a write.
std::optional<IniText> load(const QString& path)
{
    const auto bytes = fileBytes(path);
    if (!bytes)
        return std::nullopt;
    return parse(*bytes);
}

// The read pass: one parse of one file serves every read while passes live.
struct ReadPass {
    int depth = 0;
    QString path;
    std::shared_ptr<const ini::ReadIndex> index;  // made at the first read
};
ReadPass& readPass()
{
    static ReadPass pass;
    return pass;
}

// A value must stay on its own line.
QString oneLine(QString value)
{
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

// A name the file can hold and give back: no line break, "]" or "=", no blanks
// around it, and no key that would read as a comment or a section.
bool writableName(const QString& name, bool isKey)
{
    if (name.isEmpty() || name.trimmed() != name)
        return false;
    for (QChar c : {QLatin1Char(']'), QLatin1Char('='), QLatin1Char('\r'), QLatin1Char('\n')})
        if (name.contains(c))
            return false;
    return !isKey || !(name.startsWith(QLatin1Char(';')) || name.startsWith(QLatin1Char('[')));
}

// The line end a new line takes: the first the file uses, else LF.
QByteArray usualEnd(const IniText& file)
{
    for (const Line& line : file.lines)
        if (!line.end.isEmpty())
            return line.end;
    return "\n";
}

// Inserts `text` as a line at `at`, ending as the line before it does.
void insertLine(IniText& file, std::size_t at, const QString& text)
{
    QByteArray end = "\n";
    if (at > 0) {
        Line& before = file.lines[at - 1];
        if (before.end.isEmpty())
            before.end = usualEnd(file);
        end = before.end;
    }
    file.lines.insert(file.lines.begin() + qsizetype(at), Line{text.toUtf8(), end, text});
}

void setKey(IniText& file, const IniEntry& entry)
{
    const QString newText = entry.key + QLatin1Char('=') + oneLine(entry.value);
    auto& lines = file.lines;
    std::size_t lastInSection = 0;  // last non-blank line of the first matching section
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto header = sectionHeader(lines[i].text)) {
            if (inSection)
                break;  // the section ended without the key
            if (sameName(*header, entry.section)) {
                inSection = true;
                lastInSection = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (const auto name = keyName(lines[i].text); name && sameName(*name, entry.key)) {
            lines[i].bytes = newText.toUtf8();
            lines[i].text = newText;
            return;
        }
        if (!lines[i].text.trimmed().isEmpty())
            lastInSection = i;
    }
    if (inSection) {
        insertLine(file, lastInSection + 1, newText);
        return;
    }
    insertLine(file, lines.size(), QLatin1Char('[') + entry.section + QLatin1Char(']'));
    insertLine(file, lines.size(), newText);
}

// The file a save replaces: the one a symbolic link points to, so the link stays.
QString replacedFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.symLinkTarget() : target;
}

// The one temporary file a save writes, beside the file it replaces. Its name is
// this writer's own: a save that was killed midway left it, and the next save may
// remove it; no other file beside the settings file is ever touched.
QString saveTemporaryPath(const QString& file)
{
    return file + QStringLiteral(".ledgora-save");
}

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
// Less the umask, as for any new file.
constexpr QFile::Permissions kReadWriteForAll = kOwnerOnly | QFile::ReadGroup | QFile::WriteGroup |
                                                QFile::ReadOther | QFile::WriteOther;

// A file system that cannot sync (EINVAL) is no failure; an error while syncing is.
bool syncedToDisk(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL;
}

// Replaces `path` by `bytes` atomically: the new text is written to the temporary
// file, unbuffered so that a short write (disk full, size limit) is seen, put on
// disk, and only then renamed over the file. The file's permissions are kept.
bool replaceFile(const QString& path, const QByteArray& bytes)
{
    const QString file = replacedFile(path);
    const QString temporary = saveTemporaryPath(file);
    QFile::remove(temporary);  // left by a save that was killed
    const QFileInfo existing(file);
    QFile out(temporary);
    // Private until it takes the old file's permissions; a new file gets the usual ones.
    const QFile::Permissions mode = existing.exists() ? kOwnerOnly : kReadWriteForAll;
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, mode))
        return false;
    const bool written = out.write(bytes) == bytes.size() && syncedToDisk(out.handle()) &&
                         (!existing.exists() || out.setPermissions(existing.permissions()));
    out.close();
    if (!written || out.error() != QFileDevice::NoError ||
        std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

QString IniFile::read(const QString& section, const QString& key, const QString& defaultValue) const
{
    std::shared_ptr<const ini::ReadIndex> index;
    ReadPass& pass = readPass();
    const bool inPass = pass.depth > 0 && pass.path == path_;
    if (inPass)
        index = pass.index;
    if (!index) {
        auto bytes = fileBytes(path_);
        if (!bytes)
            return cut(defaultValue);
        index = std::make_shared<const ini::ReadIndex>(std::move(*bytes));
        if (inPass)
            pass.index = index;
    }
    return index->value(section, key).value_or(cut(defaultValue));
}

bool IniFile::write(const QString& section, const QString& key, const QString& value) const
{
    return write(std::vector<IniEntry>{{section, key, value}});
}

bool IniFile::write(const std::vector<IniEntry>& entries) const
{
    for (const IniEntry& entry : entries)
        if (!writableName(entry.section, false) || !writableName(entry.key, true))
            return false;
    auto file = load(path_);
    if (!file)
        return false;
    for (const IniEntry& entry : entries)
        setKey(*file, entry);

    if (!QDir().mkpath(QFileInfo(path_).absolutePath()))
        return false;
    if (ReadPass& pass = readPass(); pass.path == path_)
        pass.index.reset();  // the next read of the pass sees this write
    return replaceFile(path_, file->bytes());
}

int IniFile::fileReadCount()
{
    return fileReads;
}

IniReadPass::IniReadPass(const QString& path)
{
    ReadPass& pass = readPass();
    if (pass.depth++ == 0) {
        pass.path = path;
        pass.index.reset();
    }
}

IniReadPass::IniReadPass() : IniReadPass(settingsFilePath()) {}

IniReadPass::~IniReadPass()
{
    ReadPass& pass = readPass();
    if (--pass.depth == 0) {
        pass.path.clear();
        pass.index.reset();
    }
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

QString storedValue(const QString& value)
{
    return cut(valueOf(QLatin1Char('=') + oneLine(value)));
}

QString settingsWriteFailureText()
{
    return QStringLiteral("The Settings Could Not Be Saved ! ") + QLatin1Char('\r') + settingsFilePath() +
           QLatin1Char(' ');
}

}  // namespace ldg

#include "settings/IniStore.h"

#include "settings/AppPaths.h"
#include "settings/IniIndex.h"
#include "settings/IniLines.h"
#include "settings/IniSplice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ldg {
namespace {

using ini::cut;
using ini::oneLine;
using ini::valueOf;

int fileReads = 0;

// All of an open regular file, held once: read into room for the size it has,
// and one byte more to see its end; what it gained since is read too.
std::optional<QByteArray> regularFileBytes(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;  // something else took the file's place since it was looked at
    QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(2 * got);
        const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

// The file's bytes; none for a missing file; nothing when what is there cannot be
// read or is no regular file (through links): a named pipe, a device, a folder or
// a socket is never read, as a pipe would wait for a writer and a device may
// never end, and a write must not replace what it could not read.
std::optional<QByteArray> fileBytes(const QString& path)
{
    ++fileReads;
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::optional(QByteArray()) : std::nullopt;
    if (!S_ISREG(info.st_mode))
        return std::nullopt;
    // Without waiting, should a pipe have taken the file's place since.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    auto bytes = regularFileBytes(fd);
    ::close(fd);
    return bytes;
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
    const auto old = fileBytes(path_);
    if (!old)
        return false;
    QByteArray bytes = ini::spliced(*old, entries);

    if (!QDir().mkpath(QFileInfo(path_).absolutePath()))
        return false;
    if (ReadPass& pass = readPass(); pass.path == path_)
        pass.index.reset();  // the next read of the pass sees this write
    return replaceFile(path_, bytes);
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

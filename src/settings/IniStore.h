#pragma once
#include <QString>
#include <vector>

namespace ldg {

// One key to write, for a save that changes several keys at once.
struct IniEntry {
    QString section;
    QString key;
    QString value;
};

// The settings file: INI text of [sections] and key=value lines, read and written
// with the rules of the profile functions Ledgora's users' files were made with.
//  - Lines end in CR, LF or CRLF. The text is UTF-8; a byte that belongs to no
//    valid UTF-8 sequence reads as its Latin-1 character.
//  - Section and key names match without regard to case.
//  - A value is trimmed and loses one pair of enclosing quotes; a key present and
//    empty reads as ""; a missing file, section or key reads as the default; at most
//    254 characters come back.
//  - A write replaces the key's line in place or adds it (and its section); every
//    other byte of the file stays as it was, line ends and byte order mark
//    included. The whole file is replaced atomically; failure is reported. A name
//    the file cannot hold (empty, blanks around it, "]", "=", CR or LF) is refused.
//  - A settings path that holds no regular file (through links) reads as a missing
//    file and is never opened for its content nor replaced: a named pipe, a
//    device, a folder or a socket. A write there fails.
//  - Nothing is cached, except while an IniReadPass lives.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }

    QString read(const QString& section, const QString& key, const QString& defaultValue) const;
    bool write(const QString& section, const QString& key, const QString& value) const;
    // Writes every entry in one replacement of the file: all of them or none.
    bool write(const std::vector<IniEntry>& entries) const;

    // How many times a settings file has been read from disk (for tests).
    static int fileReadCount();

private:
    QString path_;
};

// While one lives, every read of the file comes from a single parse of it, made
// at the first read (a load reads over a hundred keys); a write in between is
// seen by the reads after it. Passes nest.
class IniReadPass {
public:
    IniReadPass();  // for LDG.ini
    explicit IniReadPass(const QString& path);
    ~IniReadPass();
    IniReadPass(const IniReadPass&) = delete;
    IniReadPass& operator=(const IniReadPass&) = delete;
};

// The program's own settings file, LDG.ini in the user's configuration folder.
QString ReadIni(const QString& section, const QString& key, const QString& defaultValue);
bool WriteIni(const QString& section, const QString& key, const QString& value);
bool WriteIni(const std::vector<IniEntry>& entries);

// The text a read gives back after `value` was written: on one line, trimmed, one
// pair of enclosing quotes dropped, cut to 254 characters.
QString storedValue(const QString& value);

// The warning of a save whose keys could not be written: it names the file.
QString settingsWriteFailureText();

}  // namespace ldg

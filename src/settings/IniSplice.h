#pragma once
#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace ldg {
struct IniEntry;
}

namespace ldg::ini {

// The file's bytes once `entries` are written in their order, by the rules of
// IniFile::write: each key's line replaced where its section has one, else added
// after the section's last non-blank line, else added with its section at the end.
// Every other byte is copied as it stands. One pass over the lines finds what the
// entries need and keeps nothing per line or per section, so a save costs about a
// copy of the file however its lines are split into sections. The names must be
// ones the file can hold.
QByteArray spliced(QByteArrayView file, const std::vector<IniEntry>& entries);

}  // namespace ldg::ini

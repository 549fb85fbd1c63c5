#pragma once
#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace ldg::ini {

// The settings file as reads find it: its bytes, kept once, where each section
// starts, and one number per key line (a hash of its section and key names with
// where the line starts), sorted. A read decodes only the lines its hash points
// at, so a file costs little more than its own size however its lines are split
// into sections.
class ReadIndex {
public:
    explicit ReadIndex(QByteArray bytes);

    // The first value of `key` in any section named `section`, by the lines'
    // rules; nothing when there is none.
    std::optional<QString> value(const QString& section, const QString& key) const;

private:
    QByteArrayView lineAt(qsizetype start) const;

    QByteArray bytes_;
    std::vector<qsizetype> headers_;  // where each section's header line starts, in file order
    std::vector<quint64> keys_;       // hash bits over a key line's start, sorted
};

}  // namespace ldg::ini

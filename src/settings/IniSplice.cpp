#include "settings/IniSplice.h"

#include "settings/IniLines.h"
#include "settings/IniStore.h"

#include <algorithm>
#include <optional>

namespace ldg::ini {
namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line of the file: where its own bytes start and end, and its line end (CRLF,
// LF, CR, or nothing on a last line without one).
struct LineSpan {
    qsizetype start = 0, end = 0;
    QByteArrayView ending;
};

// One key a save writes: its line as the last entry for it gives it, and the
// first line of it in its section, when there is one.
struct KeyWrite {
    QString name;
    quint64 hash = 0;
    QByteArray line;
    std::optional<LineSpan> found;
};

// The keys a save writes in one section, and what the file holds of that section:
// only its first header counts, and what a save adds goes after its last
// non-blank line.
struct SectionWrite {
    QString name;
    quint64 hash = 0;
    std::vector<KeyWrite> keys;
    std::optional<LineSpan> lastFilled;  // set once its header is found
};

// The entries by section and key, each in the order first named. A key named
// again takes its last value, in the place the first entry found or made for it.
std::vector<SectionWrite> writesBySection(const std::vector<IniEntry>& entries)
{
    std::vector<SectionWrite> sections;
    for (const IniEntry& entry : entries) {
        auto section = std::find_if(sections.begin(), sections.end(),
                                    [&](const SectionWrite& s) { return sameName(s.name, entry.section); });
        if (section == sections.end()) {
            sections.push_back(SectionWrite{entry.section, nameHash(entry.section), {}, {}});
            section = sections.end() - 1;
        }
        auto key = std::find_if(section->keys.begin(), section->keys.end(),
                                [&](const KeyWrite& k) { return sameName(k.name, entry.key); });
        if (key == section->keys.end()) {
            section->keys.push_back(KeyWrite{entry.key, nameHash(entry.key), {}, {}});
            key = section->keys.end() - 1;
        }
        key->line = (entry.key + QLatin1Char('=') + oneLine(entry.value)).toUtf8();
    }
    return sections;
}

// A line only of blanks; past ASCII they may be of another kind (a no-break space).
bool isBlank(QByteArrayView line)
{
    const QByteArrayView t = line.trimmed();
    return t.isEmpty() || ((t.front() & 0x80) != 0 && decodeLine(t).trimmed().isEmpty());
}

QByteArrayView endingAt(QByteArrayView file, qsizetype end)
{
    if (end >= file.size())
        return {};
    return file.sliced(end, file[end] == '\r' && end + 1 < file.size() && file[end + 1] == '\n' ? 2 : 1);
}

qsizetype textStart(QByteArrayView file)
{
    return file.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

// The section not found yet whose header `line` is, if any.
SectionWrite* sectionOpenedBy(std::vector<SectionWrite>& sections, quint64 hash, QByteArrayView line)
{
    for (SectionWrite& section : sections)
        if (!section.lastFilled && section.hash == hash && sameName(*sectionHeader(decodeLine(line)), section.name))
            return &section;
    return nullptr;
}

void noteKeyLine(SectionWrite& section, quint64 hash, const LineSpan& line, QByteArrayView bytes)
{
    for (KeyWrite& key : section.keys)
        if (!key.found && key.hash == hash && sameName(*keyName(decodeLine(bytes)), key.name)) {
            key.found = line;
            return;
        }
}

// One pass over the lines: each section's first header, its last non-blank line
// and the first line of each of its keys. Stops once every section is passed.
void findLines(QByteArrayView file, std::vector<SectionWrite>& sections)
{
    LineEnds ends(file);
    SectionWrite* current = nullptr;
    auto unseen = sections.size();
    for (qsizetype start = textStart(file); start < file.size();) {
        const qsizetype end = ends.endOf(start);
        const LineSpan line{start, end, endingAt(file, end)};
        const QByteArrayView bytes = file.sliced(start, end - start);
        const LineName name = nameOf(bytes);
        if (name.kind == LineName::Section) {
            if (unseen == 0)
                return;
            current = sectionOpenedBy(sections, name.hash, bytes);
            if (current) {
                --unseen;
                current->lastFilled = line;
            }
        } else if (current && (name.kind == LineName::Key || !isBlank(bytes))) {
            if (name.kind == LineName::Key)
                noteKeyLine(*current, name.hash, line, bytes);
            current->lastFilled = line;
        }
        start = ends.next(end);
    }
}

// Bytes put in place of the file's bytes from `from` to `to`: a key line
// replaced, or lines added where nothing is taken out.
struct Splice {
    qsizetype from = 0, to = 0;
    QByteArray bytes;
};

// The first line end the file uses, else LF: the end of a line that had none.
QByteArrayView usualEnding(QByteArrayView file)
{
    const QByteArrayView ending = endingAt(file, LineEnds(file).endOf(0));
    return ending.isEmpty() ? QByteArrayView("\n") : ending;
}

// What a save changes, put together with the kept bytes in file order.
class SpliceList {
public:
    explicit SpliceList(QByteArrayView file) : file_(file), usual_(usualEnding(file)) {}

    void replace(const LineSpan& line, const QByteArray& bytes) { splices_.push_back({line.start, line.end, bytes}); }
    // `lines` after `line`; lines added after the same line follow one another.
    void addAfter(const LineSpan& line, const std::vector<QByteArray>& lines)
    {
        addAt(line.end + line.ending.size(), line.ending, lines);
    }
    // Lines after the file's last line; the first line of an empty file ends in LF.
    void addAtEnd(const std::vector<QByteArray>& lines)
    {
        if (textStart(file_) == file_.size())
            addAt(file_.size(), "\n", lines);
        else
            addAt(file_.size(), lastEnding(), lines);
    }

    QByteArray result()
    {
        std::stable_sort(splices_.begin(), splices_.end(), [](const Splice& a, const Splice& b) { return a.from < b.from; });
        qsizetype size = file_.size();
        for (const Splice& s : splices_)
            size += s.bytes.size() - (s.to - s.from);
        QByteArray out;
        out.reserve(size);
        qsizetype kept = 0;
        for (const Splice& s : splices_) {
            out.append(file_.sliced(kept, s.from - kept)).append(s.bytes);
            kept = s.to;
        }
        return out.append(file_.sliced(kept));
    }

private:
    // Lines at `at`, each ending in `ending`, as the line before them does; none
    // there (a last line without its end) takes the file's usual one, and so does
    // that line.
    void addAt(qsizetype at, QByteArrayView ending, const std::vector<QByteArray>& lines)
    {
        auto same = std::find_if(splices_.begin(), splices_.end(), [&](const Splice& s) { return s.from == at && s.to == at; });
        if (same == splices_.end())
            same = splices_.insert(splices_.end(), Splice{at, at, ending.isEmpty() ? usual_.toByteArray() : QByteArray()});
        const QByteArrayView each = ending.isEmpty() ? usual_ : ending;
        for (const QByteArray& added : lines)
            same->bytes.append(added).append(each);
    }
    // The line end of the file's last line, if it has one.
    QByteArrayView lastEnding() const
    {
        const qsizetype size = file_.size();
        if (file_.back() == '\n')
            return file_.sliced(size >= 2 && file_[size - 2] == '\r' ? size - 2 : size - 1);
        return file_.back() == '\r' ? file_.sliced(size - 1) : QByteArrayView();
    }

    QByteArrayView file_;
    QByteArrayView usual_;
    std::vector<Splice> splices_;
};

}  // namespace

QByteArray spliced(QByteArrayView file, const std::vector<IniEntry>& entries)
{
    std::vector<SectionWrite> sections = writesBySection(entries);
    findLines(file, sections);
    SpliceList splices(file);
    // Sections of the file first: what a save adds at the end comes after them.
    for (const SectionWrite& section : sections) {
        if (!section.lastFilled)
            continue;
        std::vector<QByteArray> added;
        for (const KeyWrite& key : section.keys) {
            if (key.found)
                splices.replace(*key.found, key.line);
            else
                added.push_back(key.line);
        }
        if (!added.empty())
            splices.addAfter(*section.lastFilled, added);
    }
    for (const SectionWrite& section : sections) {
        if (section.lastFilled)
            continue;
        std::vector<QByteArray> lines{(QLatin1Char('[') + section.name + QLatin1Char(']')).toUtf8()};
        for (const KeyWrite& key : section.keys)
            lines.push_back(key.line);
        splices.addAtEnd(lines);
    }
    return splices.result();
}

}  // namespace ldg::ini

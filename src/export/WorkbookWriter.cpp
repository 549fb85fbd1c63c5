#include "export/WorkbookWriter.h"

#include "database/Database.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringEncoder>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstring>
#include <locale.h>

namespace ldg {
namespace {

constexpr int kMaxSignificantDigits = 15;  // a spreadsheet keeps and shows no more
constexpr int kMinFixedExponent = -4;      // 0.0001: a smaller number is shown with an exponent

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// libxlsxwriter formats numbers with the C library's printf, which follows the
// C locale: under a locale with a decimal comma the cells would be corrupt. The
// thread uses the "C" numeric rules while this lives.
class ClassicNumbers {
public:
    ClassicNumbers()
    {
        static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        previous_ = uselocale(classic);
    }
    ~ClassicNumbers() { uselocale(previous_); }
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

private:
    locale_t previous_;
};

// Characters the library leaves as they are, though a worksheet cannot hold them:
// NUL, which would end its C string, and U+FFFE and U+FFFF, which XML cannot hold.
// It writes the other controls and the carriage return (which XML readers would
// turn into a line feed) as "_xHHHH_" itself, after it has counted the text against
// a cell's limit.
bool needsOwnEscape(char16_t c)
{
    return c == 0 || c == 0xFFFE || c == 0xFFFF;
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// "_xHHHH_" at `i`, which a spreadsheet would read as one character.
bool escapeAt(QStringView text, qsizetype i)
{
    if (i + 7 > text.size() || text[i] != u'_' || (text[i + 1] != u'x' && text[i + 1] != u'X') || text[i + 6] != u'_')
        return false;
    for (qsizetype j = i + 2; j < i + 6; ++j)
        if (!isHexDigit(text[j]))
            return false;
    return true;
}

// Nothing that needs a second look: no NUL, "_", surrogate or U+FFFE/U+FFFF.
bool isPlainText(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0 || u == u'_' || c.isSurrogate() || u >= 0xFFFE)
            return false;
    }
    return true;
}

void appendEscape(QString& out, char16_t c)
{
    out += QStringLiteral("_x") + QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper() +
           QLatin1Char('_');
}

// Failures of libxlsxwriter's file operations, whose own texts ("Zip generic error
// ZIP_ERRNO") do not say why: the system's error number does.
bool isFileFailure(int lxwError)
{
    return lxwError == LXW_ERROR_CREATING_XLSX_FILE || lxwError == LXW_ERROR_CREATING_TMPFILE ||
           lxwError == LXW_ERROR_READING_TMPFILE || lxwError == LXW_ERROR_ZIP_FILE_OPERATION;
}

// Temporary files of unfinished workbooks: hidden, with a name no user file has.
const QString kUnfinishedPrefix = QStringLiteral(".ledgora-export-");
const QString kUnfinishedSuffix = QStringLiteral(".unfinished");

bool isUnfinishedName(const QString& name)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(kUnfinishedPrefix) + QStringLiteral("[0-9a-f]{16}") +
        QRegularExpression::escape(kUnfinishedSuffix)));
    return pattern.match(name).hasMatch();
}

// Creates a new, empty temporary file in `folder`; its path, or "" and `error`.
QString createUnfinishedFile(const QString& folder, QString& error)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = kUnfinishedPrefix +
                             QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0')) +
                             kUnfinishedSuffix;
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file.fileName();
        error = file.errorString();
        if (!file.exists())
            return {};
    }
    return {};
}

// The slow way of encodeSheetText(), for a text that holds anything but plain characters.
QString escapedText(QStringView text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.isSurrogate()) {
            out += QChar(QChar::ReplacementCharacter);
        } else if (needsOwnEscape(c.unicode()) || escapeAt(text, i)) {
            appendEscape(out, c.unicode());
        } else {
            out += c;
        }
    }
    return out;
}

// `text` as the library takes it for a cell, into `out`, so that a spreadsheet reads
// back `text`: UTF-8, an unpaired surrogate as U+FFFD (UTF-8 cannot hold it), and as
// the spreadsheet escape "_xHHHH_" every character that neither the library nor XML
// passes on (see needsOwnEscape); the "_" of a literal "_xHHHH_" in `text` is escaped
// the same way. The text reads back with as many UTF-16 units as `text` has.
void encodeSheetText(QStringView text, QByteArray& out)
{
    if (!isPlainText(text)) {
        out = escapedText(text).toUtf8();
        return;
    }
    // Into the buffer `out` already holds: no allocation per cell.
    out.resize(text.size() * 3);
    QStringEncoder utf8(QStringEncoder::Utf8);
    out.resize(utf8.appendToBuffer(out.data(), text) - out.data());
}

// The longest start of `text` that a cell holds, never ending inside a surrogate pair.
qsizetype cellFit(QStringView text)
{
    if (text.size() <= kCellCharacters)
        return text.size();
    const qsizetype n = kCellCharacters;
    return text[n - 1].isHighSurrogate() && text[n].isLowSurrogate() ? n - 1 : n;
}

// The longest start of `text` that the library takes for a cell, never ending inside
// a surrogate pair: it counts the characters of the encoded text against the limit,
// an escape of ours as its 7. The escape of a literal's "_" is counted where the
// literal ends: a start that cuts the literal leaves its "_" plain.
qsizetype libraryFit(QStringView text)
{
    qsizetype counted = 0, i = 0;
    while (i < text.size()) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        qsizetype cost = 1;
        if (!pair && needsOwnEscape(text[i].unicode()))
            cost += 6;
        if (i >= 6 && escapeAt(text, i - 6))
            cost += 6;
        if (counted + cost > kCellCharacters)
            break;
        counted += cost;
        i += pair ? 2 : 1;
    }
    return i;
}

}  // namespace

void removeUnfinishedWorkbooks(const QString& folder)
{
    if (folder.isEmpty())
        return;
    QDirIterator it(folder, {kUnfinishedPrefix + QLatin1Char('*') + kUnfinishedSuffix},
                    QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        if (isUnfinishedName(file.fileName()) && file.isFile() && !file.isSymLink())
            QFile::remove(file.filePath());
    }
}

bool isPlainUtf8(const char* text, qsizetype size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* const end = p + size;
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            if (lead == 0 || lead == '_')
                return false;
            ++p;
            continue;
        }
        int more;  // continuation bytes
        char32_t c;
        if (lead >= 0xC2 && lead <= 0xDF)
            more = 1, c = lead & 0x1F;
        else if (lead >= 0xE0 && lead <= 0xEF)
            more = 2, c = lead & 0x0F;
        else if (lead >= 0xF0 && lead <= 0xF4)
            more = 3, c = lead & 0x07;
        else
            return false;
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (p[i] & 0x3F);
        }
        const bool wellFormed = more == 1   ? true
                                : more == 2 ? c >= 0x800 && (c < 0xD800 || c > 0xDFFF)
                                            : c >= 0x10000 && c <= 0x10FFFF;
        if (!wellFormed || c == 0xFFFE || c == 0xFFFF)
            return false;
        p += more + 1;
    }
    return true;
}

bool isPlainNumber(const char* text)
{
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    if (!isDigit(*p) || (*p == '0' && isDigit(p[1])))
        return false;
    int digits = 0, integerDigits = -1, firstSignificant = -1, lastSignificant = -1;
    for (; *p; ++p) {
        if (*p == '.') {
            if (integerDigits >= 0 || !isDigit(p[1]))
                return false;
            integerDigits = digits;
            continue;
        }
        if (!isDigit(*p))
            return false;
        if (*p != '0') {
            if (firstSignificant < 0)
                firstSignificant = digits;
            lastSignificant = digits;
        }
        ++digits;
    }
    if (firstSignificant < 0)
        return !negative && digits == 1;  // zero as "0" alone
    if (integerDigits >= 0 && p[-1] == '0')
        return false;  // a fraction that ends in 0
    if (integerDigits < 0)
        integerDigits = digits;
    // The power of ten of the first significant digit; beyond these a spreadsheet shows an exponent.
    const int exponent = integerDigits - 1 - firstSignificant;
    return lastSignificant - firstSignificant < kMaxSignificantDigits && exponent >= kMinFixedExponent &&
           exponent < kMaxSignificantDigits;
}

WorkbookWriter::WorkbookWriter(const QString& path, const std::array<QString, kExportColumns>& captions,
                               std::uint32_t sheetRows)
    : path_(path), sheetRows_(sheetRows < 2 ? 2 : sheetRows)
{
    for (int k = 0; k < kExportColumns; ++k)
        encodeSheetText(captions[std::size_t(k)], captions_[std::size_t(k)]);
    QString reason;
    unfinished_ = createUnfinishedFile(QFileInfo(path).absolutePath(), reason);
    if (unfinished_.isEmpty()) {
        fail(QStringLiteral("the workbook could not be created in ") + QFileInfo(path).absolutePath(), reason);
        return;
    }
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray file = unfinished_.toUtf8();
    workbook_ = workbook_new_opt(file.constData(), &options);
    if (!workbook_) {
        error_ = QStringLiteral("the workbook could not be created (out of memory)");
        return;
    }
    startSheet();
}

WorkbookWriter::~WorkbookWriter()
{
    close();
}

bool WorkbookWriter::fail(int lxwError, const QString& what, int systemError)
{
    if (systemError != 0 && isFileFailure(lxwError))
        return fail(what, QString::fromLocal8Bit(std::strerror(systemError)));
    return fail(what, QString::fromUtf8(lxw_strerror(lxw_error(lxwError))));
}

bool WorkbookWriter::fail(const QString& what, const QString& reason)
{
    if (error_.isEmpty())
        error_ = what + QStringLiteral(": ") + reason;
    return false;
}

bool WorkbookWriter::startSheet()
{
    errno = 0;
    sheet_ = workbook_add_worksheet(workbook_, nullptr);
    if (!sheet_) {
        const int systemError = errno;
        return fail(LXW_ERROR_CREATING_TMPFILE, QStringLiteral("a worksheet could not be added"), systemError);
    }
    row_ = 0;
    for (int k = 0; k < kExportColumns; ++k) {
        const lxw_error rc = worksheet_write_string(sheet_, 0, lxw_col_t(k), captions_[std::size_t(k)].constData(), nullptr);
        if (rc != LXW_NO_ERROR)
            return fail(rc, QStringLiteral("the captions row could not be written"));
    }
    row_ = 1;
    return true;
}

bool WorkbookWriter::addRecord(const Row& fields)
{
    if (!beginRecord())
        return false;
    for (int k = 0; k < kExportColumns; ++k)
        if (!fields[std::size_t(k)].isEmpty() && !addField(k, fields[std::size_t(k)]))
            return false;  // a missing or empty value leaves its cell empty
    endRecord();
    return true;
}

bool WorkbookWriter::beginRecord()
{
    if (!error_.isEmpty())
        return false;
    return row_ < sheetRows_ || startSheet();
}

bool WorkbookWriter::addField(int column, QStringView field)
{
    const ClassicNumbers classic;
    return written(column, writeField(column, field));
}

bool WorkbookWriter::addPlainField(int column, const char* text, qsizetype size)
{
    if (size > kCellCharacters)  // it may hold more UTF-16 units than a cell
        return addField(column, storedText(text, size));
    const ClassicNumbers classic;
    return written(column, writeCell(column, text, size));
}

void WorkbookWriter::endRecord()
{
    ++row_;
    ++records_;
}

bool WorkbookWriter::written(int column, int lxwError)
{
    if (lxwError == LXW_NO_ERROR)
        return true;
    return fail(lxwError, QStringLiteral("record %1, column %2 could not be written").arg(records_ + 1).arg(column + 1));
}

// A text cell with as much of `field` as a cell holds, or a number cell; a
// shorter one is counted as cut.
int WorkbookWriter::writeField(int column, QStringView field)
{
    // The cell reads back with as many UTF-16 units as the field has: the limit is
    // counted on the field, whatever its escapes add to the encoded text.
    qsizetype length = cellFit(field);
    encodeSheetText(field.first(length), cell_);
    // The library counts the limit on the characters of the encoded text, which are
    // never more than its bytes: a long text with many escapes of our own fits a cell
    // and would still be refused, so it takes less.
    if (cell_.size() > kCellCharacters && qsizetype(lxw_utf8_strlen(cell_.constData())) > kCellCharacters) {
        length = libraryFit(field.first(length));
        encodeSheetText(field.first(length), cell_);
    }
    const int rc = writeCell(column, cell_.constData(), cell_.size());
    if (rc == LXW_NO_ERROR && length < field.size()) {
        if (cut_.first.size() < CutCells::kListed)
            cut_.first.push_back({records_ + 1, column + 1});
        ++cut_.count;
    }
    return rc;
}

// The sheet text `text` of `size` bytes: a number cell for a plain number, else a text cell.
int WorkbookWriter::writeCell(int column, const char* text, qsizetype size)
{
    double number = 0;
    if (isPlainNumber(text) && std::from_chars(text, text + size, number).ec == std::errc())
        return worksheet_write_number(sheet_, row_, lxw_col_t(column), number, nullptr);
    return worksheet_write_string(sheet_, row_, lxw_col_t(column), text, nullptr);
}

QString WorkbookWriter::close()
{
    if (workbook_) {
        const ClassicNumbers classic;
        errno = 0;
        const lxw_error rc = workbook_close(workbook_);
        const int systemError = errno;  // the failed write's, before anything else can change it
        workbook_ = nullptr;
        sheet_ = nullptr;
        if (rc != LXW_NO_ERROR)
            fail(rc, QStringLiteral("the workbook could not be written in ") + QFileInfo(path_).absolutePath(),
                 systemError);
        else if (error_.isEmpty() && !discarded_)
            publish();
    }
    if (!unfinished_.isEmpty()) {
        QFile::remove(unfinished_);
        unfinished_.clear();
    }
    return error_;
}

void WorkbookWriter::discard()
{
    discarded_ = true;
    close();
}

// Gives the complete file its name, never over an existing file.
bool WorkbookWriter::publish()
{
    QFile file(unfinished_);
    if (!file.rename(path_))
        return fail(QStringLiteral("the workbook could not be named ") + path_, file.errorString());
    unfinished_.clear();
    return true;
}

}  // namespace ldg

#include "export/WorkbookWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringEncoder>

#include <xlsxwriter.h>

#include <charconv>
#include <clocale>
#include <cstring>
#include <locale.h>

namespace ldg {
namespace {

constexpr int kMaxSignificantDigits = 15;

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

// Characters a worksheet cannot hold as they are.
bool needsEscape(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF;
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// "_xHHHH_" at `i`, which a spreadsheet would read as one character.
bool escapeAt(const QString& text, qsizetype i)
{
    if (i + 7 > text.size() || text[i] != u'_' || (text[i + 1] != u'x' && text[i + 1] != u'X') || text[i + 6] != u'_')
        return false;
    for (qsizetype j = i + 2; j < i + 6; ++j)
        if (!isHexDigit(text[j]))
            return false;
    return true;
}

// Nothing that needs a second look: no control, "_", surrogate or U+FFFE/U+FFFF.
bool isPlainText(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == u'_' || c.isSurrogate() || u >= 0xFFFE)
            return false;
    }
    return true;
}

void appendEscape(QString& out, char16_t c)
{
    out += QStringLiteral("_x") + QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper() +
           QLatin1Char('_');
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

// The slow way of sheetText(), for a text that holds anything but plain characters.
QString escapedText(const QString& text)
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
        } else if (needsEscape(c.unicode()) || escapeAt(text, i)) {
            appendEscape(out, c.unicode());
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

QByteArray sheetText(const QString& text)
{
    QByteArray out;
    encodeSheetText(text, out);
    return out;
}

void encodeSheetText(const QString& text, QByteArray& out)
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

bool isPlainNumber(const char* text)
{
    const char* p = text;
    if (*p == '-')
        ++p;
    if (!isDigit(*p) || (*p == '0' && isDigit(p[1])))
        return false;
    int digits = 0, firstSignificant = -1, lastSignificant = -1;
    bool point = false;
    for (; *p; ++p) {
        if (*p == '.') {
            if (point || !isDigit(p[-1]) || !isDigit(p[1]))
                return false;
            point = true;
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
    return firstSignificant < 0 || lastSignificant - firstSignificant < kMaxSignificantDigits;
}

WorkbookWriter::WorkbookWriter(const QString& path, const std::array<QString, kExportColumns>& captions,
                               std::uint32_t sheetRows)
    : path_(path), sheetRows_(sheetRows < 2 ? 2 : sheetRows)
{
    for (int k = 0; k < kExportColumns; ++k)
        captions_[std::size_t(k)] = sheetText(captions[std::size_t(k)]);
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

bool WorkbookWriter::fail(int lxwError, const char* what)
{
    return fail(QString::fromUtf8(what), QString::fromUtf8(lxw_strerror(lxw_error(lxwError))));
}

bool WorkbookWriter::fail(const QString& what, const QString& reason)
{
    if (error_.isEmpty())
        error_ = what + QStringLiteral(": ") + reason;
    return false;
}

bool WorkbookWriter::startSheet()
{
    sheet_ = workbook_add_worksheet(workbook_, nullptr);
    if (!sheet_)
        return fail(LXW_ERROR_CREATING_TMPFILE, "a worksheet could not be added");
    row_ = 0;
    for (int k = 0; k < kExportColumns; ++k) {
        const lxw_error rc = worksheet_write_string(sheet_, 0, lxw_col_t(k), captions_[std::size_t(k)].constData(), nullptr);
        if (rc != LXW_NO_ERROR)
            return fail(rc, "the captions row could not be written");
    }
    row_ = 1;
    return true;
}

bool WorkbookWriter::addRecord(const Row& fields)
{
    if (!error_.isEmpty())
        return false;
    if (row_ >= sheetRows_ && !startSheet())
        return false;
    const ClassicNumbers classic;
    for (int k = 0; k < kExportColumns; ++k) {
        if (fields[std::size_t(k)].isEmpty())
            continue;  // a missing or empty value leaves its cell empty
        encodeSheetText(fields[std::size_t(k)], cell_);
        const char* text = cell_.constData();
        lxw_error rc;
        double number = 0;
        if (isPlainNumber(text) &&
            std::from_chars(text, text + std::strlen(text), number).ec == std::errc())
            rc = worksheet_write_number(sheet_, row_, lxw_col_t(k), number, nullptr);
        else
            rc = worksheet_write_string(sheet_, row_, lxw_col_t(k), text, nullptr);
        if (rc != LXW_NO_ERROR) {
            const QByteArray where = QStringLiteral("record %1, column %2 could not be written")
                                         .arg(records_ + 1).arg(k + 1).toUtf8();
            return fail(rc, where.constData());
        }
    }
    ++row_;
    ++records_;
    return true;
}

QString WorkbookWriter::close()
{
    if (workbook_) {
        const ClassicNumbers classic;
        const lxw_error rc = workbook_close(workbook_);
        workbook_ = nullptr;
        sheet_ = nullptr;
        if (rc != LXW_NO_ERROR)
            fail(rc, "the workbook could not be written");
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

#include "export/WorkbookWriter.h"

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

}  // namespace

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
    : sheetRows_(sheetRows < 2 ? 2 : sheetRows)
{
    for (int k = 0; k < kExportColumns; ++k)
        captions_[std::size_t(k)] = captions[std::size_t(k)].toUtf8();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray file = path.toUtf8();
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
    if (error_.isEmpty())
        error_ = QString::fromUtf8(what) + QStringLiteral(": ") + QString::fromUtf8(lxw_strerror(lxw_error(lxwError)));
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
        const char* text = fields[std::size_t(k)];
        if (!text || !*text)
            continue;  // a missing or empty value leaves its cell empty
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
    }
    return error_;
}

}  // namespace ldg

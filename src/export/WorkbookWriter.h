#pragma once
#include <QString>

#include <array>
#include <cstdint>

struct lxw_workbook;
struct lxw_worksheet;

namespace ldg {

inline constexpr int kExportColumns = 20;  // a1..a20

// True when `text` is wholly a plain number as Ledgora writes numbers: an optional
// "-", digits without a leading zero before another digit, and at most one "."
// with digits on both sides; at most 15 significant digits, so the number keeps
// every digit it was written with.
bool isPlainNumber(const char* text);

// A new workbook written row by row in libxlsxwriter's constant-memory mode, so
// memory does not grow with the number of rows. Every worksheet starts with the
// captions row; a worksheet that is full continues on a new one. A plain number
// becomes a number cell, any other text a text cell, a missing value no cell.
//
// Nothing is written to `path` before close(); a failed workbook may leave a
// file there, which the caller removes.
class WorkbookWriter {
public:
    using Row = std::array<const char*, kExportColumns>;  // UTF-8; nullptr: missing

    static constexpr std::uint32_t kSheetRows = 1048576;

    WorkbookWriter(const QString& path, const std::array<QString, kExportColumns>& captions,
                   std::uint32_t sheetRows = kSheetRows);
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // False once a write has failed; error() then tells why.
    bool addRecord(const Row& fields);
    // Writes the file. "" or the reason it failed (also an earlier failure).
    QString close();
    const QString& error() const { return error_; }

private:
    bool startSheet();
    bool fail(int lxwError, const char* what);

    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::array<QByteArray, kExportColumns> captions_;
    std::uint32_t sheetRows_;
    std::uint32_t row_ = 0;  // next row of the current worksheet
    long long records_ = 0;
    QString error_;
};

}  // namespace ldg

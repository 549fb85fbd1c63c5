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

// `text` as a worksheet's XML holds it, so that a spreadsheet reads back `text`:
// UTF-8, an unpaired surrogate as U+FFFD (UTF-8 cannot hold it), and as the
// spreadsheet escape "_xHHHH_" every character XML cannot hold (controls but tab
// and line feed, U+FFFE, U+FFFF) and the carriage return (XML readers turn it into
// a line feed); the "_" of a literal "_xHHHH_" in `text` is escaped the same way.
QByteArray sheetText(const QString& text);
// The same into `out`, reusing its buffer.
void encodeSheetText(const QString& text, QByteArray& out);

// Removes from `folder` the files that writers left unfinished when the program
// was killed while writing. Only files with the writer's own temporary name.
void removeUnfinishedWorkbooks(const QString& folder);

// A new workbook written row by row in libxlsxwriter's constant-memory mode, so
// memory does not grow with the number of rows. Every worksheet starts with the
// captions row; a worksheet that is full continues on a new one. A plain number
// becomes a number cell, any other text a text cell, an empty value no cell.
//
// The file is written under a temporary name in the folder of `path` and gets
// its name by close() only when complete: a killed write leaves nothing under
// `path`, and a failed one leaves no file at all. An existing file at `path` is
// never replaced.
class WorkbookWriter {
public:
    using Row = std::array<QString, kExportColumns>;  // as the grid shows the fields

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
    // Ends the workbook and leaves no file: for a caller whose records failed.
    void discard();
    const QString& error() const { return error_; }

private:
    bool startSheet();
    bool fail(int lxwError, const char* what);
    bool fail(const QString& what, const QString& reason);
    bool publish();

    QString path_;
    QString unfinished_;  // the temporary file while it is ours
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    std::array<QByteArray, kExportColumns> captions_;
    QByteArray cell_;  // the sheet text of the cell being written
    std::uint32_t sheetRows_;
    bool discarded_ = false;
    std::uint32_t row_ = 0;  // next row of the current worksheet
    long long records_ = 0;
    QString error_;
};

}  // namespace ldg

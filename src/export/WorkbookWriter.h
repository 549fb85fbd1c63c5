#pragma once
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;

namespace ldg {

inline constexpr int kExportColumns = 20;  // a1..a20

// The most characters a worksheet cell holds, counted as spreadsheets count them:
// in UTF-16 code units, so a character outside the Basic Multilingual Plane counts 2.
inline constexpr qsizetype kCellCharacters = 32767;

// True when `text` is a number that a spreadsheet reads back as `text`, shown with
// its 15 significant digits: an optional "-", digits without a leading zero before
// another digit, and at most one "." with digits on both sides; at most 15
// significant digits; no "-" on a zero and no "0" that ends a fraction (a
// spreadsheet shows "-0" as 0 and "1.50" as 1.5); and no more than 15 digits
// before the point or 3 zeros after "0." (shown with an exponent).
bool isPlainNumber(const char* text);

// The cells written shorter than their text, because a worksheet cell holds no
// more (some hold less than a cell could: libxlsxwriter counts its limit on the
// text as written, where each NUL, U+FFFE, U+FFFF and the "_" of each literal
// "_xHHHH_" takes 7 characters): how many, and where the first of them are, by
// record (counted from 1 in the order the records were written) and column (1 to 20).
struct CutCells {
    static constexpr std::size_t kListed = 5;
    struct Cell {
        long long record = 0;
        int column = 0;
        bool operator==(const Cell&) const = default;
    };
    long long count = 0;
    std::vector<Cell> first;  // at most kListed, in the order written
};

// True when `size` bytes of `text` are well-formed UTF-8 without NUL, "_", U+FFFE
// or U+FFFF: such a text reads back as it is, with no more UTF-16 units than it
// has bytes, and the grid shows it as it is stored.
bool isPlainUtf8(const char* text, qsizetype size);

// Removes from `folder` the files that writers left unfinished when the program
// was killed while writing. Only files with the writer's own temporary name.
void removeUnfinishedWorkbooks(const QString& folder);

// A new workbook written row by row in libxlsxwriter's constant-memory mode, so
// memory does not grow with the number of rows. Every worksheet starts with the
// captions row; a worksheet that is full continues on a new one. A plain number
// becomes a number cell, any other text a text cell, an empty value no cell. Each
// text reads back as it was given, but for a text longer than a cell holds, or
// than libxlsxwriter takes once escaped (see CutCells): that cell takes as much of
// it as it can, never part of a character, and cutCells() counts it.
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
    // The same field by field, for a reader that takes one field at a time:
    // beginRecord(), an add...Field() for each field that is not empty, endRecord().
    bool beginRecord();
    bool addField(int column, QStringView field);
    // A field that is plain UTF-8 (see isPlainUtf8), as it is stored: it needs no
    // conversion. `text` ends in a NUL after its `size` bytes.
    bool addPlainField(int column, const char* text, qsizetype size);
    void endRecord();
    // Writes the file. "" or the reason it failed (also an earlier failure).
    QString close();
    // Ends the workbook and leaves no file: for a caller whose records failed.
    void discard();
    const QString& error() const { return error_; }
    const CutCells& cutCells() const { return cut_; }

private:
    bool startSheet();
    int writeField(int column, QStringView field);
    int writeCell(int column, const char* text, qsizetype size);
    bool written(int column, int lxwError);
    // `what` failed with libxlsxwriter's error, for a file operation by `systemError`.
    bool fail(int lxwError, const QString& what, int systemError = 0);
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
    CutCells cut_;
    QString error_;
};

}  // namespace ldg

#pragma once
#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace ldg::test {

// A cell read back from a workbook file.
struct SheetCell {
    QString text;         // a number cell as written in the file
    bool number = false;  // a number cell, not a text cell

    // The text a spreadsheet shows: a number cell's number as it reads it, in
    // numberAsShown's form.
    QString shown() const;
};

// `value` as a spreadsheet shows a number: 15 significant digits, no trailing
// zeros, an exponent below 0.0001 and from 10^15 on ("1E+15"), zero as "0".
QString numberAsShown(double value);

// One worksheet: its cells by (row, column), both counted from 1.
struct Sheet {
    std::map<std::pair<int, int>, SheetCell> cells;

    // Row `row` as the texts shown in columns 1..`columns`, "" for a cell that is absent.
    QStringList rowTexts(int row, int columns = 20) const;
    const SheetCell* cell(int row, int column) const;
    int lastRow() const;
};

// Reads every worksheet of an .xlsx file, in order, from its zip container:
// text cells shared or inline, with their "_xHHHH_" escapes decoded, and number
// cells. Throws std::runtime_error when the file is not a readable workbook (a
// worksheet that is not well-formed XML, or not UTF-8).
std::vector<Sheet> readWorkbook(const QString& path);

}  // namespace ldg::test

/*
 * Reads an .xlsx workbook back for tests. readWorkbook opens the zip, takes the shared-string
 * table first (empty when the entry is absent), then parses sheet1.xml, sheet2.xml and so on until
 * one is missing, each into a Sheet keyed by (row, column). Cells of type "s" index the shared
 * strings, inline strings join their <t> pieces, and other cells keep their <v> text, marked as
 * numbers when untyped or "n". SheetCell::shown turns number text into the spreadsheet's display
 * form through numberAsShown.
 */
#include "support/WorkbookReader.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <unzip.h>

#include <charconv>
#include <memory>
#include <optional>
#include <stdexcept>

namespace ldg::test {
namespace {

using Zip = std::unique_ptr<void, int (*)(unzFile)>;

// The entry `name` of the zip, or nothing when it is absent.
std::optional<QByteArray> entry(unzFile zip, const QString& name)
{
    // The third argument 1 makes minizip match the entry name case-sensitively.
    if (unzLocateFile(zip, name.toUtf8().constData(), 1) != UNZ_OK)
        return std::nullopt;
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        throw std::runtime_error("cannot open a zip entry");
    QByteArray data;
    char buffer[65536];
    int n;
    // Reads 64 KiB at a time until unzReadCurrentFile returns 0 at the end or a negative error;
    // the entry is closed before any error is thrown.
    while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
        data.append(buffer, n);
    unzCloseCurrentFile(zip);
    if (n < 0)
        throw std::runtime_error("cannot read a zip entry");
    return data;
}

// `text` with every "_xHHHH_" read as the UTF-16 unit HHHH, left to right, as
// spreadsheet programs read the text of a cell.
QString decodeEscapes(const QString& text)
{
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString decoded;
    qsizetype from = 0;
    // Example: "a_x000D_b" yields "a", then the unit 0x000D, then "b"; text between matches is
    // copied unchanged.
    for (auto it = escape.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        decoded.append(QStringView(text).sliced(from, match.capturedStart() - from));
        decoded += QChar(char16_t(match.captured(1).toUShort(nullptr, 16)));
        from = match.capturedEnd();
    }
    decoded.append(QStringView(text).sliced(from));
    return decoded;
}

// The text of the element the reader stands on, joining every <t> inside it.
QString joinedText(QXmlStreamReader& xml)
{
    const QString end = xml.name().toString();
    QString text;
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        // readElementText leaves the reader on </t>, so only the end tag of the element the reader
        // started on stops the loop.
        if (xml.isStartElement() && xml.name() == u"t")
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return decodeEscapes(text);
}

QStringList sharedStrings(const QByteArray& data)
{
    QStringList strings;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si")
            strings << joinedText(xml);
    }
    // An empty input gives a premature-end error, which is not treated as a failure because a
    // workbook may have no shared strings.
    if (xml.hasError() && !data.isEmpty())
        throw std::runtime_error("the shared strings are not well-formed XML");
    return strings;
}

// "BC12" -> (12, 55)
std::pair<int, int> cellPosition(const QString& ref)
{
    int column = 0, i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        column = column * 26 + (ref[i].unicode() - 'A' + 1);
    return {ref.mid(i).toInt(), column};
}

Sheet parseSheet(const QByteArray& data, const QStringList& shared)
{
    Sheet sheet;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"c")
            continue;
        const auto position = cellPosition(xml.attributes().value(QLatin1String("r")).toString());
        const QString type = xml.attributes().value(QLatin1String("t")).toString();
        SheetCell cell;
        if (type == u"inlineStr") {
            cell.text = joinedText(xml);
        } else {
            QString value;
            // Walks the children of <c>, keeping the text of <v> and skipping others such as a
            // formula.
            while (xml.readNextStartElement()) {
                if (xml.name() == u"v")
                    value = xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
            // An index past the table yields an empty string.
            if (type == u"s")
                cell.text = shared.value(value.toInt());
            else {
                cell.text = value;
                // Other types, such as "b", "e" or "str", keep their text but are not numbers.
                cell.number = type.isEmpty() || type == u"n";
            }
        }
        // A later cell with the same reference replaces the earlier one.
        sheet.cells[position] = cell;
    }
    if (xml.hasError())
        throw std::runtime_error("a worksheet is not well-formed XML");
    return sheet;
}

}  // namespace

QString numberAsShown(double value)
{
    // Negative zero also compares equal to 0 and so shows as "0".
    if (value == 0)
        return QStringLiteral("0");  // a spreadsheet has no negative zero
    char shown[32];
    // General format with 15 significant digits drops trailing zeros and switches to an exponent;
    // toUpper turns "1e+15" into "1E+15".
    const auto end = std::to_chars(shown, shown + sizeof shown, value, std::chars_format::general, 15).ptr;
    return QString::fromLatin1(shown, end - shown).toUpper();
}

QString SheetCell::shown() const
{
    if (!number)
        return text;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? numberAsShown(value) : QStringLiteral("<unreadable number %1>").arg(text);
}

QStringList Sheet::rowTexts(int row, int columns) const
{
    QStringList texts;
    for (int column = 1; column <= columns; ++column) {
        const SheetCell* c = cell(row, column);
        texts << (c ? c->shown() : QString());
    }
    return texts;
}

const SheetCell* Sheet::cell(int row, int column) const
{
    const auto it = cells.find({row, column});
    return it == cells.end() ? nullptr : &it->second;
}

int Sheet::lastRow() const
{
    // Keys order by row first, so the last key holds the highest row; 0 for an empty sheet.
    return cells.empty() ? 0 : cells.rbegin()->first.first;
}

std::vector<Sheet> readWorkbook(const QString& path)
{
    Zip zip(unzOpen64(path.toUtf8().constData()), unzClose);
    if (!zip)
        throw std::runtime_error("not a zip file");
    const QStringList shared = sharedStrings(entry(zip.get(), QStringLiteral("xl/sharedStrings.xml")).value_or(QByteArray()));
    std::vector<Sheet> sheets;
    // Worksheets are found by number alone, so the first missing number ends the list.
    for (int n = 1;; ++n) {
        const auto data = entry(zip.get(), QStringLiteral("xl/worksheets/sheet%1.xml").arg(n));
        if (!data)
            break;
        sheets.push_back(parseSheet(*data, shared));
    }
    if (sheets.empty())
        throw std::runtime_error("no worksheet");
    return sheets;
}

}  // namespace ldg::test

// Prints the rows the benchmark programs appended to the results file as one
// table; `make bench` runs it last.
//
//   bench_report [FILE]     the build folder's results file by default

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Row = std::array<std::string, 6>;
using Widths = std::array<std::size_t, 6>;

const Row kHeader = {"case", "Ledgora", "SQLite / reference", "ratio (median, range)", "target", "held"};

// Characters on screen, not bytes: the case names hold Turkish and French letters.
std::size_t width(const std::string& text)
{
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each character counts
    // once: "écrou" is 6 bytes but width 5.
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Cuts a line at tabs into six cells; a line with fewer fields leaves the rest empty, and anything
// after a sixth tab is dropped.
Row split(const std::string& line)
{
    Row row;
    std::size_t start = 0;
    for (std::size_t k = 0; k < row.size(); ++k) {
        const std::size_t end = line.find('\t', start);
        row[k] = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return row;
}

void print(const Row& row, const Widths& widths)
{
    // Pads each cell but the last to its column's width plus two spaces. widths holds the widest
    // cell of every row, so the subtraction cannot go below zero.
    for (std::size_t k = 0; k + 1 < row.size(); ++k)
        std::printf("%s%s  ", row[k].c_str(), std::string(widths[k] - width(row[k]), ' ').c_str());
    std::printf("%s\n", row.back().c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string path = argc > 1 ? argv[1] : LEDGORA_BENCH_RESULTS;
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "bench_report: cannot read %s\n", path.c_str());
        return 1;
    }
    // The header goes in first so that its titles count toward the column widths.
    std::vector<Row> rows{kHeader};
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            rows.push_back(split(line));

    Widths widths{};
    for (const Row& row : rows)
        for (std::size_t k = 0; k < row.size(); ++k)
            widths[k] = std::max(widths[k], width(row[k]));
    // Any row whose sixth cell is not exactly "yes" counts as a miss, including a short line whose
    // cell is empty.
    const auto missed = std::count_if(rows.begin() + 1, rows.end(), [](const Row& r) { return r[5] != "yes"; });

    std::printf("\n");
    print(rows.front(), widths);
    Row rule;
    for (std::size_t k = 0; k < rule.size(); ++k)
        rule[k] = std::string(widths[k], '-');
    print(rule, widths);
    std::for_each(rows.begin() + 1, rows.end(), [&](const Row& r) { print(r, widths); });
    // The row count leaves out the header.
    std::printf("\n%zu rows, %ld miss their target.\n", rows.size() - 1, long(missed));
    return 0;
}

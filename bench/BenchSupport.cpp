// Shared by the benchmark programs: test data, timing and the plain-SQLite side.
#include "BenchSupport.h"

#include "database/Database.h"
#include "database/RecordTableModel.h"

#include <QDir>
#include <QFile>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace ldg::bench {
namespace {

// ---------------------------------------------------------------------------
// Test data: stock rows as a user would type them.

const char* const kItems[] = {
    "Écrou",  "écrou",   "çivi",   "Çivi",    "Vida",     "vida",     "Somun",   "SOMUN",
    "Rondela", "rondela", "Bolt",   "bolt",    "Nut",      "Washer",   "Pul",     "pul",
    "Şaft",   "şaft",    "Ölçek",  "ölçek",   "Über-Rohr", "Flansch", "flansch", "Dübel",
    "Kablo",  "KABLO",   "Ampul",  "ampül",   "Zımba",    "Ilık boru", "Étau",   "étau",
};
const char* const kSizes[] = {"M4", "M5", "M6", "M8", "M10", "M12", "4x40", "5x60", "6x80", "1/2\"", "3/4\""};
const char* const kStatements[] = {"Purchase", "Sale", "Return", "Transfer", "Sayım", "Iade", "Devir"};
const char* const kUnits[] = {"pcs", "kg", "m", "box", "adet", "paket"};
const char* const kSuppliers[] = {"Öztürk Hırdavat", "Acme Fasteners", "Dupont & Fils", "Yıldız Ltd",
                                  "Nordbau GmbH",   "çelik A.Ş.",     "Bayraktar",      "ABC Supply"};
const char* const kNotes[] = {"urgent", "Check count", "Raf 3", "şube 2", "Kontrol edildi", "damaged box"};

template <std::size_t N>
const char* pick(std::mt19937& rng, const char* const (&list)[N])
{
    return list[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

int uniform(std::mt19937& rng, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// The twenty fields of one record, a1 first; the later columns are mostly blank,
// stored as "" the way the editor stores an empty field.
std::vector<std::string> stockRow(std::mt19937& rng)
{
    // Starts with kUserFieldCount empty strings, so any column not set below stays "". The indices
    // used here go up to 19, so kUserFieldCount must be at least 20.
    std::vector<std::string> f(kUserFieldCount);
    char buffer[64];
    // Codes are random, not sequential, so two records can share one. For example, 42 gives
    // "S0000042".
    std::snprintf(buffer, sizeof buffer, "S%07d", uniform(rng, 0, 9999999));
    f[0] = buffer;                                                          // a1 code
    // For example "Vida M8 123": item, size and a number from 1 to 999.
    f[1] = std::string(pick(rng, kItems)) + ' ' + pick(rng, kSizes) + ' ' + std::to_string(uniform(rng, 1, 999));
    f[2] = std::to_string(uniform(rng, 0, 5000));                          // a3 pieces
    // The day stops at 28, so every month gives a real date.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", uniform(rng, 2019, 2026), uniform(rng, 1, 12),
                  uniform(rng, 1, 28));
    f[3] = buffer;                                                          // a4 date
    // For example, 17 and 5 give "17.05": the cents always take two digits.
    std::snprintf(buffer, sizeof buffer, "%d.%02d", uniform(rng, 0, 2500), uniform(rng, 0, 99));
    f[4] = buffer;                                                          // a5 price
    f[5] = pick(rng, kStatements);                                          // a6 statement
    f[6] = pick(rng, kUnits);                                               // a7 unit
    // Three records in four name a supplier.
    if (uniform(rng, 0, 3) != 0)
        f[7] = pick(rng, kSuppliers);                                       // a8 supplier
    // One record in ten has a note.
    if (uniform(rng, 0, 9) == 0)
        f[8] = pick(rng, kNotes);                                           // a9 note
    // One record in twenty puts a note into one of the columns a10 to a20 (indices 9 to 19).
    if (uniform(rng, 0, 19) == 0)
        f[std::size_t(uniform(rng, 9, 19))] = pick(rng, kNotes);           // an odd later column
    return f;
}

void execute(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    // The message is copied into text before sqlite3_free, because fail never returns and the
    // buffer must be freed first.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "?";
        sqlite3_free(message);
        fail(sql, text);
    }
}

}  // namespace

// Every failure in the benchmarks ends the process with status 1 after one line on stderr.
[[noreturn]] void fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "bench: %s: %s\n", what, detail.c_str());
    std::exit(1);
}

void fillTable1(sqlite3* db, int count)
{
    // A fixed seed makes stockRow produce the same sequence of records on every run.
    std::mt19937 rng(20260314);
    // All inserts run in one transaction, so the file is synced once at COMMIT rather than once
    // per row.
    execute(db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    // The column list takes the first kUserFieldCount names of allFieldsList. The twenty
    // placeholders must match that count.
    const std::string sql = "INSERT INTO table1 (" +
                            allFieldsList().section(QLatin1Char(','), 0, kUserFieldCount - 1).toStdString() +
                            ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        fail("prepare insert", sqlite3_errmsg(db));
    for (int i = 0; i < count; ++i) {
        const std::vector<std::string> f = stockRow(rng);
        for (int k = 0; k < kUserFieldCount; ++k)
            sqlite3_bind_text(st, k + 1, f[std::size_t(k)].data(), int(f[std::size_t(k)].size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE)
            fail("insert", sqlite3_errmsg(db));
        // Reset lets the same prepared statement run again; the next row's binds replace these
        // values.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    execute(db, "COMMIT");
}

BenchDatabase::BenchDatabase(int count)
{
    // dir is built before this body runs, so a failed temporary folder is caught before anything
    // is written.
    if (!dir.isValid())
        fail("temporary folder", dir.errorString().toStdString());
    path = dir.filePath(QStringLiteral("Database.db"));
    database = std::make_shared<Database>(path);
    // The printed time covers opening (creating) the database as well as the fill.
    const auto start = Clock::now();
    if (const QString error = database->open(); !error.isEmpty())
        fail("create", error.toStdString());
    fillTable1(database->handle(), count);
    std::printf("Filled table1 with %d records in %.2f s (%s)\n", count, seconds(start), path.toUtf8().constData());
}

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void useTemporaryHome(const QTemporaryDir& home)
{
    if (!home.isValid())
        fail("home", "cannot make a temporary folder");
    for (const char* folder : {"config", "data", "runtime"})
        QDir(home.path()).mkpath(QLatin1String(folder));
    // The runtime folder is made owner-only, as XDG_RUNTIME_DIR is expected to be.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toUtf8());
}

long long heapInUse()
{
    // uordblks counts bytes allocated from the arenas and hblkhd the mmap-served blocks; the sum
    // is the heap in use.
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
}

void requery(RecordTableModel& model, DataSource& source, const RecordQuery& query)
{
    // The grid is detached first, so it reads nothing from the source while the record source is
    // replaced and refreshed.
    model.setDataSource(nullptr);
    source.setRecordSource(query);
    if (const QString error = source.refresh(); !error.isEmpty())
        fail("refresh", error.toStdString());
    model.setDataSource(&source);
    (void)source.recordCount();  // the whole result, read on by a thread after the first screen
}

void readFirstScreen(const RecordTableModel& model)
{
    // At most 30 rows, every user column in each, through the display role, as a view would paint
    // them.
    const int rows = std::min(model.rowCount(), 30);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kUserFieldCount; ++c)
            (void)model.data(model.index(r, c), Qt::DisplayRole);
}

sqlite3* openPlain(const std::string& path)
{
    sqlite3* db = nullptr;
    // db can be null only when SQLite could not allocate the connection, hence the separate
    // message.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail("open", db ? sqlite3_errmsg(db) : "out of memory");
    return db;
}

long long plainKeys(sqlite3* db, const std::string& sql, const QStringList& values, int* rows)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        fail("prepare", sqlite3_errmsg(db));
    for (int i = 0; i < values.size(); ++i) {
        // SQLite placeholders are 1-based, so values[0] binds to ?1. The QByteArray lives only for
        // this iteration, so the value is bound TRANSIENT.
        const QByteArray value = values[i].toUtf8();
        sqlite3_bind_text(st, i + 1, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    }
    long long sum = 0;
    int count = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        // Summing the first column forces each row to be read, and gives a figure both sides can
        // be checked by.
        sum += sqlite3_column_int64(st, 0);
        ++count;
    }
    // The row count is stored even when stepping stopped early, before fail is called.
    if (rows)
        *rows = count;
    if (rc != SQLITE_DONE)
        fail("step", sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return sum;
}

LikeComparison compareWithPlainLike(RecordTableModel& model, DataSource& source, sqlite3* plain,
                                    const RecordQuery& query)
{
    // Without a separate reference, SQLite runs the same query's keys statement.
    return compareWithPlainLike(model, source, plain, query, query);
}

LikeComparison compareWithPlainLike(RecordTableModel& model, DataSource& source, sqlite3* plain,
                                    const RecordQuery& query, const RecordQuery& reference)
{
    // The keys statement is built once; plainKeys prepares it again on every timed run.
    const std::string keysSql = reference.keysText().toStdString();
    LikeComparison result;
    result.times = runPaired(
        [&] {
            requery(model, source, query);
            readFirstScreen(model);
            // found holds the row count from the last timed run.
            result.found = model.rowCount();
        },
        // SQLite's own LIKE folds ASCII letters only, so its count can be lower.
        [&] { plainKeys(plain, keysSql, reference.values, &result.plainFound); });
    return result;
}

namespace {

// The vector is taken by value, so sorting leaves the caller's order alone. With an even count the
// two middle values are averaged: {1, 3, 2, 4} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// prepare runs before the clock starts, so its time is never counted.
double timed(const std::function<void()>& run, const std::function<void()>& prepare)
{
    if (prepare)
        prepare();
    const auto start = Clock::now();
    run();
    return seconds(start);
}

// One field of the results file: tabs and line breaks would split the row.
std::string field(std::string text)
{
    // Only tabs and line feeds become spaces; the text is otherwise kept as given.
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n'; }, ' ');
    return text;
}

}  // namespace

PairedResult runPaired(const std::function<void()>& ledgora, const std::function<void()>& reference, int pairs,
                       const std::function<void()>& prepare)
{
    // The warm-up runs are timed but their results are thrown away.
    timed(ledgora, prepare);
    timed(reference, prepare);
    std::vector<double> a, b;
    // A pair count below 1 still gives one pair, so neither vector is empty.
    for (int i = 0; i < std::max(pairs, 1); ++i) {
        a.push_back(timed(ledgora, prepare));
        b.push_back(timed(reference, prepare));
    }
    return pairedResult(a, b);
}

PairedResult pairedResult(const std::vector<double>& ledgora, const std::vector<double>& reference)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ledgora.size(); ++i)
        ratios.push_back(ledgora[i] / reference[i]);
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    // ratio is the median of the per-pair ratios, not the ratio of the two medians. Ratios 1.1,
    // 1.3 and 1.2 give 1.2.
    return {median(ledgora), median(reference), median(ratios), *low, *high};
}

std::string format(const char* pattern, double value)
{
    char buffer[64];
    // snprintf cuts the text at 63 characters.
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

std::string secondsText(double s)
{
    // For example, 1.244 gives "1.24 s", 0.2431 gives "243.1 ms" and 0.000125 gives "0.125 ms".
    if (s >= 1)
        return format("%.2f s", s);
    return format(s >= 0.001 ? "%.1f ms" : "%.3f ms", s * 1000);
}

std::string ratioText(const PairedResult& r)
{
    // For example "1.12x (1.05..1.20)": the median, then the lowest and highest pair.
    return format("%.2fx", r.ratio) + format(" (%.2f", r.ratioLow) + format("..%.2f)", r.ratioHigh);
}

void reportRow(const std::string& name, const std::string& ledgora, const std::string& reference,
               const std::string& ratio, const std::string& target, bool held)
{
    // Six tab-separated fields per line; the last is "yes" or "NO".
    const std::string row = field(name) + '\t' + field(ledgora) + '\t' + field(reference) + '\t' + field(ratio) +
                            '\t' + field(target) + '\t' + (held ? "yes" : "NO") + '\n';
    std::printf("  row: %s", row.c_str());
    std::fflush(stdout);
    // The file is opened in append mode for each row, so rows from every benchmark program build
    // up in one file.
    FILE* file = std::fopen(LEDGORA_BENCH_RESULTS, "a");
    if (!file || std::fputs(row.c_str(), file) < 0 || std::fclose(file) != 0)
        fail("results file", LEDGORA_BENCH_RESULTS);
}

bool reportPaired(const std::string& name, const PairedResult& r, double maxRatio)
{
    // A ratio equal to maxRatio still counts as held.
    const bool held = r.ratio <= maxRatio;
    reportRow(name, secondsText(r.ledgora), secondsText(r.reference), ratioText(r), format("<= %.2fx", maxRatio),
              held);
    return held;
}

}  // namespace ldg::bench

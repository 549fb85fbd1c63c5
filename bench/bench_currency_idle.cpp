// Currency display benchmark: the CPU time the program uses while it sits idle
// with both currency slots of the shown account converting the current record,
// measured with the process's own CPU clock over 10 s of its event loop.
//
//   bench_currency_idle [SECONDS]     10 by default
//
// It runs headless (QT_QPA_PLATFORM=offscreen) unless a platform is set.

#include "BenchSupport.h"
#include "app/Form1.h"
#include "app/StatusBar.h"
#include "platform/AppPaths.h"
#include "platform/Database.h"
#include "platform/IniStore.h"
#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr double kCpuTarget = 1.0;  // percent of one core
constexpr int kRecords = 1000;

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double wallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "bench_currency_idle: %s\n", what);
    std::exit(2);
}

// Both slots of account 1 on: column 3 times 2, and column 3 divided by 0,5.
void writeSettings()
{
    const std::vector<ldg::IniEntry> entries = {
        {"Currency1", "Value1", "3"}, {"Currency1", "Value2", "USD"}, {"Currency1", "Value3", "2"},
        {"Currency1", "Value4", "0"}, {"Currency1", "Value5", "3"},   {"Currency1", "Value6", "EUR"},
        {"Currency1", "Value7", "0,5"}, {"Currency1", "Value8", "1"},
    };
    if (!ldg::WriteIni(entries))
        fail("cannot write the settings file");
}

void fillStock()
{
    ldg::Database database(ldg::databaseFilePath());
    if (!database.open().isEmpty())
        fail("cannot create the database");
    ldg::Statement begin(database.handle(), QStringLiteral("BEGIN"));
    begin.step();
    for (int i = 0; i < kRecords; ++i) {
        ldg::Statement insert(database.handle(), QStringLiteral("INSERT INTO table1 (a1, a3) VALUES (?, ?)"));
        insert.bind(1, QStringLiteral("Item %1").arg(i));
        insert.bind(2, QString::number(1000 + i));
        if (insert.step() != SQLITE_DONE)
            fail("cannot add a record");
    }
    ldg::Statement commit(database.handle(), QStringLiteral("COMMIT"));
    commit.step();
}

// The program's event loop for `seconds`; the window stays open (quitting the
// application would ask the quit question).
void runEventLoop(double seconds)
{
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const double measured = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (!(measured > 0))
        fail("the time must be a positive number of seconds");

    QTemporaryDir home;
    if (!home.isValid())
        fail("cannot make a temporary folder");
    for (const char* folder : {"config", "data", "runtime"})
        QDir(home.path()).mkpath(QLatin1String(folder));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toUtf8());

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledgora"));
    // A message box would wait for a user who is not there: report it and stop.
    ldg::setMessageResponder([](const ldg::ShownMessage& message) -> bool {
        std::fprintf(stderr, "message: %s\n", qPrintable(message.text));
        fail("the program showed a message");
    });
    writeSettings();
    fillStock();

    ldg::Form1 form;
    form.show();
    if (!form.Timer2->isActive())
        fail("the currency timer did not start");
    long ticks = 0;
    QObject::connect(form.Timer2, &ldg::CurrencyTimer::timeout, [&ticks] { ++ticks; });

    // One second to settle (first paints, the grid's first screen), then the measured idle time.
    runEventLoop(1.0);
    ticks = 0;
    const double cpu0 = cpuSeconds(), wall0 = wallSeconds();
    runEventLoop(measured);
    const double cpu = cpuSeconds() - cpu0, wall = wallSeconds() - wall0;

    const double percent = 100.0 * cpu / wall;
    std::printf("Currency display, idle with both slots on (%d records, first current):\n", kRecords);
    std::printf("  panels: \"%s\" | \"%s\"\n",
                qPrintable(form.sb1->panelText(ldg::StatusBar::FirstCurrencyPanel)),
                qPrintable(form.sb1->panelText(ldg::StatusBar::SecondCurrencyPanel)));
    std::printf("  %.1f s: %ld ticks (%.1f per second), %.1f ms of CPU, %.3f%% of one core (target < %.1f%%)\n",
                wall, ticks, ticks / wall, cpu * 1000, percent, kCpuTarget);
    ldg::bench::reportRow("idle CPU, both currency slots on (" + QGuiApplication::platformName().toStdString() + ")",
                          ldg::bench::format("%.2f %%", percent), "-", "-",
                          ldg::bench::format("< %.1f %%", kCpuTarget), percent < kCpuTarget);
    return 0;
}

// Currency display benchmark: the CPU time the program uses while it sits idle with
// both currency slots of the shown account converting the current record, as the
// process's CPU time (getrusage, every thread) over a fixed idle period of its
// event loop, divided by that period.
//
//   bench_currency_idle [SECONDS]     each of three idle periods; 5 by default
//
// Two rows, both in the C locale (the time panel shows seconds): the window
// headless (offscreen), and the window shown on a real X display: the one in
// DISPLAY, else a private Xvfb with openbox that the benchmark starts and stops
// itself. With neither, the X row is left out with a note.
// Each row runs in a child process of its own, since a process has one platform.

#include "BenchSupport.h"
#include "window/Form1.h"
#include "window/StatusBar.h"
#include "currency/CurrencyTimer.h"
#include "settings/AppPaths.h"
#include "database/Database.h"
#include "settings/IniStore.h"
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

namespace {

constexpr double kCpuTarget = 1.0;  // percent of one core
constexpr int kRecords = 1000;
constexpr int kPeriods = 3;
const char* const kChildOption = "--child";

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "bench_currency_idle: %s\n", what);
    std::exit(2);
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double wallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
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

// The child: the main window shown on this process's platform, idle for kPeriods
// periods of `seconds`; reports the median share of one core as `rowName`.
int measureIdle(int argc, char** argv, double seconds, const std::string& rowName)
{
    QTemporaryDir home;
    ldg::bench::useTemporaryHome(home);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledgora"));
    // The C locale's time panel shows seconds, so the clock changes a panel at every
    // second: the busiest idle display. A locale whose panel shows minutes only does
    // less of the same work.
    QLocale::setDefault(QLocale::c());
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
    std::vector<double> percents;
    for (int period = 0; period < kPeriods; ++period) {
        const double cpu0 = cpuSeconds(), wall0 = wallSeconds();
        runEventLoop(seconds);
        percents.push_back(100.0 * (cpuSeconds() - cpu0) / (wallSeconds() - wall0));
    }
    std::sort(percents.begin(), percents.end());
    const double median = percents[percents.size() / 2];
    std::printf("Currency display idle, %s, both slots on (%d records, first current), clock \"%s\":\n",
                qPrintable(QGuiApplication::platformName()), kRecords,
                qPrintable(form.sb1->panelText(ldg::StatusBar::TimePanel)));
    std::printf("  panels: \"%s\" | \"%s\"\n", qPrintable(form.sb1->panelText(ldg::StatusBar::FirstCurrencyPanel)),
                qPrintable(form.sb1->panelText(ldg::StatusBar::SecondCurrencyPanel)));
    std::printf("  %d periods of %.1f s: %.3f%% .. %.3f%% of one core; %ld display ticks in all\n", kPeriods, seconds,
                percents.front(), percents.back(), ticks);
    ldg::bench::reportRow(rowName, ldg::bench::format("%.2f %%", median) + ldg::bench::format(" (%.2f..", percents.front()) +
                              ldg::bench::format("%.2f)", percents.back()),
                          "-", "-", ldg::bench::format("<= %.0f %%", kCpuTarget), median <= kCpuTarget);
    return 0;
}

// Runs this program again as a child on `platform`, with `display` when given.
void runChild(const char* self, double seconds, const QString& platform, const QString& display,
              const QString& rowName)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QString::fromLocal8Bit(self),
                {QLatin1String(kChildOption), QString::number(seconds), rowName});
    if (!child.waitForStarted() || !child.waitForFinished(int(seconds * kPeriods * 1000) + 120000) ||
        child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        fail("a measuring run failed");
}

// A private X display: Xvfb on the first free display number, with openbox as its
// window manager. Both stop when it goes.
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (xvfb.isEmpty() || openbox.isEmpty())
            return;
        server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        while (server_.waitForReadyRead(10000) && !server_.canReadLine()) {
        }
        const QByteArray number = server_.readLine().trimmed();
        if (number.isEmpty())
            return;
        name_ = QLatin1Char(':') + QString::fromLatin1(number);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), name_);
        manager_.setProcessEnvironment(environment);
        manager_.setStandardOutputFile(QProcess::nullDevice());
        manager_.setStandardErrorFile(QProcess::nullDevice());
        manager_.start(openbox, {});
        manager_.waitForStarted();
    }
    ~PrivateDisplay()
    {
        for (QProcess* process : {&manager_, &server_}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }
    QString name() const { return name_; }

private:
    QProcess server_, manager_;
    QString name_;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == kChildOption)
        return measureIdle(1, argv, std::atof(argv[2]), argv[3]);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    if (!(seconds > 0))
        fail("the time must be a positive number of seconds");

    QCoreApplication app(argc, argv);
    runChild(argv[0], seconds, QStringLiteral("offscreen"), {}, QStringLiteral("idle CPU, both currency slots on, headless"));
    const QString shownDisplay = qEnvironmentVariable("DISPLAY");
    std::optional<PrivateDisplay> privateDisplay;
    if (shownDisplay.isEmpty())
        privateDisplay.emplace();
    const QString display = privateDisplay ? privateDisplay->name() : shownDisplay;
    if (display.isEmpty()) {
        std::printf("Currency display idle on X: no X display (DISPLAY is not set and Xvfb or openbox is missing): "
                    "that row is left out.\n");
        return 0;
    }
    runChild(argv[0], seconds, QStringLiteral("xcb"), display,
             QStringLiteral("idle CPU, both currency slots on, X display ") +
                 (privateDisplay ? QStringLiteral("(Xvfb + openbox)") : display));
    return 0;
}

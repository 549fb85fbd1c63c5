// Settings file benchmark: a large LDG.ini, a file of 422,000 small sections
// against one of the same size holding one long value, each run a process of
// its own. Two cases:
//  - start-up: from starting the program to the main window shown with its first
//    screen painted, and the process gone. It reads a few dozen keys either way.
//  - one save of a few keys (one replaced, one added to its section, one in a new
//    section), timed from the call to its return: it copies the file's bytes
//    either way.
// Both should cost about the bytes of the file: the rows are the ratios of time
// and of peak resident size (each child's own VmHWM).
//
//   bench_settings_file
//
// It runs headless (QT_QPA_PLATFORM=offscreen) unless a platform is set.

#include "BenchSupport.h"
#include "window/Form1.h"
#include "settings/AppPaths.h"
#include "settings/IniStore.h"
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace ldg::bench;

constexpr int kSections = 422000;
constexpr double kTarget = 1.5;
const char* const kStartOption = "--start";
const char* const kSaveOption = "--save";
// Read by the start-up from the end of either file: the window shows it.
const QByteArray kAccountName = "Archive Stock";

// `kSections` sections of one short value each, or (when not `sectioned`) one
// section whose one value takes the same number of bytes; made once.
const QByteArray& settingsText(bool sectioned)
{
    static const std::array<QByteArray, 2> texts = [] {
        QByteArray text;
        for (int i = 0; i < kSections; ++i)
            text += QByteArray("[Archive") + QByteArray::number(i).rightJustified(6, '0') +
                    "]\nNote=Shelf 12, box 4, May 2019\n";
        const QByteArray account = "[Account1]\nCaption=" + kAccountName + "\n";
        return std::array<QByteArray, 2>{"[Archive]\nNote=" + QByteArray(text.size() - 16, 'x') + "\n" + account,
                                         text + account};
    }();
    return texts[sectioned ? 1 : 0];
}

// LDG.ini in `home`, as settingsText gives it; its size.
qsizetype writeSettingsFile(const QTemporaryDir& home, bool sectioned)
{
    const QByteArray& text = settingsText(sectioned);
    const QString path = QDir(home.filePath(QStringLiteral("config/Ledgora"))).filePath(QStringLiteral("LDG.ini"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        fail("settings", path.toStdString());
    return text.size();
}

// This process's peak resident size. The kernel's own count (getrusage, wait4)
// starts from the spawning process's when the child is made by vfork, as
// posix_spawn does; the peak of the program's own memory is VmHWM.
long peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        fail("peak memory", "cannot read /proc/self/status");
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    fail("peak memory", "no VmHWM");
}

// The child: one start-up of the main window; prints its peak size.
int startOnce(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledgora"));
    ldg::setMessageResponder([](const ldg::ShownMessage& message) -> bool {
        fail("the program showed a message", message.text.toStdString());
    });
    ldg::Form1 form;
    form.show();
    (void)form.grab();  // paints every control, the grid's first screen included
    if (form.SSTab1->tabText(0) != QString::fromUtf8(kAccountName))
        fail("settings not read", form.SSTab1->tabText(0).toStdString());
    form.closeByProgram();
    std::printf("%ld\n", peakKilobytes());
    return 0;
}

// The child: one save; prints its peak size, then the seconds the save took.
int saveOnce()
{
    const std::vector<ldg::IniEntry> entries = {{"Account1", "Caption", QString::fromUtf8(kAccountName)},
                                                {"Account1", "Saved", "yes"},
                                                {"Bench Save", "Value", "1"}};
    const auto start = Clock::now();
    if (!ldg::WriteIni(entries))
        fail("save", "the save failed");
    const double took = seconds(start);
    const long peak = peakKilobytes();  // before the check below reads the file
    if (ldg::ReadIni("Bench Save", "Value", "") != "1" || ldg::ReadIni("Account1", "Saved", "") != "yes")
        fail("save", "the saved keys do not read back");
    std::printf("%ld %.9f\n", peak, took);
    return 0;
}

// Runs the child that `option` names in the current home, to its end; the
// numbers it printed.
std::vector<double> runChild(const char* self, const char* option)
{
    int out[2];
    if (pipe(out) != 0)
        fail("pipe", std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>(option), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0)
        fail("spawn", self);
    std::string reported;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        reported.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(option, "the child failed: " + std::to_string(status));
    std::vector<double> numbers;
    std::istringstream in(reported);
    for (double number = 0; in >> number;)
        numbers.push_back(number);
    if (numbers.empty())
        fail(option, "the child printed no figures");
    return numbers;
}

std::string megabytes(double kilobytes)
{
    return format("%.1f MB", kilobytes / 1024);
}

// Measures taken in pairs as runPaired takes its times, less the warm-up of each side.
PairedResult withoutWarmUp(const std::vector<double>& sectioned, const std::vector<double>& oneValue)
{
    return pairedResult({sectioned.begin() + 1, sectioned.end()}, {oneValue.begin() + 1, oneValue.end()});
}

void reportPeak(const std::string& name, const PairedResult& sizes)
{
    reportRow(name + ": peak memory", megabytes(sizes.ledgora), megabytes(sizes.reference), ratioText(sizes),
              format("<= %.2fx", kTarget), sizes.ratio <= kTarget);
}

struct Homes {
    QTemporaryDir sectioned, oneValue;
};

void compareStartUps(Homes& homes, const std::string& self)
{
    std::vector<double> sectionedSizes, oneValueSizes;  // kilobytes
    const PairedResult times = runPaired(
        [&] {
            useTemporaryHome(homes.sectioned);
            sectionedSizes.push_back(runChild(self.c_str(), kStartOption).at(0));
        },
        [&] {
            useTemporaryHome(homes.oneValue);
            oneValueSizes.push_back(runChild(self.c_str(), kStartOption).at(0));
        });
    const std::string name = "start-up, 19 MB LDG.ini of 422,000 sections vs of one value";
    reportPaired(name + ": time", times, kTarget);
    reportPeak(name, withoutWarmUp(sectionedSizes, oneValueSizes));
}

// Each save finds its file as it was made, so that every one adds what it adds.
void compareSaves(Homes& homes, const std::string& self)
{
    std::vector<double> sizes[2], times[2];  // [1]: the sectioned file
    const auto saveIn = [&](const QTemporaryDir& home, bool sectioned) {
        useTemporaryHome(home);
        writeSettingsFile(home, sectioned);
        const std::vector<double> reported = runChild(self.c_str(), kSaveOption);
        if (reported.size() != 2)
            fail(kSaveOption, "the child printed no time");
        sizes[sectioned].push_back(reported[0]);
        times[sectioned].push_back(reported[1]);
    };
    // More pairs than most rows: syncing the file to disk varies from one save to the next.
    runPaired([&] { saveIn(homes.sectioned, true); }, [&] { saveIn(homes.oneValue, false); }, 9);
    const std::string name = "one save, 19 MB LDG.ini of 422,000 sections vs of one value";
    reportPaired(name + ": time", withoutWarmUp(times[1], times[0]), kTarget);
    reportPeak(name, withoutWarmUp(sizes[1], sizes[0]));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 2 && std::string(argv[1]) == kStartOption)
        return startOnce(argc, argv);
    if (argc == 2 && std::string(argv[1]) == kSaveOption)
        return saveOnce();

    Homes homes;
    const qsizetype size = writeSettingsFile(homes.sectioned, true);
    writeSettingsFile(homes.oneValue, false);
    std::printf("A settings file of %.1f MB: %d sections against one value\n", double(size) / (1024 * 1024),
                kSections);
    const std::string self = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString();
    compareStartUps(homes, self);
    compareSaves(homes, self);
    return 0;
}

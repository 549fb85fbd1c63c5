// Settings file benchmark: start-up with a large LDG.ini, each start a process
// of its own (from starting it to the main window shown with its first screen
// painted, and the process gone), a file of 422,000 small sections against one
// of the same size holding one long value. The program reads a few dozen keys
// either way, so both should cost about the bytes they read: the rows are the
// ratios of time and of peak resident size (each child's own VmHWM).
//
//   bench_settings_startup
//
// It runs headless (QT_QPA_PLATFORM=offscreen) unless a platform is set.

#include "BenchSupport.h"
#include "window/Form1.h"
#include "settings/AppPaths.h"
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
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace ldg::bench;

constexpr int kSections = 422000;
constexpr double kTarget = 1.5;
const char* const kChildOption = "--start";
// Read by the start-up from the end of either file: the window shows it.
const QByteArray kAccountName = "Archive Stock";

// LDG.ini in `home`: `kSections` sections of one short value each, or (when not
// `sectioned`) one section whose one value takes the same number of bytes.
qsizetype writeSettingsFile(const QTemporaryDir& home, bool sectioned)
{
    const QByteArray account = "[Account1]\nCaption=" + kAccountName + "\n";
    QByteArray text;
    for (int i = 0; i < kSections; ++i)
        text += QByteArray("[Archive") + QByteArray::number(i).rightJustified(6, '0') +
                "]\nNote=Shelf 12, box 4, May 2019\n";
    if (!sectioned)
        text = "[Archive]\nNote=" + QByteArray(text.size() - 16, 'x') + "\n";
    text += account;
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

// Runs one start-up in a child process in the current home, to its end; the
// peak resident size it reported, in kilobytes.
long startChild(const char* self)
{
    int out[2];
    if (pipe(out) != 0)
        fail("pipe", std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>(kChildOption), nullptr};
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
        fail("a start-up failed", std::to_string(status));
    return std::atol(reported.c_str());
}

std::string megabytes(double kilobytes)
{
    return format("%.1f MB", kilobytes / 1024);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 2 && std::string(argv[1]) == kChildOption)
        return startOnce(argc, argv);

    QTemporaryDir sectionedHome, oneValueHome;
    const qsizetype size = writeSettingsFile(sectionedHome, true);
    writeSettingsFile(oneValueHome, false);
    std::printf("Start-up with a settings file of %.1f MB: %d sections against one value\n",
                double(size) / (1024 * 1024), kSections);

    std::vector<double> sectionedSizes, oneValueSizes;  // kilobytes
    const std::string self = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath().toStdString();
    const PairedResult times = runPaired(
        [&] {
            useTemporaryHome(sectionedHome);
            sectionedSizes.push_back(startChild(self.c_str()));
        },
        [&] {
            useTemporaryHome(oneValueHome);
            oneValueSizes.push_back(startChild(self.c_str()));
        });
    const std::string name = "start-up, 19 MB LDG.ini of 422,000 sections vs of one value";
    reportPaired(name + ": time", times, kTarget);
    // As runPaired's times, without the warm-up of each side.
    const PairedResult sizes = pairedResult({sectionedSizes.begin() + 1, sectionedSizes.end()},
                                            {oneValueSizes.begin() + 1, oneValueSizes.end()});
    reportRow(name + ": peak memory", megabytes(sizes.ledgora), megabytes(sizes.reference), ratioText(sizes),
              format("<= %.2fx", kTarget), sizes.ratio <= kTarget);
    return 0;
}

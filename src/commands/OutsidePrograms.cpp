/*
 * Starts a desktop editor or calculator found on the PATH for the two program names the commands
 * ask for, and opens the home page with the desktop's handler.
 */
#include "commands/OutsidePrograms.h"

#include "window/Form1.h"
#include "widgets/MessageBoxes.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace ldg {

QStringList outsideProgramCandidates(const QString& fileName)
{
    // Candidates are tried in list order; any other name gives an empty list, so
    // StartOutsideProgram shows its failure message at once.
    if (fileName == QLatin1String("notepad.exe"))
        return {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kwrite"),
                QStringLiteral("kate"), QStringLiteral("mousepad"), QStringLiteral("pluma"),
                QStringLiteral("xed"), QStringLiteral("featherpad")};
    if (fileName == QLatin1String("calc.exe"))
        return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
                QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
    return {};
}

void StartOutsideProgram(Form1& form, const QString& fileName, const QString& failureMessage)
{
    for (const QString& name : outsideProgramCandidates(fileName)) {
        // A name missing from the PATH, or one that fails to start, moves on to the next
        // candidate.
        const QString path = QStandardPaths::findExecutable(name);
        // The path and an empty argument list go to the program as they are.
        if (!path.isEmpty() && QProcess::startDetached(path, {}))
            return;
    }
    WarningBox(&form, failureMessage);
}

void OpenHomePage(Form1& form)
{
    QDesktopServices::openUrl(QUrl(kHomePageAddress));
    // Keeps the window's other state flags, clears the active flag and adds the minimised one.
    form.setWindowState((form.windowState() & ~Qt::WindowActive) | Qt::WindowMinimized);
}

}  // namespace ldg

#pragma once
#include <QString>
#include <QStringList>

namespace ldg {

class Form1;

// The address " About Programmer " opens.
inline const QString kHomePageAddress = QStringLiteral("https://ledgora.example/");

// The programs that stand for a program of the old platform ("notepad.exe",
// "calc.exe"), in the order they are looked for on the PATH; none for other names.
QStringList outsideProgramCandidates(const QString& fileName);

// Starts the first candidate of `fileName` found on the PATH, detached and with no
// shell; shows `failureMessage` when none can be started.
void StartOutsideProgram(Form1& form, const QString& fileName, const QString& failureMessage);

// Opens the home page with the desktop's handler, then minimises the main window.
void OpenHomePage(Form1& form);

}  // namespace ldg

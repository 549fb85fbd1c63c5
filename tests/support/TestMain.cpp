// Test entry: a headless application, so widget tests can build real windows.
#include "export/ExcelExport.h"
#include "support/MessageRecorder.h"
#include "widgets/AccessibleInterfaces.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Headless, but for the tests of the window under a window manager, which
    // their wrapper starts on an X display.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("xcb"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ledgora"));
    // As the main window does, before a test builds a control of its own.
    ldg::installAccessibleInterfaces();
    // No test launches a spreadsheet program; tests that look at the opening install their own.
    ldg::setWorkbookOpener([](const QString&) { return true; });
    ::testing::InitGoogleTest(&argc, argv);
    ldg::test::failOnUnexpectedMessages();
    return RUN_ALL_TESTS();
}

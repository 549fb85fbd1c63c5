// Status messages and their expiry, the resolution panel, and the quit question.
#include "app/Form1.h"
#include "app/StatusBar.h"
#include "platform/DataGrid.h"
#include "platform/Twips.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ldg;

namespace {
const QString kBanner = " Ledgora 2.0 - Powered By Microsoft";
}

TEST(StatusMessages, AMessageShowsUnchangedAndTheBannerReturnsWhenTheTimerRunsOut)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), kBanner);
    EXPECT_FALSE(form.Timer1->isActive());

    form.ShowStatusMessage(" Record Sorting Settings Saved !");
    EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), " Record Sorting Settings Saved !");
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_TRUE(form.Timer1->isSingleShot());
    EXPECT_EQ(form.Timer1->interval(), 2000);

    // A second message restarts the count from zero: once part of the count has
    // run, the second message gets the whole of it again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.Timer1->remainingTime() <= 1000; }, 5000));
    ASSERT_LE(form.Timer1->remainingTime(), 1000);
    form.ShowStatusMessage(" Second");
    // Nearly the whole count again (a coarse timer may round by a few percent).
    EXPECT_GT(form.Timer1->remainingTime(), 1500);
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), " Second");

    form.Timer1_Timer();
    EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), kBanner);
    EXPECT_FALSE(form.Timer1->isActive());
}

TEST(StatusMessages, TheTimersRunOutIsWiredToTheBanner)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    form.ShowStatusMessage(" Message");
    // Run the event loop until the single shot fires, shortened so the test does not wait 2 s.
    form.Timer1->setInterval(0);
    form.Timer1->start();
    QTRY_COMPARE_WITH_TIMEOUT(form.Timer1->isActive(), false, 5000);
    EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), kBanner);
}

TEST(StatusBarPanels, ResolutionTexts)
{
    struct Case {
        bool maximized;
        int w, h;
        QString expected;
    } cases[] = {
        {false, 1920, 1080, "1920 X 1080"},
        {true, 1920, 1080, "Your Computer's Default Screen Resolution = 1920 X 1080"},
        {true, 1280, 1024, "Your Computer's Default Screen Resolution = 1280 X 1024"},
        {true, 1279, 1024, "Screen Resolution = 1279 X 1024"},
        {true, 1024, 768, "Screen Resolution = 1024 X 768"},
        {false, 1024, 768, "1024 X 768"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolutionPanelText(c.maximized, c.w, c.h), c.expected);

    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(form.sb1->panelText(StatusBar::ResolutionPanel), resolutionText(screen.width(), screen.height()));
}

TEST(Quit, TheUsersCloseAsksAndOnlyYesCloses)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    form.show();

    messages.answerNext(false);
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].kind, MessageKind::Question);
    EXPECT_EQ(messages.shown()[0].text, "Are You Sure You Want to Quit from Ledgora ? ");
    EXPECT_EQ(messages.shown()[0].title, "Ledgora By Arvel Velk");
    EXPECT_EQ(form.windowTitle(), "Ledgora By Arvel Velk");

    messages.answerNext(true);
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    // Yes ends the program: ending it does not ask a second time.
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.shown().size(), 2u);
}

TEST(Quit, AnUnloadByTheProgramAsksNothing)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    form.show();
    form.closeByProgram();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(messages.shown().empty());
}

TEST(Layout, TheGridsAndInnerStripsFollowTheWindowSize)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    form.show();
    auto twipsWide = [](const QWidget* w) { return pixelsToTwipsX(w->width()); };
    auto twipsHigh = [](const QWidget* w) { return pixelsToTwipsY(w->height()); };
    const double pixel = pixelsToTwipsX(1) + 1;  // rounding to whole pixels

    struct Case {
        double clientWidth, clientHeight;
    } cases[] = {{13185, 9255}, {18000, 12000}};
    for (const Case& c : cases) {
        form.resize(twipsToPixelsX(c.clientWidth), twipsToPixelsY(c.clientHeight));
        form.Form_Resize();
        const double W = c.clientWidth + 97, H = c.clientHeight + 405;  // outer size
        EXPECT_NEAR(twipsWide(form.SSTab1), W - 187, pixel);
        EXPECT_NEAR(twipsHigh(form.SSTab1), H - 1470, pixel);
        for (const DataGrid* grid : {form.DataGrid1, form.DataGrid2, form.DataGrid3}) {
            EXPECT_NEAR(twipsWide(grid), W - 442, pixel);
            EXPECT_NEAR(twipsHigh(grid), H - 3065, pixel);
        }
        for (const QWidget* strip : {form.SSTab2, form.SSTab3, form.SSTab4}) {
            EXPECT_NEAR(twipsWide(strip), W - 442, pixel);
            EXPECT_NEAR(twipsHigh(strip), 964, pixel);
            // The strip hangs below its grid, inside the page.
            EXPECT_GE(strip->y(), form.DataGrid1->geometry().bottom());
            EXPECT_LE(strip->geometry().bottom(), form.SSTab1->currentWidget()->height());
        }
        EXPECT_NEAR(twipsWide(form.DataGrid4), W - 442, pixel);
        EXPECT_NEAR(twipsHigh(form.DataGrid4), H - 5062, pixel);
    }
}

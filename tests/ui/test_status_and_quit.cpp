// Status messages and their expiry, the resolution and lock panels, the window's
// sizes and layout, and the quit question.
#include "window/Account.h"
#include "window/Form1.h"
#include "window/StatusBar.h"
#include "widgets/StatusPanel.h"
#include "currency/CurrencyDisplay.h"
#include "widgets/DataGrid.h"
#include "sorting/SortStatements.h"
#include "widgets/Twips.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ldg;

namespace {
// The text the message panel returns to when no status message is current.
const QString kBanner = " Ledgora 2.0 - Powered By Microsoft";
}

// ShowStatusMessage shows its text exactly, leading blank included, and starts Timer1 as a single
// shot of 2000 ms. When that shot fires, the banner returns and the timer is no longer active.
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
    // Restarting rather than leaving the running count is what gives the second message its full
    // 2000 ms.
    form.ShowStatusMessage(" Second");
    // Nearly the whole count again (a coarse timer may round by a few percent).
    EXPECT_GT(form.Timer1->remainingTime(), 1500);
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), " Second");

    // The slot is called directly here; the next test checks that the timer is really connected to
    // it.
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
    // start() restarts the timer with the new 0 ms interval, so it fires on the next pass of the
    // event loop.
    form.Timer1->start();
    // A single shot is inactive once it has fired, which is what this waits for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Timer1->isActive(); }, 5000));
    EXPECT_EQ(form.sb1->panelText(StatusBar::MessagePanel), kBanner);
}

// Not maximised gives the bare "W X H". Maximised adds one of two prefixes, chosen by width alone:
// 1280 and above take the longer one, 1279 already takes the shorter one. Height 1024 is the same
// on both sides of that boundary.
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
    // At load the panel shows the primary screen's size as resolutionText formats it.
    EXPECT_EQ(form.sb1->panelText(StatusBar::ResolutionPanel), resolutionText(screen.width(), screen.height()));
}

// Without a way to read the lock keys both panels stay empty. With one, a lock that is on shows
// normally and a lock that is off keeps its text but is greyed. An unreadable state clears both
// texts. Updates come either from a key press or from the window being activated again.
TEST(StatusBarPanels, CapsAndNumShowTheLockStatesAndFollowKeysAndFocus)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    form.show();
    QApplication::setActiveWindow(&form);
    // Headless the state cannot be read: the panels stay empty.
    EXPECT_EQ(form.sb1->panelText(StatusBar::CapsLockPanel), "");
    EXPECT_EQ(form.sb1->panelText(StatusBar::NumLockPanel), "");

    std::optional<KeyboardLocks> keyboard;
    // The reader captures `keyboard` by reference, so each case only sets that variable before its
    // trigger.
    form.sb1->setKeyboardLockReader([&keyboard] { return keyboard; });
    QWidget elsewhere;  // another window, to take the focus away
    elsewhere.show();
    QLineEdit* box = form.account(1).search.box;
    enum Trigger { Key, Focus };
    const struct {
        std::optional<KeyboardLocks> state;
        Trigger trigger;
        QString caps, num;
        bool capsGreyed, numGreyed;
    } cases[] = {
        {KeyboardLocks{true, false}, Key, "CAPS", "NUM", false, true},
        {KeyboardLocks{false, true}, Focus, "CAPS", "NUM", true, false},
        {KeyboardLocks{true, true}, Key, "CAPS", "NUM", false, false},
        {std::nullopt, Focus, "", "", false, false},
        {KeyboardLocks{false, false}, Focus, "CAPS", "NUM", true, true},
    };
    for (const auto& c : cases) {
        keyboard = c.state;
        if (c.trigger == Key) {
            QTest::keyClick(box, Qt::Key_CapsLock);
        } else {
            // Activating the other window and then the form again makes the form read the locks
            // afresh.
            QApplication::setActiveWindow(&elsewhere);
            QApplication::setActiveWindow(&form);
        }
        const QString what = c.caps + "/" + c.num + (c.trigger == Key ? " key" : " focus");
        EXPECT_EQ(form.sb1->panelText(StatusBar::CapsLockPanel), c.caps) << qPrintable(what);
        EXPECT_EQ(form.sb1->panelText(StatusBar::NumLockPanel), c.num) << qPrintable(what);
        EXPECT_EQ(form.sb1->panelGreyed(StatusBar::CapsLockPanel), c.capsGreyed) << qPrintable(what);
        EXPECT_EQ(form.sb1->panelGreyed(StatusBar::NumLockPanel), c.numGreyed) << qPrintable(what);
    }

    // Greyed looks different from drawn normally.
    keyboard = KeyboardLocks{true, true};
    form.sb1->showKeyboardLocks();
    StatusPanel* caps = nullptr;
    // The CAPS panel is found by its text, as the bar hands out panels by number only as const.
    for (StatusPanel* panel : form.sb1->findChildren<StatusPanel*>())
        if (panel->text() == "CAPS")
            caps = panel;
    ASSERT_NE(caps, nullptr);
    const QImage on = caps->grab().toImage();
    keyboard = KeyboardLocks{false, true};
    form.sb1->showKeyboardLocks();
    // A greyed CAPS must draw differently from a normal one, not only report greyed.
    EXPECT_NE(caps->grab().toImage(), on);
}

// Counts paints of each panel and layout requests of the bar.
class StatusBarRepaints : public QObject {
public:
    // Panels are numbered from MessagePanel to TimePanel starting at 1, so panel n sits at index n
    // - 1. installEventFilter needs a non-const object, hence the const_cast.
    explicit StatusBarRepaints(StatusBar* bar)
    {
        for (int panel = StatusBar::MessagePanel; panel <= StatusBar::TimePanel; ++panel)
            panels_.append(const_cast<StatusPanel*>(bar->panel(panel)));
        for (QObject* watched : panels_)
            watched->installEventFilter(this);
        // The bar and the row that holds the panels.
        layoutWatched_ = {bar, panels_.first()->parentWidget()};
        for (QObject* watched : layoutWatched_)
            watched->installEventFilter(this);
    }
    void reset()
    {
        paints_.clear();
        layoutRequests_ = 0;
    }
    // A panel not painted since the last reset has no entry, and value() then gives 0.
    int paints(int panel) const { return paints_.value(panels_.at(panel - 1)); }
    int layoutRequests() const { return layoutRequests_; }
    QList<QFrame*> panels() const { return panels_; }

protected:
    // Only counts: returning false lets every event go on to its widget unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints_[watched];
        // Layout requests count only on the bar and the panels' row, where a change of panel width
        // would show.
        if (event->type() == QEvent::LayoutRequest && layoutWatched_.contains(watched))
            ++layoutRequests_;
        return false;
    }

private:
    QList<QObject*> layoutWatched_;
    QList<QFrame*> panels_;
    QHash<QObject*, int> paints_;
    int layoutRequests_ = 0;
};

// A new time text of the same width must repaint only the time panel, with no layout request and
// no panel moving. A longer text must widen the panel to fit it.
TEST(StatusBarPanels, ANewTextRepaintsItsPanelAloneAndLaysOutTheBarOnlyForANewWidth)
{
    test::TestHome home;
    QMainWindow window;
    auto* bar = new StatusBar;
    window.setStatusBar(bar);
    window.resize(1000, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    StatusBarRepaints repaints(bar);
    ASSERT_EQ(repaints.panels().size(), 8);
    bar->setPanelText(StatusBar::TimePanel, "10:00:01");
    // Lets the first layout settle, so the later measurements start from a still bar.
    QCoreApplication::processEvents();

    // The clock's next second: the same characters, so the same width.
    const QList<QRect> before = [&] {
        QList<QRect> r;
        for (const QFrame* panel : repaints.panels())
            r.append(panel->geometry());
        return r;
    }();
    repaints.reset();
    bar->setPanelText(StatusBar::TimePanel, "10:00:10");
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->panelText(StatusBar::TimePanel), "10:00:10");
    EXPECT_GE(repaints.paints(StatusBar::TimePanel), 1);
    for (int panel = StatusBar::MessagePanel; panel < StatusBar::TimePanel; ++panel)
        EXPECT_EQ(repaints.paints(panel), 0) << "panel " << panel;
    EXPECT_EQ(repaints.layoutRequests(), 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(repaints.panels().at(i)->geometry(), before.at(i)) << "panel " << i + 1;

    // A text that needs more room widens its panel.
    const QString wide = "10:00:10 and a good deal more";
    bar->setPanelText(StatusBar::TimePanel, wide);
    QCoreApplication::processEvents();
    const QFrame* time = repaints.panels().at(StatusBar::TimePanel - 1);
    EXPECT_GT(time->width(), before.last().width());
    // The new width comes from measuring the text: the panel's contents hold the whole advance of
    // the long string.
    EXPECT_GE(time->contentsRect().width(), time->fontMetrics().horizontalAdvance(wide));
}

// answerNext(false) primes the recorder to answer the next question No. close() then returns false
// because the close was refused, and the window stays shown. The question's title is the window
// title.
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
    // Two questions in all, the No and the Yes: ending the program after Yes asks nothing further.
    EXPECT_EQ(messages.shown().size(), 2u);
}

// A close started by the program itself goes through without any question.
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

namespace {

// The layout rules for the window's size as it is now (outer size in twips).
void expectLaidOutForItsSize(const Form1& form, const char* state)
{
    // Sizes are compared in twips. W and H are the outer size, made from the form's size plus 97
    // and 405 twips. At the design size of 13185 × 9255 twips this gives W = 13282 and H = 9660.
    // SSTab1 should then be 13095 × 8190, the three grids and strips 12840 wide, the grids 6595
    // high, the strips 964 high, and DataGrid4 4598 high.
    auto twipsWide = [](const QWidget* w) { return pixelsToTwipsX(w->width()); };
    auto twipsHigh = [](const QWidget* w) { return pixelsToTwipsY(w->height()); };
    // One pixel in twips plus 1 allows for either edge rounding to a whole pixel.
    const double pixel = pixelsToTwipsX(1) + 1;  // rounding to whole pixels
    const double W = pixelsToTwipsX(form.width()) + 97, H = pixelsToTwipsY(form.height()) + 405;
    EXPECT_NEAR(twipsWide(form.SSTab1), W - 187, pixel) << state;
    EXPECT_NEAR(twipsHigh(form.SSTab1), H - 1470, pixel) << state;
    for (const DataGrid* grid : {form.DataGrid1, form.DataGrid2, form.DataGrid3}) {
        EXPECT_NEAR(twipsWide(grid), W - 442, pixel) << state;
        EXPECT_NEAR(twipsHigh(grid), H - 3065, pixel) << state;
    }
    for (const QWidget* strip : {form.SSTab2, form.SSTab3, form.SSTab4}) {
        EXPECT_NEAR(twipsWide(strip), W - 442, pixel) << state;
        // The strips' height is fixed at 964 twips, whatever the window's size.
        EXPECT_NEAR(twipsHigh(strip), 964, pixel) << state;
    }
    EXPECT_NEAR(twipsWide(form.DataGrid4), W - 442, pixel) << state;
    EXPECT_NEAR(twipsHigh(form.DataGrid4), H - 5062, pixel) << state;
}

}  // namespace

namespace {

// What the session manager sends when the desktop session ends (logging off,
// shutting down): the application's request to quit.
void endTheSession()
{
    // sendEvent delivers the Quit at once, so the checks after the call see its result without
    // running the event loop.
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
}

// A window that refuses to close, so a request to quit is called off.
class RefusingWindow : public QWidget {
protected:
    // Ignoring the close event keeps this window open, so a quit that needs every window closed is
    // called off.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

}  // namespace

TEST(Quit, TheSessionEndingClosesTheWindowWithoutTheQuestion)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    form.show();
    // Primed to No: had the question been asked, the form would have stayed shown.
    messages.answerNext(false);  // were it asked, No would keep the window open
    endTheSession();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(messages.shown().empty());
}

// A session end that another window calls off must not leave the form closing without its
// question. The close box must ask again.
TEST(Quit, AfterAQuitCalledOffTheCloseBoxAsksAgain)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    form.show();
    RefusingWindow other;
    other.show();
    endTheSession();
    // The refusing window is still shown, so the quit was called off, and the form asked nothing
    // while it closed.
    EXPECT_TRUE(other.isVisible());
    EXPECT_TRUE(messages.shown().empty());

    form.show();
    messages.answerNext(false);
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Are You Sure You Want to Quit from Ledgora ? ");
}

TEST(Layout, TheWindowTakesItsDesignSizeOrTheMaximisedSizeAndNothingBetween)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    form.show();
    const QSize design = Form1::designSize();
    // Sizes are waited for, because the window system applies a resize or state change later than
    // the call.
    auto becomes = [&form](const QSize& size) { return QTest::qWaitFor([&] { return form.size() == size; }, 5000); };
    auto resolutionPanel = [&form] { return form.sb1->panelText(StatusBar::ResolutionPanel); };
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QString bare = QStringLiteral("%1 X %2").arg(screen.width()).arg(screen.height());
    // The expected text uses the same 1280-pixel boundary as resolutionPanelText.
    const QString maximisedText = (screen.width() >= 1280 ? "Your Computer's Default Screen Resolution = "
                                                          : "Screen Resolution = ") + bare;

    ASSERT_TRUE(becomes(design));
    EXPECT_EQ(design, QSize(twipsToPixelsX(13185), twipsToPixelsY(9255)));
    EXPECT_EQ(resolutionPanel(), bare);
    expectLaidOutForItsSize(form, "design size");

    // Dragging the border in the normal state ends at the design size again.
    for (const QSize& dragged : {design + QSize(150, 80), design + QSize(0, 200)}) {
        form.resize(dragged);
        EXPECT_TRUE(becomes(design)) << dragged.width() << "x" << dragged.height();
    }
    expectLaidOutForItsSize(form, "after a drag");

    form.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isMaximized() && form.size() != design; }, 5000));
    EXPECT_EQ(resolutionPanel(), maximisedText);
    expectLaidOutForItsSize(form, "maximised");
    const QSize maximised = form.size();
    const QSize gridMaximised = form.DataGrid1->size();

    // Minimising changes no size and leaves the panel as it was.
    form.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(resolutionPanel(), maximisedText);
    EXPECT_EQ(form.DataGrid1->size(), gridMaximised);

    form.showNormal();
    ASSERT_TRUE(becomes(design));
    EXPECT_EQ(resolutionPanel(), bare);
    expectLaidOutForItsSize(form, "restored");

    form.showMaximized();
    // Maximising again must give the same size as the first time.
    ASSERT_TRUE(becomes(maximised));
    EXPECT_EQ(resolutionPanel(), maximisedText);
    expectLaidOutForItsSize(form, "maximised again");
}

// resize takes the client size in twips converted to pixels, and Form_Resize is called directly so
// the children are laid out for exactly that size. The rules then use the outer size, adding the
// same 97 and 405 twips as expectLaidOutForItsSize. At 18000 × 12000 the grids should be 17655 ×
// 9340 twips.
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

namespace {

// The room the panel draws its text in: inside the frame, less half an "x" on the
// aligned side.
int textRoom(const StatusPanel& panel)
{
    int room = panel.contentsRect().width();
    // Only left or right aligned text loses half an "x"; centred text has the whole contents
    // width. The division is integer, so an odd advance rounds down.
    if (panel.alignment() & (Qt::AlignLeft | Qt::AlignRight))
        room -= panel.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    return room;
}

// The panel shows its text whole: the text fits its room.
bool showsWhole(const StatusPanel& panel)
{
    // Whole means the text's advance in the panel's font is no wider than its room.
    return panel.fontMetrics().horizontalAdvance(panel.text()) <= textRoom(panel);
}

}  // namespace

// Fills every panel with the longest text the program puts there at once. With the window at its
// design size, each panel must show its text uncut for every long message.
TEST(StatusBarPanels, AtTheDesignSizeEachPanelShowsItsLongestTextWhole)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.size() == Form1::designSize(); }, 5000));
    StatusBar& bar = *form.sb1;
    // The C locale fixes the grouping and decimal marks, so the text does not depend on the
    // machine's locale.
    const QString conversion = *conversionText(QLocale::c(), "Dollar", "1234567.89", "1", CurrencyOperation::Multiply);
    ASSERT_EQ(conversion, "Dollar = 1,234,567.89");
    bar.setPanelText(StatusBar::FirstCurrencyPanel, conversion);
    bar.setPanelText(StatusBar::SecondCurrencyPanel, conversion);
    bar.setPanelText(StatusBar::CapsLockPanel, "CAPS");
    bar.setPanelText(StatusBar::NumLockPanel, "NUM");
    // The program's longest status texts, with a seven-digit count.
    const QString messageTexts[] = {sortedStatusText(SortType::Unsorted, 9999999),
                                    sortedStatusText(SortType::AToZ, 9999999),
                                    sortedStatusText(SortType::ZToA, 9999999),
                                    " Please Wait Connecting to Microsoft Excel ..."};
    for (const QString& text : messageTexts) {
        bar.setPanelText(StatusBar::MessagePanel, text);
        QCoreApplication::processEvents();
        for (int panel = StatusBar::MessagePanel; panel <= StatusBar::TimePanel; ++panel)
            EXPECT_TRUE(showsWhole(*bar.panel(panel)))
                << "panel " << panel << " \"" << bar.panelText(panel).toStdString() << "\" in "
                << bar.panel(panel)->contentsRect().width() << " px";
    }
    // The time panel keeps off the window's edge.
    const QRect time = bar.panel(StatusBar::TimePanel)->geometry();
    // The time panel's right edge must stay at least 2 pixels inside the bar's width.
    EXPECT_LT(time.right(), bar.width() - 2);
}

// At a wider window, the message panel's growth sets the scale, and every other panel except the
// resolution panel must grow by the same factor, within 2 pixels. The long maximised resolution
// text must still fit whole.
TEST(StatusBarPanels, AWiderWindowKeepsThePanelsInProportionAndTheMaximisedResolutionWhole)
{
    test::TestHome home;
    QMainWindow window;
    auto* bar = new StatusBar;
    window.setStatusBar(bar);
    window.resize(Form1::designSize());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The short normal-state text is set at the design size, so the widths measured there do not
    // yet include the long maximised text.
    bar->setPanelText(StatusBar::ResolutionPanel, resolutionPanelText(false, 1600, 1000));
    auto widths = [bar] {
        std::vector<int> w;
        for (int panel = StatusBar::MessagePanel; panel <= StatusBar::TimePanel; ++panel)
            w.push_back(bar->panel(panel)->width());
        return w;
    };
    QCoreApplication::processEvents();
    const std::vector<int> atDesign = widths();

    // Full screen at 1600 pixels, as a maximised window shows the resolution.
    window.resize(1600, 1000);
    bar->setPanelText(StatusBar::ResolutionPanel, resolutionPanelText(true, 1600, 1000));
    QCoreApplication::processEvents();
    const std::vector<int> wide = widths();
    EXPECT_TRUE(showsWhole(*bar->panel(StatusBar::ResolutionPanel)));
    // The long resolution text takes what it needs; the others share the rest in
    // the proportions they had.
    const double scale = double(wide[0]) / atDesign[0];
    EXPECT_GT(scale, 1.3);
    for (std::size_t i = 1; i < atDesign.size(); ++i) {
        // i is an index from 0 and panel numbers start at 1, so panel i + 1 is the one compared
        // against ResolutionPanel.
        if (i + 1 != StatusBar::ResolutionPanel) {
            EXPECT_NEAR(wide[i], atDesign[i] * scale, 2.0) << "panel " << i + 1;
        }
    }
}
namespace {

// What the panel draws for `text` in its place; it then shows its own text again.
QImage drawnAs(StatusPanel& panel, const QString& text)
{
    // The panel's own text is put back after the grab, so drawing a comparison leaves the panel as
    // it was.
    const QString own = panel.text();
    panel.setText(text);
    const QImage drawn = panel.grab().toImage();
    panel.setText(own);
    return drawn;
}

}  // namespace

// A text too long for its room must draw exactly like the panel showing the text elided on the
// right to that room. The full text then goes in the tooltip, and the tooltip stays empty when the
// text fits. The accessible name is the full text in every case. The last case makes the same
// panel wide enough to show its text whole again.
TEST(StatusBarPanels, ATextThatDoesNotFitShowsCutWithAnEllipsisAndIsWholeInTheTooltip)
{
    test::TestHome home;
    QMainWindow window;
    auto* bar = new StatusBar;
    window.setStatusBar(bar);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString longMessage = " A message far longer than the message panel can hold at any window size "
                                "the program takes, so that it is always cut at the panel's edge";
    struct Case {
        int panel;
        QString text;
        int windowWidth;
        bool cut;
    };
    const int design = Form1::designSize().width();
    const Case cases[] = {
        {StatusBar::FirstCurrencyPanel, "Turkish Lira TL = 1,234,567.89", design, true},
        {StatusBar::FirstCurrencyPanel, "Waiting New Settings ...", design, true},
        {StatusBar::MessagePanel, longMessage, design, true},
        {StatusBar::FirstCurrencyPanel, "Dollar = 2,96", design, false},
        // The same panel made wide enough again shows its text whole.
        {StatusBar::FirstCurrencyPanel, "Turkish Lira TL = 1,234,567.89", 1600, false},
    };
    for (const Case& c : cases) {
        window.resize(c.windowWidth, Form1::designSize().height());
        bar->setPanelText(c.panel, c.text);
        QCoreApplication::processEvents();
        // Grabbing a picture is no change to the panel.
        StatusPanel& panel = const_cast<StatusPanel&>(*bar->panel(c.panel));
        const QString what = QStringLiteral("panel %1 \"%2\" in %3 px").arg(c.panel).arg(c.text).arg(panel.width());
        // Stops the case if the font measures the text differently than the case expects, so a cut
        // is never compared against a text that fits.
        ASSERT_EQ(!showsWhole(panel), c.cut) << qPrintable(what);
        const QImage drawn = panel.grab().toImage();
        if (c.cut) {
            const QString elided = panel.fontMetrics().elidedText(c.text, Qt::ElideRight, textRoom(panel));
            // The elided text must really end in the ellipsis, so the picture comparison is
            // against a cut text and not against the whole one.
            ASSERT_TRUE(elided.endsWith(QChar(0x2026))) << qPrintable(elided);
            EXPECT_EQ(drawn, drawnAs(panel, elided)) << qPrintable(what);
            EXPECT_EQ(panel.toolTip(), c.text) << qPrintable(what);
        } else {
            EXPECT_TRUE(panel.toolTip().isEmpty()) << qPrintable(what);
        }
        // A screen reader gets the whole text either way.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(&panel)->text(QAccessible::Name),
                  c.text)
            << qPrintable(what);
    }
}

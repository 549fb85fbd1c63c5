// The main window's toolbar: its 24 buttons in order, their tooltips and images.
#include "window/Form1.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <QToolBar>

#include <map>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

// index -> tooltip; an empty text marks a separator.
const std::map<int, QString> kExpectedButtons = {
    {1, ""},
    {2, " Add New Record  F1 "},
    {3, " Update Record  F2 "},
    {4, " Delete Record  F3 "},
    {5, " Export to Excel  F4 "},
    {6, ""},
    {7, " First Record  F5 "},
    {8, " Back Record  F6 "},
    {9, " Next Record  F7 "},
    {10, " Last Record  F8 "},
    {11, ""},
    {12, " Insert a Value  Shift + F12 "},
    {13, " Remove a Value  Shift + F11 "},
    {14, " Insert Multiple Values  Control + F12 "},
    {15, " Remove Multiple Values  Control + F11 "},
    {16, ""},
    {17, " Sort All Records "},
    {18, ""},
    {19, " Compact and Repair Database "},
    {20, ""},
    {21, " Notepad of Windows "},
    {22, " Calculator of Windows "},
    {23, ""},
    {24, " About Programmer "},
};

// True when every pixel with any opacity has equal red, green and blue. Fully transparent pixels
// are skipped, so an empty or wholly transparent image also counts as grey.
bool allGrey(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 0 && (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)))
                return false;
        }
    return true;
}

// One visible pixel with unequal channels is enough here; colouredShare measures how much colour
// there is.
bool hasColour(const QImage& image)
{
    return !allGrey(image);
}

// The share of a picture's visible pixels that show a clear colour: a picture
// that is mostly grey reads as a disabled button.
double colouredShare(const QImage& image)
{
    // Pixels under half opacity are skipped. A pixel counts as coloured at HSV saturation of at
    // least 80 and value of at least 60 on the 0 to 255 scale, so pure red (255, 0, 0) counts but
    // dark red (40, 0, 0) does not. With no visible pixel the share is 0, avoiding a division by
    // zero.
    int visible = 0, coloured = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (p.alpha() < 128)
                continue;
            ++visible;
            if (p.hsvSaturation() >= 80 && p.value() >= 60)
                ++coloured;
        }
    return visible ? double(coloured) / visible : 0;
}

}  // namespace

// Button i is actions[i - 1], while toolbarButtons is indexed from 1 with slot 0 null, and each
// separator's slot is also null. Every real button starts enabled.
TEST(Toolbar, TwentyFourButtonsInOrderWithTheirTooltipsAllEnabledAtStart)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;

    const QList<QAction*> actions = form.Toolbar1->actions();
    ASSERT_EQ(actions.size(), 24);
    EXPECT_EQ(form.toolbarButtons[0], nullptr);
    for (const auto& [index, tooltip] : kExpectedButtons) {
        SCOPED_TRACE(index);
        QAction* action = actions[index - 1];
        if (tooltip.isEmpty()) {
            EXPECT_TRUE(action->isSeparator());
            EXPECT_EQ(form.toolbarButtons[std::size_t(index)], nullptr);
            continue;
        }
        EXPECT_EQ(form.toolbarButtons[std::size_t(index)], action);
        EXPECT_FALSE(action->isSeparator());
        EXPECT_EQ(action->toolTip(), tooltip);
        EXPECT_TRUE(action->isEnabled());
    }
}

// Both icon modes of each real button are drawn at 32 by 32 and scale 1; the normal picture needs
// some colour, the disabled one none.
TEST(Toolbar, EveryCommandHasAColourImageThatTurnsGreyWhenDisabled)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;

    EXPECT_EQ(form.Toolbar1->iconSize(), QSize(32, 32));
    for (const auto& [index, tooltip] : kExpectedButtons) {
        if (tooltip.isEmpty())
            continue;
        SCOPED_TRACE(index);
        const QIcon icon = form.toolbarButtons[std::size_t(index)]->icon();
        const QImage normal = icon.pixmap(QSize(32, 32), 1.0, QIcon::Normal).toImage();
        const QImage disabled = icon.pixmap(QSize(32, 32), 1.0, QIcon::Disabled).toImage();
        ASSERT_FALSE(normal.isNull());
        EXPECT_EQ(normal.size(), QSize(32, 32));
        EXPECT_TRUE(hasColour(normal));
        EXPECT_TRUE(allGrey(disabled));
    }
}

TEST(Toolbar, TheCompactionPictureIsInColourBesideTheGreyDisabledButtons)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    // Index 19 carries the compaction tooltip in the table above. Its normal picture needs at
    // least a quarter of its visible pixels clearly coloured, and its disabled picture none.
    const QIcon icon = form.toolbarButtons[19]->icon();
    EXPECT_GE(colouredShare(icon.pixmap(QSize(32, 32), 1.0, QIcon::Normal).toImage()), 0.25);
    EXPECT_EQ(colouredShare(icon.pixmap(QSize(32, 32), 1.0, QIcon::Disabled).toImage()), 0.0);
}

TEST(Toolbar, ARightClickOffersNoMenuAndTheToolbarStays)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QToolBar* toolbar = form.Toolbar1;
    // A toolbar that can be neither moved nor floated cannot be dragged off the window.
    EXPECT_FALSE(toolbar->isMovable());
    EXPECT_FALSE(toolbar->isFloatable());

    QWidget* button = toolbar->widgetForAction(form.toolbarButtons[19]);
    // Three points in window coordinates: the empty end of the toolbar, the centre of the
    // compaction button, and the toolbar's top-left corner.
    const QPoint places[] = {
        toolbar->mapTo(&form, QPoint(toolbar->width() - 4, toolbar->height() / 2)),  // beside the buttons
        button->mapTo(&form, button->rect().center()),                             // on a button
        toolbar->mapTo(&form, QPoint(2, 2)),                                       // on its handle's corner
    };
    for (const QPoint& place : places) {
        // The x coordinate tells the three places apart in a failure trace.
        SCOPED_TRACE(place.x());
        // A real right click, through the window as the windowing system delivers it.
        QTest::mouseClick(form.windowHandle(), Qt::RightButton, Qt::NoModifier, place);
        // Lets the click, and any popup it opens, be handled before the check.
        QCoreApplication::processEvents();
        QWidget* popup = QApplication::activePopupWidget();
        EXPECT_EQ(popup, nullptr);
        // If a menu does appear, the test already fails, but triggering each action still checks
        // that none hides the toolbar. Closing it keeps the next click from landing on it.
        if (popup) {
            for (QAction* action : popup->actions())
                action->trigger();  // whatever it offers must not hide the toolbar
            popup->close();
        }
        EXPECT_TRUE(toolbar->isVisible());
    }
    // The keyboard's menu key asks the focused control, and then its parents.
    QContextMenuEvent keyboardMenu(QContextMenuEvent::Keyboard, QPoint(4, 4), toolbar->mapToGlobal(QPoint(4, 4)));
    // Sent straight to the toolbar, as a menu key press would reach it, at a point near its
    // top-left corner.
    QApplication::sendEvent(toolbar, &keyboardMenu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(toolbar->isVisible());
}

// The main window's toolbar: its 24 buttons in order, their tooltips and images.
#include "app/Form1.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QAction>
#include <QIcon>
#include <QImage>

#include <map>
#include <QToolBar>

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

bool hasColour(const QImage& image)
{
    return !allGrey(image);
}

}  // namespace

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

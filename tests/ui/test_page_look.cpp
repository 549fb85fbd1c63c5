// The pages' shared look as it is drawn: a disabled control shows the toolkit's
// disabled look, and the bordered buttons draw their grey border.
#include "editor/RecordEditor.h"
#include "settings_kit.h"

#include "support/MessageRecorder.h"
#include "support/TestHome.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace ldg;
using namespace settings_kit;

namespace {

// Draws `control` as the program left it (disabled) and enabled; the two
// pictures must differ. The control ends as it was found.
void expectDisabledLookDiffers(QWidget* control)
{
    // Tags every failure below with the control's object name.
    SCOPED_TRACE(control->objectName().toStdString());
    // The helper only applies to a control the program has disabled.
    ASSERT_FALSE(control->isEnabled());
    // grab renders the widget into a pixmap, so the comparison is of what is actually drawn.
    const QImage disabled = control->grab().toImage();
    control->setEnabled(true);
    const QImage enabled = control->grab().toImage();
    // Disabled again before any expectation, so the control is left as the program had it even
    // when the comparison fails.
    control->setEnabled(false);
    // A null grab would make the comparison meaningless.
    ASSERT_FALSE(enabled.isNull());
    // QImage's != compares the pixel data, so any drawn difference is enough.
    EXPECT_TRUE(enabled != disabled) << "draws the same enabled and disabled";
}

}  // namespace

TEST(PageLook, TheQueryPageControlsLookDisabledBeforeAnAccountIsChosen)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    clickTab(form.SSTab1, Form1::AdvancedSearchingPage);
    QueryControls& page = form.queryPage;
    std::vector<QWidget*> controls = {page.Combo8, page.r1,     page.r2,       page.Text11,
                                      page.clbox,  page.clquer, page.Command7, page.Command8};
    // The filter boxes of se are checked after the eight named controls.
    controls.insert(controls.end(), page.se.begin(), page.se.end());
    for (QWidget* control : controls)
        expectDisabledLookDiffers(control);
}

TEST(PageLook, ANoCurrencySlotsBoxesLookDisabled)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    Account& account = form.account(2);
    openPage(form, account, CurrencyPage);
    for (const CurrencySlotBoxes& slot : account.currency.slot) {
        // Index 0 is the precondition for the slot's three boxes being disabled.
        ASSERT_EQ(slot.table->currentIndex(), 0);  // "No Currency", the default
        // The casts give the braced list a single element type of QWidget pointer.
        for (QWidget* box : {static_cast<QWidget*>(slot.title), static_cast<QWidget*>(slot.rate),
                             static_cast<QWidget*>(slot.operation)})
            expectDisabledLookDiffers(box);
    }
}

TEST(PageLook, TheEditorsBoxesLookDisabledInDeleteMode)
{
    test::TestHome home;
    // Account 1 gets one record, with an empty third field.
    home.addRecords(1, {{"first", "second", "", "fourth"}});
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    const auto editor = PrepareRecordEditor(form, RecordEditorMode::Delete);
    // Stops the test if no editor was prepared for the delete mode.
    ASSERT_TRUE(editor);
    // Shown before grabbing, so the boxes are drawn as they appear.
    editor->show();
    for (QLineEdit* box : editor->boxes)
        expectDisabledLookDiffers(box);
    for (QPushButton* button : {editor->com1, editor->com2, editor->com4, editor->com5})
        expectDisabledLookDiffers(button);
}

TEST(PageLook, PageButtonsDrawTheGreyBorderOnTheBoxColour)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    std::vector<QPushButton*> buttons = {form.queryPage.clbox, form.queryPage.clquer, form.queryPage.Command7,
                                         form.queryPage.Command8};
    for (Account& account : form.accounts()) {
        buttons.push_back(account.sortAll);
        buttons.push_back(account.sortSave);
    }
    // The grey border is expected on the middle pixel of each edge and the box colour at (3,3),
    // just inside.
    const QColor border(128, 128, 128);
    const QColor back(252, 254, 237);
    for (QPushButton* button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        // Enabled first, because a disabled button draws with a different look.
        button->setEnabled(true);
        const QImage image = button->grab().toImage();
        const int w = image.width(), h = image.height();
        // For an 80 by 30 button these points are (0,15), (79,15), (40,0) and (40,29).
        for (const QPoint edge : {QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 0), QPoint(w / 2, h - 1)})
            EXPECT_EQ(image.pixelColor(edge), border) << edge.x() << "," << edge.y();
        EXPECT_EQ(image.pixelColor(3, 3), back);
    }
}

// A screen reader or a test robot may send any int as an offset. Every kind of
// text the program offers answers offsets out of range by the one rule: each
// stands for the nearest end of the text, and a call does what it does there.
// The ends INT_MIN and INT_MAX make the sanitizers catch arithmetic that
// overflows; an edit that turned to the user's selection shows in the text.
// A change of the whole text is judged here too, against the same kinds.
#include "support/ShownText.h"
#include "support/TestHome.h"
#include "widgets/StatusPanel.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <climits>
#include <functional>

#include <gtest/gtest.h>

using namespace ldg;
using test::selectionOf;
using test::shownText;

namespace {

const QString kShown = "hello world";  // "lo" is offsets 3..5

// Every kind of text, each showing kShown with "lo" selected by the user where
// the keys can select.
class EveryKindOfText {
public:
    EveryKindOfText()
    {
        auto* layout = new QVBoxLayout(&window_);
        readOnlyLine_->setReadOnly(true);
        readOnlyView_->setReadOnly(true);
        for (QWidget* text : all())
            layout->addWidget(text);
        window_.show();
    }

    QList<QWidget*> all() const { return {line_, readOnlyLine_, richView_, plainView_, readOnlyView_, panel_}; }
    bool isPanel(QWidget* text) const { return text == panel_; }
    bool isEditable(QWidget* text) const { return text == line_ || text == richView_ || text == plainView_; }
    bool isView(QWidget* text) const { return text == richView_ || text == plainView_ || text == readOnlyView_; }

    // kShown again, and "lo" selected as a user selects it: Home, right three
    // times, then shift and right twice.
    void reset(QWidget* text)
    {
        test::showText(text, kShown);
        QTest::keyClick(text, Qt::Key_Home);
        for (int step = 0; step < 3; ++step)
            QTest::keyClick(text, Qt::Key_Right);
        for (int step = 0; step < 2; ++step)
            QTest::keyClick(text, Qt::Key_Right, Qt::ShiftModifier);
    }

private:
    QWidget window_;
    QLineEdit* line_ = new QLineEdit;
    QLineEdit* readOnlyLine_ = new QLineEdit;
    QTextEdit* richView_ = new QTextEdit;
    QPlainTextEdit* plainView_ = new QPlainTextEdit;
    QPlainTextEdit* readOnlyView_ = new QPlainTextEdit;  // selectable by the mouse only
    StatusPanel* panel_ = new StatusPanel;
};

std::string nameOf(QWidget* text)
{
    const char* readOnly = text->property("readOnly").toBool() ? " read-only" : "";
    return text->metaObject()->className() + std::string(readOnly);
}

QString segment(const QString& text, int start, int end)
{
    return QString("\"%1\" %2..%3").arg(text).arg(start).arg(end);
}

using Read = std::function<QString(QAccessibleTextInterface&)>;

Read segmentAt(int offset, QAccessible::TextBoundaryType boundary,
               QString (QAccessibleTextInterface::*side)(int, QAccessible::TextBoundaryType, int*, int*) const)
{
    return [=](QAccessibleTextInterface& text) {
        int start = -2, end = -2;
        const QString found = (text.*side)(offset, boundary, &start, &end);
        return segment(found, start, end);
    };
}

}  // namespace

// Reads out of range read the part of their range inside the text, and the
// segment, run or character at the nearest end: alike for every kind.
TEST(AccessibleOffsets, AReadOutOfRangeReadsAtTheNearestEnd)
{
    test::TestHome home;
    EveryKindOfText texts;
    const struct {
        const char* what;
        Read read;
        QString expected;
    } cases[] = {
        {"text(-1, INT_MAX)", [](auto& t) { return t.text(-1, INT_MAX); }, kShown},
        {"text(INT_MIN, 2)", [](auto& t) { return t.text(INT_MIN, 2); }, "he"},
        {"text(9, INT_MAX)", [](auto& t) { return t.text(9, INT_MAX); }, "ld"},
        {"text(INT_MAX, INT_MIN)", [](auto& t) { return t.text(INT_MAX, INT_MIN); }, ""},
        {"text(20, 30)", [](auto& t) { return t.text(20, 30); }, ""},
        {"word at INT_MIN", segmentAt(INT_MIN, QAccessible::WordBoundary, &QAccessibleTextInterface::textAtOffset),
         segment("hello", 0, 5)},
        {"word at INT_MAX", segmentAt(INT_MAX, QAccessible::WordBoundary, &QAccessibleTextInterface::textAtOffset),
         segment("", 11, 11)},
        {"word before INT_MAX",
         segmentAt(INT_MAX, QAccessible::WordBoundary, &QAccessibleTextInterface::textBeforeOffset),
         segment("world", 6, 11)},
        {"character after INT_MIN",
         segmentAt(INT_MIN, QAccessible::CharBoundary, &QAccessibleTextInterface::textAfterOffset),
         segment("e", 1, 2)},
        {"sentence at -3", segmentAt(-3, QAccessible::SentenceBoundary, &QAccessibleTextInterface::textAtOffset),
         segment(kShown, 0, 11)},
        {"attributes at INT_MIN and INT_MAX",
         [](auto& t) {
             int start = -2, end = -2, start2 = -2, end2 = -2;
             t.attributes(INT_MIN, &start, &end);
             t.attributes(INT_MAX, &start2, &end2);
             return segment("", start, end) + " " + segment("", start2, end2);
         },
         segment("", 0, 11) + " " + segment("", 0, 11)},
        {"characterRect at INT_MIN and INT_MAX",
         [](auto& t) {
             const bool first = t.characterRect(INT_MIN) == t.characterRect(0);
             const bool end = t.characterRect(INT_MAX) == t.characterRect(11);
             return QString("first %1, end %2").arg(first).arg(end);
         },
         "first 1, end 1"},
        {"scrollToSubstring(INT_MIN, INT_MAX), then the text",
         [](auto& t) {
             t.scrollToSubstring(INT_MIN, INT_MAX);
             return t.text(0, t.characterCount());
         },
         kShown},
    };
    for (QWidget* text : texts.all()) {
        QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(text)->textInterface();
        ASSERT_TRUE(reader) << nameOf(text);
        for (const auto& c : cases) {
            texts.reset(text);
            EXPECT_EQ(c.read(*reader).toStdString(), c.expected.toStdString()) << nameOf(text) << ": " << c.what;
        }
    }
}

// A caret or selection out of range goes to the nearest end, as the box itself
// would put it; a status panel has neither.
TEST(AccessibleOffsets, ASelectionOutOfRangeSelectsUpToTheNearestEnd)
{
    test::TestHome home;
    EveryKindOfText texts;
    const struct {
        const char* what;
        std::function<void(QAccessibleTextInterface&)> call;
        std::pair<int, int> selection;  // as the interface reports it: 0..0 for none
        int caret;
    } cases[] = {
        {"setSelection(INT_MIN, INT_MAX)", [](auto& t) { t.setSelection(0, INT_MIN, INT_MAX); }, {0, 11}, 11},
        {"setSelection(INT_MAX, 9)", [](auto& t) { t.setSelection(0, INT_MAX, 9); }, {9, 11}, 9},
        {"addSelection(-5, 2)", [](auto& t) { t.addSelection(-5, 2); }, {0, 2}, 2},
        {"setSelection(20, 30)", [](auto& t) { t.setSelection(0, 20, 30); }, {0, 0}, 11},
        {"setCursorPosition(INT_MAX)", [](auto& t) { t.setCursorPosition(INT_MAX); }, {0, 0}, 11},
        {"setCursorPosition(INT_MIN)", [](auto& t) { t.setCursorPosition(INT_MIN); }, {0, 0}, 0},
    };
    for (QWidget* text : texts.all()) {
        QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(text)->textInterface();
        ASSERT_TRUE(reader) << nameOf(text);
        for (const auto& c : cases) {
            texts.reset(text);
            c.call(*reader);
            int start = -2, end = -2;
            reader->selection(0, &start, &end);
            const bool panel = texts.isPanel(text);
            EXPECT_EQ(std::pair(start, end), panel ? std::pair(0, 0) : c.selection) << nameOf(text) << ": " << c.what;
            EXPECT_EQ(reader->cursorPosition(), panel ? 0 : c.caret) << nameOf(text) << ": " << c.what;
            EXPECT_EQ(shownText(text), kShown) << nameOf(text) << ": " << c.what;
        }
    }
}

// An edit out of range acts at the nearest end of the text or not at all, never
// on the user's selection ("lo"): a line edit leaves its caret where typing the
// edit would, a text view keeps the user's selection; a read-only box and a
// status panel keep their text.
TEST(AccessibleOffsets, AnEditOutOfRangeActsAtTheNearestEndOnly)
{
    test::TestHome home;
    EveryKindOfText texts;
    const struct {
        const char* what;
        std::function<void(QAccessibleEditableTextInterface&)> edit;
        QString expected;
        int lineCaret;
        QString viewSelection;
    } cases[] = {
        {"insertText(99, X)", [](auto& e) { e.insertText(99, "X"); }, "hello worldX", 12, "lo"},
        {"insertText(INT_MIN, X)", [](auto& e) { e.insertText(INT_MIN, "X"); }, "Xhello world", 1, "lo"},
        {"deleteText(-5, 2)", [](auto& e) { e.deleteText(-5, 2); }, "llo world", 0, "lo"},
        {"deleteText(INT_MIN, INT_MAX)", [](auto& e) { e.deleteText(INT_MIN, INT_MAX); }, "", 0, ""},
        {"deleteText(9, INT_MAX)", [](auto& e) { e.deleteText(9, INT_MAX); }, "hello wor", 9, "lo"},
        {"deleteText(INT_MAX, 9)", [](auto& e) { e.deleteText(INT_MAX, 9); }, "hello wor", 9, "lo"},
        {"deleteText(20, 30)", [](auto& e) { e.deleteText(20, 30); }, kShown, 11, "lo"},
        {"replaceText(-5, 2, J)", [](auto& e) { e.replaceText(-5, 2, "J"); }, "Jllo world", 1, "lo"},
        {"replaceText(INT_MAX, INT_MAX, !)", [](auto& e) { e.replaceText(INT_MAX, INT_MAX, "!"); }, "hello world!", 12,
         "lo"},
        {"replaceText(INT_MIN, INT_MAX, new)", [](auto& e) { e.replaceText(INT_MIN, INT_MAX, "new"); }, "new", 3, ""},
    };
    for (QWidget* text : texts.all()) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(text);
        QAccessibleEditableTextInterface* editor = node->editableTextInterface();
        ASSERT_EQ(editor == nullptr, texts.isPanel(text)) << nameOf(text);
        for (const auto& c : cases) {
            texts.reset(text);
            const std::pair<QString, int> before = selectionOf(text);
            if (texts.isEditable(text)) {
                ASSERT_EQ(before.first, "lo") << nameOf(text);
            }
            if (editor)
                c.edit(*editor);
            const std::string what = nameOf(text) + ": " + c.what;
            if (!texts.isEditable(text)) {
                EXPECT_EQ(shownText(text), kShown) << what;
                EXPECT_EQ(selectionOf(text).first, before.first) << what;
                continue;
            }
            EXPECT_EQ(shownText(text).toStdString(), c.expected.toStdString()) << what;
            if (texts.isView(text))
                EXPECT_EQ(selectionOf(text).first, c.viewSelection) << what;
            else
                EXPECT_EQ(selectionOf(text), std::pair(QString(), c.lineCaret)) << what;
        }
    }
}

// A client may also change the whole text at once (AT-SPI's text value): a box
// the user can edit takes it, a read-only box and a status panel keep theirs.
TEST(AccessibleOffsets, AWholeTextChangeReachesOnlyTheBoxesTheUserCanEdit)
{
    test::TestHome home;
    EveryKindOfText texts;
    for (QWidget* text : texts.all()) {
        texts.reset(text);
        QAccessible::queryAccessibleInterface(text)->setText(QAccessible::Value, "new");
        EXPECT_EQ(shownText(text).toStdString(), (texts.isEditable(text) ? "new" : kShown).toStdString()) << nameOf(text);
    }
}

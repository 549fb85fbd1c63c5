// What a screen reader gets when it reads the program's texts by segments: every
// character, word, sentence and line query comes back at once with a segment of
// the text.
#include "settings_kit.h"

#include "app/StatusBar.h"
#include "app/StatusPanel.h"
#include "editor/RecordEditor.h"
#include "posting/AmountDialog.h"
#include "widgets/MessageBoxes.h"
#include "support/RealMessageBoxes.h"
#include "support/TestHome.h"
#include "support/TimeLimit.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMessageBox>
#include <QMultiHash>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextEdit>

#include <algorithm>
#include <climits>

#include <iostream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace ldg;
using namespace settings_kit;

namespace {

const QAccessible::TextBoundaryType kBoundaries[] = {
    QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary,
};

bool cutHere(QAccessible::TextBoundaryType boundary)
{
    return boundary == QAccessible::CharBoundary || boundary == QAccessible::WordBoundary ||
           boundary == QAccessible::SentenceBoundary;
}

struct Segment {
    QString text;
    int start = -2, end = -2;
};

enum Side { Before, At, After };

Segment ask(QAccessibleTextInterface& text, Side side, int offset, QAccessible::TextBoundaryType boundary)
{
    Segment segment;
    switch (side) {
    case Before:
        segment.text = text.textBeforeOffset(offset, boundary, &segment.start, &segment.end);
        break;
    case At:
        segment.text = text.textAtOffset(offset, boundary, &segment.start, &segment.end);
        break;
    case After:
        segment.text = text.textAfterOffset(offset, boundary, &segment.start, &segment.end);
        break;
    }
    return segment;
}

// A segment is a part of the text, or nothing: empty, at -1 or at a place in the text.
void expectPartOf(const QString& whole, const Segment& segment, const std::string& what)
{
    const int length = int(whole.size());
    if (segment.text.isEmpty()) {
        EXPECT_TRUE((segment.start == -1 && segment.end == -1) ||
                    (segment.start == segment.end && segment.start >= 0 && segment.start <= length))
            << what << ": " << segment.start << ".." << segment.end;
        return;
    }
    EXPECT_TRUE(0 <= segment.start && segment.start < segment.end && segment.end <= length)
        << what << ": " << segment.start << ".." << segment.end;
    EXPECT_EQ(segment.text, whole.mid(segment.start, segment.end - segment.start)) << what;
}

// Asks every segment at, before and after every offset of the text, of every kind,
// each query within the time limit.
void askEverything(QAccessibleTextInterface& text, const std::string& box, test::TimeLimit& limit)
{
    const QString whole = text.text(0, text.characterCount());
    const int length = int(whole.size());
    for (QAccessible::TextBoundaryType boundary : kBoundaries)
        for (int offset = -1; offset <= length; ++offset) {
            const std::string what =
                box + " \"" + whole.toStdString() + "\" boundary " + std::to_string(boundary) + " offset " +
                std::to_string(offset);
            limit.doing(what);
            const Segment at = ask(text, At, offset, boundary);
            const Segment before = ask(text, Before, offset, boundary);
            const Segment after = ask(text, After, offset, boundary);
            for (const Segment& segment : {at, before, after})
                expectPartOf(whole, segment, what);
            if (!cutHere(boundary) || offset < 0)
                continue;
            // The segments follow each other: the one at the offset holds it (none at the end).
            if (offset < length)
                EXPECT_TRUE(at.start <= offset && offset < at.end) << what;
            else
                EXPECT_TRUE(at.text.isEmpty()) << what;
            EXPECT_TRUE(before.text.isEmpty() || before.end == at.start) << what;
            EXPECT_TRUE(after.text.isEmpty() || after.start == at.end) << what;
        }
}

bool showText(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* view = qobject_cast<QPlainTextEdit*>(box))
        view->setPlainText(text);
    else if (auto* richView = qobject_cast<QTextEdit*>(box))
        richView->setPlainText(text);
    else if (auto* panel = qobject_cast<StatusPanel*>(box))
        panel->setText(text);
    else
        return false;
    return true;
}

QAccessibleTextInterface* textOf(QObject* object)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(object);
    return node ? node->textInterface() : nullptr;
}

// Every interface in Qt's accessibility cache, by its object: what a client meets
// walking the bus's object paths, which Qt's bridge names by the ids in the cache.
QMultiHash<const QObject*, QAccessibleInterface*> everyObjectOnTheBus()
{
    // The cache hands out ids rising from its first; a new interface gets the highest.
    QWidget newest;
    const QAccessible::Id last = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&newest));
    QMultiHash<const QObject*, QAccessibleInterface*> objects;
    for (QAccessible::Id id = QAccessible::Id(INT_MAX) + 1; id < last; ++id)
        if (QAccessibleInterface* node = QAccessible::accessibleInterface(id))
            objects.insert(node->object(), node);
    return objects;
}

}  // namespace

// Every text box of the main window, and a line edit, a text view and a plain text
// view, is one object on the bus, and that object answers a word query at the end
// of its text at once: no second object of Qt's own beside it, whose word query
// would never return.
TEST(AccessibleText, EachTextBoxIsOneObjectThatAnswersAtOnce)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    QLineEdit line;
    QTextEdit richView;
    QPlainTextEdit messageView;
    messageView.setReadOnly(true);

    std::vector<QWidget*> boxes{&line, &richView, &messageView};
    for (QWidget* widget : form.findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) ||
            qobject_cast<QPlainTextEdit*>(widget))
            boxes.push_back(widget);
    const QString shown = "Stock Code 12";
    for (QWidget* box : boxes) {
        ASSERT_TRUE(showText(box, shown)) << box->metaObject()->className();
        ASSERT_TRUE(QAccessible::queryAccessibleInterface(box));  // as a client finds it from its window
    }
    std::cout << boxes.size() << " text boxes\n";

    const QMultiHash<const QObject*, QAccessibleInterface*> onTheBus = everyObjectOnTheBus();
    test::TimeLimit limit(std::chrono::seconds(5));
    for (QWidget* box : boxes) {
        const std::string name = box->metaObject()->className() + std::string(" ") + box->objectName().toStdString();
        const QList<QAccessibleInterface*> objects = onTheBus.values(box);
        EXPECT_EQ(objects.size(), 1) << name;
        for (QAccessibleInterface* object : objects) {
            QAccessibleTextInterface* text = object->textInterface();
            ASSERT_TRUE(text) << name;
            limit.doing(name + ": the word at the end of its text, on object " +
                        std::to_string(QAccessible::uniqueId(object)));
            const Segment atEnd = ask(*text, At, int(shown.size()), QAccessible::WordBoundary);
            EXPECT_EQ(atEnd.text, "") << name;
            EXPECT_EQ(atEnd.start, int(shown.size())) << name;
        }
    }
}

// The widgets of a message box, each made by one of the program's own interfaces
// (its text label and buttons, which may label one another; its scrolling text),
// are one object each on the bus too.
TEST(AccessibleText, EachWidgetOfAMessageBoxIsOneObject)
{
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"a short text", "No Selected a Record in This Account ! \rPlease Select a Record ! "},
        {"a scrolling text", QString("line\r").repeated(2000)},
    };
    test::TestHome home;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int widgets = 0;
        test::RealMessageBoxes boxes([&](QMessageBox& box) {
            const QList<QWidget*> children = box.findChildren<QWidget*>();
            for (QWidget* widget : children)
                ASSERT_TRUE(QAccessible::queryAccessibleInterface(widget));
            const QMultiHash<const QObject*, QAccessibleInterface*> onTheBus = everyObjectOnTheBus();
            for (QWidget* widget : children) {
                EXPECT_EQ(onTheBus.count(widget), 1)
                    << widget->metaObject()->className() << " " << widget->objectName().toStdString();
                ++widgets;
            }
        });
        WarningBox(nullptr, c.text);
        EXPECT_EQ(boxes.shown(), 1);
        EXPECT_GT(widgets, 3);
    }
}

// Every widget of the program's windows that offers its text to a screen reader
// (the boxes of the pages, the editor and the amount dialog, the status panels,
// the scrolling text of a long message) and a plain line edit answer every query
// for an empty text, one character, words and emoji, without the wait a
// screen reader would never see the end of.
TEST(AccessibleText, EveryTextAnswersEverySegmentAtOnce)
{
    test::TestHome home;
    home.addRecords(1, {{"first", "5"}});
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    const std::unique_ptr<RecordEditor> editor = PrepareRecordEditor(form, RecordEditorMode::Add);
    ASSERT_TRUE(editor);
    AmountDialog amount(form, PostingDirection::Insert);
    QLineEdit plain;
    QPlainTextEdit messageView;  // as a message too tall for the screen shows its text
    messageView.setReadOnly(true);

    std::vector<QWidget*> boxes{&plain, &messageView};
    QSet<QString> kinds;
    for (QWidget* window : std::initializer_list<QWidget*>{&form, editor.get(), &amount})
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (textOf(widget)) {
                boxes.push_back(widget);
                kinds << widget->metaObject()->className();
            }
    std::cout << boxes.size() << " texts: " << kinds.values().join(' ').toStdString() << '\n';
    EXPECT_TRUE(kinds.contains("QLineEdit") && kinds.contains("ldg::StatusPanel")) << kinds.values().join(' ').toStdString();

    const QString samples[] = {"", "x", "Stock Code 12, sale price. Next one", QString::fromUtf8("a\xF0\x9F\x98\x80" "b \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD c")};
    test::TimeLimit limit(std::chrono::seconds(20));
    for (QWidget* box : boxes) {
        const std::string name = box->metaObject()->className() + std::string(" ") + box->objectName().toStdString();
        QAccessibleTextInterface* text = textOf(box);
        ASSERT_TRUE(text) << name;
        for (const QString& sample : samples) {
            ASSERT_TRUE(showText(box, sample)) << name << " shows a text that this test cannot set";
            askEverything(*text, name, limit);
        }
    }
}

// The segments as a screen reader reads a line word by word and character by
// character, the end of the text included.
TEST(AccessibleText, SegmentsAreTheWordsAndCharactersOfTheText)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    QLineEdit box;
    QAccessibleTextInterface* text = textOf(&box);
    ASSERT_TRUE(text);
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        QString shown;
        Side side;
        int offset;
        QAccessible::TextBoundaryType boundary;
        Segment expected;
    } cases[] = {
        {"Stock Code 12", At, 13, QAccessible::WordBoundary, {"", 13, 13}},  // the end: nothing more
        {"Stock Code 12", At, -1, QAccessible::WordBoundary, {"", 13, 13}},
        {"Stock Code 12", Before, 13, QAccessible::WordBoundary, {"12", 11, 13}},
        {"Stock Code 12", After, 13, QAccessible::WordBoundary, {"", 13, 13}},
        {"Stock Code 12", At, 0, QAccessible::WordBoundary, {"Stock", 0, 5}},
        {"Stock Code 12", At, 3, QAccessible::WordBoundary, {"Stock", 0, 5}},
        {"Stock Code 12", At, 5, QAccessible::WordBoundary, {" ", 5, 6}},
        {"Stock Code 12", After, 3, QAccessible::WordBoundary, {" ", 5, 6}},
        {"Stock Code 12", Before, 7, QAccessible::WordBoundary, {" ", 5, 6}},
        {"Stock Code 12", Before, 0, QAccessible::WordBoundary, {"", 0, 0}},
        {"Stock Code 12", At, 12, QAccessible::CharBoundary, {"2", 12, 13}},
        {"Stock Code 12", At, 13, QAccessible::CharBoundary, {"", 13, 13}},
        {"Stock Code 12", At, 13, QAccessible::LineBoundary, {"Stock Code 12", 0, 13}},
        {"x", At, 1, QAccessible::WordBoundary, {"", 1, 1}},
        {"x", Before, 1, QAccessible::CharBoundary, {"x", 0, 1}},
        {"", At, 0, QAccessible::WordBoundary, {"", 0, 0}},
        {"a" + emoji + "b", At, 2, QAccessible::CharBoundary, {emoji, 1, 3}},  // inside the emoji
        {"a" + emoji + "b", After, 1, QAccessible::CharBoundary, {"b", 3, 4}},
        {"a" + emoji + "b", Before, 3, QAccessible::CharBoundary, {emoji, 1, 3}},
    };
    test::TimeLimit limit(std::chrono::seconds(20));
    for (const auto& c : cases) {
        box.setText(c.shown);
        const std::string what = c.shown.toStdString() + " side " + std::to_string(c.side) + " offset " +
                                 std::to_string(c.offset) + " boundary " + std::to_string(c.boundary);
        limit.doing(what);
        const Segment got = ask(*text, c.side, c.offset, c.boundary);
        EXPECT_EQ(got.text, c.expected.text) << what;
        EXPECT_EQ(got.start, c.expected.start) << what;
        EXPECT_EQ(got.end, c.expected.end) << what;
    }
}

// A screen reader speaks a text run by run of its attributes, from the start
// (Orca speaks a box that takes the focus so): the runs of every kind of text
// box and of a status panel hold the offset asked for, and read one after
// another they give the whole text, its last character and a one-character text
// included.
TEST(AccessibleText, ATextReadRunByRunIsWhole)
{
    test::TestHome home;
    home.addRecords(1, {{"apple", "red", "5"}});
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    const std::unique_ptr<RecordEditor> editor = PrepareRecordEditor(form, RecordEditorMode::Update);
    ASSERT_TRUE(editor);
    QTextEdit richView;
    QPlainTextEdit messageView;
    messageView.setReadOnly(true);
    auto* panel = const_cast<StatusPanel*>(form.sb1->panel(1));
    const QString texts[] = {"apple", "5", "D1", "Stock Code 12, sale price."};
    for (QWidget* box : std::initializer_list<QWidget*>{editor->box(1), &richView, &messageView, panel}) {
        const std::string name = box->metaObject()->className();
        QAccessibleTextInterface* text = textOf(box);
        ASSERT_TRUE(text) << name;
        for (const QString& shown : texts) {
            ASSERT_TRUE(showText(box, shown)) << name;
            QString heard;
            for (int offset = 0; offset < shown.size();) {
                int start = -2, end = -2;
                text->attributes(offset, &start, &end);
                EXPECT_TRUE(start <= offset && offset < end)
                    << name << " \"" << shown.toStdString() << "\" offset " << offset << ": run " << start << ".."
                    << end;
                heard += text->text(std::max(start, offset), end);
                offset = std::max(end, offset + 1);
            }
            EXPECT_EQ(heard.toStdString(), shown.toStdString()) << name;
        }
    }
}

// The box keeps what Qt's own interface gives: its role, name, states, value and
// editing, and its events reach the screen reader with it.
TEST(AccessibleText, ATextBoxKeepsQtsOwnInterface)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    QLineEdit* box = form.account(1).search.box;
    box->setText("Stock");
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(box);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->role(), QAccessible::EditableText);
    EXPECT_EQ(node->text(QAccessible::Name), "Search Record");
    EXPECT_EQ(node->text(QAccessible::Value), "Stock");
    EXPECT_TRUE(node->state().editable);
    EXPECT_EQ(node->object(), box);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(box), node) << "one interface for the box";
    EXPECT_EQ(node->parent()->object(), box->parentWidget());
    ASSERT_TRUE(node->editableTextInterface());
    node->editableTextInterface()->insertText(5, " Code");
    EXPECT_EQ(box->text(), "Stock Code");
    ASSERT_TRUE(node->textInterface());
    node->textInterface()->setCursorPosition(2);
    EXPECT_EQ(box->cursorPosition(), 2);
    EXPECT_EQ(node->textInterface()->cursorPosition(), 2);

    QAccessibleInterface* readOnly = QAccessible::queryAccessibleInterface(form.queryPage.Text11);
    ASSERT_TRUE(readOnly);
    EXPECT_TRUE(readOnly->state().readOnly);

    auto* passing = new QLineEdit;
    const QAccessible::Id id = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(passing));
    ASSERT_NE(QAccessible::accessibleInterface(id), nullptr);
    delete passing;  // the interface goes with its box
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

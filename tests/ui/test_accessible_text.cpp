// What a screen reader gets when it reads the program's texts by segments: every
// character, word, sentence and line query comes back at once with a segment of
// the text.
#include "settings_kit.h"

#include "accessibility/TextBoxAccessible.h"
#include "window/StatusBar.h"
#include "widgets/StatusPanel.h"
#include "editor/RecordEditor.h"
#include "posting/AmountDialog.h"
#include "widgets/MessageBoxes.h"
#include "support/RealMessageBoxes.h"
#include "support/ShownText.h"
#include "support/TestHome.h"
#include "support/TimeLimit.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMultiHash>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

#include <iostream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace ldg;
using namespace settings_kit;
using test::selectionOf;
using test::showText;
using test::shownText;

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

// Each kind of text box gives a screen reader its role, name, states and text,
// in one run of attributes, and lets it move the caret, select and, unless the
// box is read-only, change the text as typing does; every character's place on
// the screen leads back to it.
TEST(AccessibleText, EachKindOfBoxIsReadSelectedAndEditedThroughItsInterface)
{
    test::TestHome home;
    registerTextBoxAccessible();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel("&Search Record:");
    auto* line = new QLineEdit("Stock Code");
    label->setBuddy(line);
    auto* readOnlyLine = new QLineEdit("Total 12");
    readOnlyLine->setReadOnly(true);
    readOnlyLine->setAccessibleName("Total");
    auto* password = new QLineEdit("secret");
    password->setEchoMode(QLineEdit::Password);
    auto* empty = new QLineEdit;
    empty->setPlaceholderText("Type a code");
    auto* view = new QTextEdit;
    view->setPlainText("one two\nthree");
    auto* readOnlyView = new QPlainTextEdit("one two\nthree");
    readOnlyView->setReadOnly(true);
    readOnlyView->setAccessibleName("Detail");
    for (QWidget* widget : std::initializer_list<QWidget*>{label, line, readOnlyLine, password, empty, view, readOnlyView})
        layout->addWidget(widget);
    window.show();
    QApplication::setActiveWindow(&window);
    line->setFocus();

    const struct {
        QWidget* box;
        QString name, description;
        bool editable, readOnly, multiLine, password, focused;
    } boxes[] = {
        {line, "Search Record:", "", true, false, false, false, true},
        {readOnlyLine, "Total", "", true, true, false, false, false},  // as Qt: a read-only line stays editable
        {password, "", "", true, false, false, true, false},
        {empty, "", "Type a code", true, false, false, false, false},
        {view, "", "", true, false, true, false, false},
        {readOnlyView, "Detail", "", false, true, true, false, false},
    };
    for (const auto& c : boxes) {
        const QString shown = shownText(c.box);
        SCOPED_TRACE(shown.toStdString());
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(c.box);
        ASSERT_TRUE(node && node->textInterface() && node->editableTextInterface());
        EXPECT_EQ(node->role(), QAccessible::EditableText);
        EXPECT_EQ(node->text(QAccessible::Name), c.name);
        EXPECT_EQ(node->text(QAccessible::Description), c.description);
        const QAccessible::State state = node->state();
        EXPECT_EQ(bool(state.editable), c.editable);
        EXPECT_EQ(bool(state.readOnly), c.readOnly);
        EXPECT_EQ(bool(state.multiLine), c.multiLine);
        EXPECT_EQ(bool(state.passwordEdit), c.password);
        EXPECT_EQ(bool(state.focused), c.focused);
        EXPECT_TRUE(state.selectableText && state.focusable);

        QAccessibleTextInterface* text = node->textInterface();
        const QString read = text->text(0, text->characterCount());
        EXPECT_EQ(node->text(QAccessible::Value), read);
        EXPECT_EQ(read == shown, !c.password) << "a password is never read out";
        EXPECT_EQ(read.size(), shown.size());

        for (int offset = 0; offset < read.size(); ++offset) {
            const QRect rect = text->characterRect(offset);
            EXPECT_FALSE(rect.isEmpty()) << offset;
            EXPECT_EQ(text->offsetAtPoint(rect.center()), offset) << offset;
        }
        // One run of attributes over the whole text, which a screen reader reads whole.
        for (int offset = 0; offset <= read.size(); ++offset) {
            int start = -2, end = -2;
            text->attributes(offset, &start, &end);
            EXPECT_EQ(std::pair(start, end), std::pair(0, int(read.size()))) << "attributes at " << offset;
        }
        if (read.isEmpty())
            continue;
        text->setCursorPosition(2);
        EXPECT_EQ(selectionOf(c.box).second, 2);
        EXPECT_EQ(text->cursorPosition(), 2);
        text->setSelection(0, 1, 3);
        int start = -1, end = -1;
        text->selection(0, &start, &end);
        EXPECT_EQ(text->selectionCount(), 1);
        EXPECT_EQ(std::pair(start, end), std::pair(1, 3));
        text->removeSelection(0);
        EXPECT_EQ(text->selectionCount(), 0);

        QAccessibleEditableTextInterface* editing = node->editableTextInterface();
        editing->replaceText(0, 1, "X");
        editing->insertText(2, "yz");
        editing->deleteText(int(shown.size()), int(shown.size()) + 1);
        const QString edited = QString(shown).replace(0, 1, "X").insert(2, "yz").remove(int(shown.size()), 1);
        EXPECT_EQ(shownText(c.box), c.readOnly ? shown : edited);
    }
}

// Lines are the box's lines as it shows them, a line break with the line before
// it; a caret after the last character reads the last line; paragraphs end at
// the line breaks, and the whole text is one segment.
TEST(AccessibleText, LinesAreTheLinesTheBoxShows)
{
    test::TestHome home;
    registerTextBoxAccessible();
    QPlainTextEdit view("one two\nthree\n\nfour");
    QLineEdit line("apple");
    view.show();
    const struct {
        QWidget* box;
        Side side;
        int offset;
        QAccessible::TextBoundaryType boundary;
        Segment expected;
    } cases[] = {
        {&view, At, 0, QAccessible::LineBoundary, {"one two\n", 0, 8}},
        {&view, At, 7, QAccessible::LineBoundary, {"one two\n", 0, 8}},
        {&view, At, 8, QAccessible::LineBoundary, {"three\n", 8, 14}},
        {&view, Before, 8, QAccessible::LineBoundary, {"one two\n", 0, 8}},
        {&view, After, 8, QAccessible::LineBoundary, {"\n", 14, 15}},
        {&view, Before, 0, QAccessible::LineBoundary, {"", 0, 0}},
        {&view, At, 19, QAccessible::LineBoundary, {"four", 15, 19}},
        {&view, At, -1, QAccessible::LineBoundary, {"four", 15, 19}},
        {&view, After, 19, QAccessible::LineBoundary, {"", 19, 19}},
        {&view, Before, 19, QAccessible::LineBoundary, {"\n", 14, 15}},
        {&view, At, 3, QAccessible::ParagraphBoundary, {"one two\n", 0, 8}},
        {&view, After, 3, QAccessible::ParagraphBoundary, {"three\n", 8, 14}},
        {&view, At, 5, QAccessible::NoBoundary, {"one two\nthree\n\nfour", 0, 19}},
        {&line, At, 5, QAccessible::LineBoundary, {"apple", 0, 5}},
        {&line, At, 0, QAccessible::LineBoundary, {"apple", 0, 5}},
        {&line, Before, 5, QAccessible::LineBoundary, {"", 0, 0}},
        {&line, After, 0, QAccessible::LineBoundary, {"", 5, 5}},
        {&line, At, 2, QAccessible::NoBoundary, {"apple", 0, 5}},
    };
    for (const auto& c : cases) {
        const std::string what = c.box->metaObject()->className() + std::string(" side ") + std::to_string(c.side) +
                                 " offset " + std::to_string(c.offset) + " boundary " + std::to_string(c.boundary);
        const Segment got = ask(*textOf(c.box), c.side, c.offset, c.boundary);
        EXPECT_EQ(got.text, c.expected.text) << what;
        EXPECT_EQ(got.start, c.expected.start) << what;
        EXPECT_EQ(got.end, c.expected.end) << what;
    }
}

// A paragraph too wide for its view is read line by line as the view wraps it:
// line after line gives the whole text back, each line on a row of its own.
TEST(AccessibleText, AWrappedParagraphIsReadLineByLine)
{
    test::TestHome home;
    registerTextBoxAccessible();
    for (QWidget* box : std::initializer_list<QWidget*>{new QTextEdit, new QPlainTextEdit}) {
        const std::unique_ptr<QWidget> owner(box);
        const QString paragraph = QString("Stock Code 12, sale price 40. ").repeated(8);
        showText(box, paragraph);
        box->resize(160, 300);
        box->show();
        QAccessibleTextInterface* text = textOf(box);
        ASSERT_TRUE(text);
        QString joined;
        QList<int> rows;
        for (Segment line = ask(*text, At, 0, QAccessible::LineBoundary); !line.text.isEmpty();
             line = ask(*text, After, line.start, QAccessible::LineBoundary)) {
            joined += line.text;
            const int row = text->characterRect(line.start).top();
            for (int offset = line.start; offset < line.end; ++offset)
                EXPECT_EQ(text->characterRect(offset).top(), row) << offset;
            EXPECT_TRUE(rows.isEmpty() || row > rows.last()) << line.text.toStdString();
            rows << row;
            ASSERT_LT(rows.size(), 100);
        }
        EXPECT_EQ(joined, paragraph) << box->metaObject()->className();
        EXPECT_GT(rows.size(), 3) << box->metaObject()->className();
    }
}

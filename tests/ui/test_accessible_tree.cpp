// What an accessibility client meets walking the program's windows: every object
// answers its neighbours (focused child, parent, children, child at a point,
// index of a child, relations) at once, whether its window is active, behind a
// box or a box not active, and always with the one object of each widget.
#include "window/Account.h"
#include "window/Form1.h"
#include "editor/RecordEditor.h"
#include "widgets/MessageBoxes.h"
#include "support/EditorDriver.h"
#include "support/MessageRecorder.h"
#include "support/RealMessageBoxes.h"
#include "support/TestHome.h"
#include "support/TimeLimit.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <memory>
#include <string>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

std::string nameOf(const QAccessibleInterface* node)
{
    const QObject* object = node->object();
    const std::string kind = object ? object->metaObject()->className() : "no object";
    return kind + " " + (object ? object->objectName().toStdString() : "") + " role " + std::to_string(node->role());
}

// The interface an answer gives for a widget is the widget's one interface, the
// one a client finds on the bus; other objects (cells, items) have no other.
void expectTheOneInterface(const QAccessibleInterface* answer, const std::string& what)
{
    if (answer && answer->object() && answer->object()->isWidgetType()) {
        EXPECT_EQ(answer, QAccessible::queryAccessibleInterface(answer->object())) << what << ": " << nameOf(answer);
    }
}

// Asks `node` and everything under it for its neighbours, each question within
// the time limit (a question that recurses ends the process).
class NeighbourWalk {
public:
    explicit NeighbourWalk(test::TimeLimit& limit) : limit_(limit) {}

    void walk(QAccessibleInterface* node, const std::string& where)
    {
        if (!node || seen_.contains(node))
            return;
        seen_.insert(node);
        const std::string what = where + " > " + nameOf(node);
        ask(what + ": focused child", [&] { expectTheOneInterface(node->focusChild(), what + " focused child"); });
        ask(what + ": parent", [&] { expectTheOneInterface(node->parent(), what + " parent"); });
        ask(what + ": relations", [&] {
            for (const auto& [other, relation] : node->relations())
                expectTheOneInterface(other, what + " relation " + std::to_string(relation));
        });
        ask(what + ": child at its centre", [&] {
            const QRect rect = node->rect();
            expectTheOneInterface(node->childAt(rect.center().x(), rect.center().y()), what + " child at");
        });
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = nullptr;
            ask(what + ": child " + std::to_string(i), [&] {
                child = node->child(i);
                ASSERT_TRUE(child) << what << " child " << i;
                expectTheOneInterface(child, what + " child");
                EXPECT_EQ(node->indexOfChild(child), i) << what << " " << nameOf(child);
            });
            walk(child, what);
        }
    }

    int asked() const { return int(seen_.size()); }

private:
    template <typename Question>
    void ask(const std::string& what, Question question)
    {
        limit_.doing(what);
        question();
    }

    test::TimeLimit& limit_;
    QSet<QAccessibleInterface*> seen_;
};

// Walks each window; a window's focused child is its focus widget's one interface
// (nothing for a window that never had the focus).
void walkWindows(const QList<QWidget*>& windows, const std::string& scene, test::TimeLimit& limit)
{
    NeighbourWalk walk(limit);
    for (QWidget* window : windows) {
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(window);
        ASSERT_TRUE(node) << scene;
        const std::string where = scene + ", " + window->metaObject()->className();
        limit.doing(where + ": its focused child");
        QWidget* focus = window->focusWidget();
        EXPECT_EQ(node->focusChild(), focus ? QAccessible::queryAccessibleInterface(focus) : nullptr)
            << where << ", focus on " << (focus ? focus->metaObject()->className() : "nothing");
        walk.walk(node, where);
    }
    EXPECT_GT(walk.asked(), 100) << scene;
}

enum class Opens { Nothing, Warning, EditorsWarning };
enum class Focus { SearchBox, Button, FirstBoxOfTheEditor };

}  // namespace

TEST(AccessibleTree, EveryObjectAnswersItsNeighboursInEveryState)
{
    const struct {
        const char* what;
        Opens opens;
        Focus focus;
        bool boxActive;
    } scenes[] = {
        {"the main window active, its search box focused", Opens::Nothing, Focus::SearchBox, true},
        {"the main window behind a warning, its search box focused", Opens::Warning, Focus::SearchBox, true},
        {"the main window behind a warning, a button focused", Opens::Warning, Focus::Button, true},
        {"a record editor behind its own warning", Opens::EditorsWarning, Focus::FirstBoxOfTheEditor, true},
        {"a warning not active", Opens::Warning, Focus::SearchBox, false},
        {"a record editor's warning not active", Opens::EditorsWarning, Focus::FirstBoxOfTheEditor, false},
    };
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.what);
        test::TestHome home;
        home.addRecords(1, {{"first", "5"}});
        Form1 form;
        std::unique_ptr<RecordEditor> editor;
        {
            test::MessageRecorder quiet;
            form.show();
            QApplication::setActiveWindow(&form);
            test::showAccount(form, form.account(1));
            if (scene.focus == Focus::SearchBox)
                QTest::mouseClick(form.account(1).search.box, Qt::LeftButton);
            else if (scene.focus == Focus::Button)
                form.account(1).sortAll->setFocus();
            else
                editor = test::openEditor(form, RecordEditorMode::Add);
        }
        QList<QWidget*> windows{&form};
        if (editor) {
            ASSERT_TRUE(qobject_cast<QLineEdit*>(editor->focusWidget())) << scene.what;
            windows << editor.get();
        }
        test::TimeLimit limit(std::chrono::seconds(60));
        if (scene.opens == Opens::Nothing) {
            walkWindows(windows, scene.what, limit);
            continue;
        }
        test::RealMessageBoxes boxes([&](QMessageBox& box) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
            if (!scene.boxActive) {
                QApplication::setActiveWindow(nullptr);
                ASSERT_FALSE(box.isActiveWindow());
                ASSERT_TRUE(qobject_cast<QPushButton*>(box.focusWidget()));
            }
            walkWindows(windows + QList<QWidget*>{&box}, scene.what, limit);
        });
        if (editor)
            test::press(*editor, Qt::Key_Return);  // the first box is empty
        else
            WarningBox(&form, QStringLiteral("Something went wrong ! "));
        EXPECT_EQ(boxes.shown(), 1);
    }
}

// The program's message boxes as they open for real: what a screen reader gets of them.
#include "widgets/MessageBoxes.h"
#include "support/AccessibleCensus.h"
#include "support/AccessibleEvents.h"
#include "support/RealMessageBoxes.h"
#include "support/TestHome.h"

#include <QAccessible>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

// The names of the pictures among the object's accessible children.
QStringList pictureNames(QAccessibleInterface* node)
{
    QStringList names;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child->role() == QAccessible::Graphic)
            names << child->text(QAccessible::Name);
        names << pictureNames(child);
    }
    return names;
}

// The texts a screen reader can read in the box: every description, and the text
// of every showing label and text box.
QStringList textsOnTheBus(QAccessibleInterface* node)
{
    QStringList texts = {node->text(QAccessible::Description)};
    if (!node->state().invisible && (node->role() == QAccessible::StaticText || node->textInterface()))
        texts << test::shownText(node);
    for (int i = 0; i < node->childCount(); ++i)
        texts << textsOnTheBus(node->child(i));
    return texts;
}

}  // namespace

// A box's text reaches a screen reader once: no description repeats what a label
// or the scrolling view shows.
TEST(MessageBoxes, TheTextReachesAScreenReaderOnce)
{
    test::TestHome home;
    QStringList tall;
    for (int line = 1; line <= 300; ++line)
        tall << QStringLiteral("Caption%1: value ").arg(line);
    const struct {
        const char* what;
        MessageKind kind;
        QString text;
    } cases[] = {
        {"a warning", MessageKind::Warning, "First line ! \rSecond line ! "},
        {"a question", MessageKind::Question, "First line ? "},
        {"a short detail", MessageKind::Information, tall.mid(0, 20).join('\r')},
        {"a scrolling detail", MessageKind::Information, tall.join('\r')},
    };
    for (const auto& c : cases) {
        const QString first = c.text.section('\r', 0, 0);
        int found = -1;
        test::RealMessageBoxes boxes([&](QMessageBox& box) {
            found = int(textsOnTheBus(QAccessible::queryAccessibleInterface(&box)).filter(first).size());
        });
        if (c.kind == MessageKind::Warning)
            WarningBox(nullptr, c.text);
        else if (c.kind == MessageKind::Question)
            ConfirmBox(nullptr, c.text);
        else
            InformationBox(nullptr, c.text, "Detail");
        ASSERT_EQ(boxes.shown(), 1) << c.what;
        EXPECT_EQ(found, 1) << c.what;
    }
}

// Each box's icon is named by the box's kind, and nothing the box shows is nameless.
TEST(MessageBoxes, TheIconIsNamedByTheBoxsKind)
{
    test::TestHome home;
    QList<QStringList> pictures;
    test::RealMessageBoxes boxes([&](QMessageBox& box) {
        pictures << pictureNames(QAccessible::queryAccessibleInterface(&box));
        test::AccessibleCensus census;
        census.add(&box);
        EXPECT_TRUE(census.namelessShowing().isEmpty()) << census.namelessShowing().join('\n').toStdString();
    });
    WarningBox(nullptr, "Something went wrong ! ");
    ConfirmBox(nullptr, "Are You Sure ? ");
    InformationBox(nullptr, "Something to know", "Title");
    ASSERT_EQ(boxes.shown(), 3);
    const QList<QStringList> expected = {{"Warning"}, {"Question"}, {"Information"}};
    EXPECT_EQ(pictures, expected);
}

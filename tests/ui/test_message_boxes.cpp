// The program's message boxes as they open for real: what a screen reader gets of them.
#include "platform/MessageBoxes.h"
#include "support/AccessibleCensus.h"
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

}  // namespace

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

/*
 * Test helpers that drive the program's widgets with QTest mouse and key events, as a user's hands
 * would, and read back a grid's data. Each function stands alone. pickItem and typeText begin with
 * a click, so the widget takes the focus or opens before any key arrives.
 */
#include "support/ControlDriver.h"

#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QTest>

namespace ldg::test {

void doubleClick(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    // The click above already sent the first press and release. This press, followed by
    // mouseDClick, matches the platform's second press and its double-click event.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
    // Runs only queued calls (QEvent::MetaCall) that the release posted, so the caller sees their
    // effects on return.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void pickItem(ComboList* list, int index)
{
    QTest::mouseClick(list, Qt::LeftButton);
    QAbstractItemView* view = list->view();
    const QModelIndex item = view->model()->index(index, list->modelColumn(), view->rootIndex());
    // The item highlighted, as the pointer over it does, and taken with Enter: a
    // click right after the drop-down opened is ignored for a while by Qt.
    view->setCurrentIndex(item);
    QTest::keyClick(view, Qt::Key_Return);
}

void typeText(QWidget* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    for (const QChar ch : text) {
        // Characters below 0x80 go through QTest's char overload. Others are sent as Key_unknown,
        // with the character as the event's text.
        if (ch.unicode() < 0x80)
            QTest::keyClick(box, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

QStringList shownColumn(const DataGrid& grid, int column)
{
    QStringList values;
    DataSource* source = grid.dataSource();
    // A null source gives an empty list. The column index is used unchecked, so it must lie within
    // each row's values.
    for (int i = 0; source && i < source->recordCount(); ++i)
        values << source->row(i).values[std::size_t(column)];
    return values;
}

}  // namespace ldg::test

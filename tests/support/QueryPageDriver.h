#pragma once
// Drives the "Advanced Searching" page the way a user does.
#include "advanced_search/QueryPage.h"
#include "window/Form1.h"
#include "widgets/ComboList.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QTabWidget>
#include <QTest>

#include <ostream>

// Failure messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace ldg::test {

// Picks item `index` from the list's drop-down, as a click on it would: the list
// takes the focus, opens, and the item is chosen.
inline void choose(QComboBox* list, int index)
{
    list->setFocus(Qt::MouseFocusReason);
    list->showPopup();
    list->view()->setCurrentIndex(list->model()->index(index, 0));
    QTest::keyClick(list->view(), Qt::Key_Return);
}

// The window shown and active, on the "Advanced Searching" page.
inline void openQueryPage(Form1& form)
{
    form.show();
    QApplication::setActiveWindow(&form);
    form.SSTab1->setCurrentIndex(Form1::AdvancedSearchingPage);
}

inline QLineEdit* filterBox(Form1& form, int k)
{
    return form.queryPage.se[std::size_t(k - 1)];
}

// The number of the filter box that has the focus, 0 for none.
inline int focusedFilterBox(Form1& form)
{
    for (int k = 1; k <= 10; ++k)
        if (filterBox(form, k)->hasFocus())
            return k;
    return 0;
}

// Clicks box k and types `text` into it, replacing what it held.
inline void typeInto(Form1& form, int k, const QString& text)
{
    QLineEdit* box = filterBox(form, k);
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(box, char(ch.unicode()));
        else  // a key with no code of its own, as a keyboard layout gives it
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

inline QString marker(const Form1& form)
{
    return form.queryPage.Frame2->title().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

inline QStringList items(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

}  // namespace ldg::test

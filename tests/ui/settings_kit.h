#pragma once
// Driving the settings pages through their real controls.
#include "window/Account.h"
#include "window/Form1.h"
#include "currency/CurrencyTimer.h"
#include "window/StatusBar.h"
#include "widgets/ComboList.h"
#include "settings/IniStore.h"
#include "support/MessageRecorder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace settings_kit {

inline QStringList items(const ldg::ComboList& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.itemText(i);
    return texts;
}

// The user picks item `index` with the keyboard, as from the drop-down.
inline void choose(ldg::ComboList* list, int index)
{
    list->setFocus(Qt::MouseFocusReason);
    // In the open drop-down the arrows move the highlight only; Enter chooses.
    list->showPopup();
    QAbstractItemView* view = list->view();
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
}

inline void chooseText(ldg::ComboList* list, const QString& text)
{
    const int index = list->findText(text);
    ASSERT_GE(index, 0) << qPrintable(text);
    choose(list, index);
}

inline void clickTab(QTabWidget* strip, int index)
{
    QTabBar* bar = strip->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
}

// The user clicks into a box and types `text` over what it holds.
inline void typeInto(QLineEdit* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

inline const QString kEmptyAccountWarning = QStringLiteral("No Records for Sorting Process ! ");

// The window shown and active, so that focus moves as for the user. The tests'
// accounts are empty: the warning of switching to one is not what they look at.
inline void showActive(ldg::Form1& form)
{
    ldg::test::answerQuietly(kEmptyAccountWarning);
    form.show();
    QApplication::setActiveWindow(&form);
}

// Account `account`'s main tab and inner page `page` shown, as the user clicks them.
inline void openPage(ldg::Form1& form, ldg::Account& account, int page)
{
    clickTab(form.SSTab1, account.mainTab);
    clickTab(account.innerStrip, page);
}

inline QString panel(ldg::Form1& form, int which)
{
    return form.sb1->panelText(which);
}

inline QString ini(const QString& section, const QString& key)
{
    return ldg::ReadIni(section, key, QStringLiteral("<missing>"));
}

}  // namespace settings_kit

// Boxes with a typing limit: a text the program puts in shows whole and is saved
// back whole; what the user types or pastes stops at the limit.
#include "settings_kit.h"

#include "widgets/FocusedText.h"
#include "widgets/TypingLimit.h"
#include "support/TestHome.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace ldg;
using namespace settings_kit;

TEST(TypingLimits, TheProgramsTextShowsWholeAndTypingCannotLengthenIt)
{
    test::TestHome home;
    home.writeSettings("[Currency1]\nValue1=2\n[Currency2]\nValue5=4\n");
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    const struct {
        const char* what;
        QLineEdit* box;
        int limit;
    } boxes[] = {
        {"currency title", form.account(1).currency.slot[0].title, 15},
        {"currency value", form.account(2).currency.slot[1].rate, 10},
        {"names", form.account(3).settings.nameBox, 20},
        {"width", form.account(1).settings.widthBox, 10},
        {"search text", form.account(2).search.box, 120},
        {"filter pattern", form.queryPage.se[9], 120},
    };
    for (const auto& b : boxes) {
        b.box->setEnabled(true);
        EXPECT_EQ(typingLimit(b.box), b.limit) << b.what;
        // Digits only: the numeric boxes take nothing else.
        const QString stored(b.limit + 5, QLatin1Char('7'));
        b.box->setText(stored);
        EXPECT_EQ(b.box->text(), stored) << b.what;
        // So is one the program writes into a box as it moves the focus there.
        b.box->clear();
        focusWithText(b.box, stored);
        EXPECT_EQ(b.box->text().toStdString(), stored.toStdString()) << b.what;

        b.box->setCursorPosition(3);
        QTest::keyClick(b.box, Qt::Key_1);
        EXPECT_EQ(b.box->text(), stored) << b.what;
        QTest::keyClick(b.box, Qt::Key_Backspace);  // shortening works, lengthening again does not
        QTest::keyClick(b.box, Qt::Key_1);
        EXPECT_EQ(b.box->text().toStdString(), ("77" + stored.mid(3)).toStdString()) << b.what;
        b.box->setSelection(0, 6);  // six characters typed over with one
        QTest::keyClick(b.box, Qt::Key_1);
        EXPECT_EQ(b.box->text().toStdString(), ("1" + stored.mid(7)).toStdString()) << b.what;

        b.box->clear();
        QTest::keyClicks(b.box, QString(b.limit + 2, QLatin1Char('1')));
        EXPECT_EQ(b.box->text(), QString(b.limit, QLatin1Char('1'))) << b.what;

        // Pasted as the context menu's Paste does (the numeric boxes drop Ctrl+V).
        QGuiApplication::clipboard()->setText(QString(b.limit + 1, QLatin1Char('2')));
        b.box->clear();
        b.box->paste();
        EXPECT_EQ(b.box->text().toStdString(), QString(b.limit, QLatin1Char('2')).toStdString()) << b.what;
    }
}

// A paste keeps the characters that fit where it goes, as a maximum length does;
// typing past the limit afterwards is still refused.
TEST(TypingLimits, APasteKeepsTheCharactersThatFit)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    QLineEdit* title = form.account(1).currency.slot[0].title;  // limit 15
    title->setEnabled(true);
    const struct {
        const char* what;
        QString before;
        int selectFrom, selectLength;  // the cursor alone when the length is 0
        QString pasted, after;
    } cases[] = {
        {"empty box", "", 0, 0, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO"},
        {"inside a text", "Dollar", 3, 0, "1234567890123", "Dol123456789lar"},
        {"over a selection", "Dollar", 1, 3, "abcdefghijklmn", "Dabcdefghijklar"},
        {"pair at the edge", "ABCDEFGHIJKLM", 13, 0, QString::fromUtf8("x\U0001F600z"), "ABCDEFGHIJKLMx"},
        {"pair that fits", "ABCDEFGHIJKL", 12, 0, QString::fromUtf8("x\U0001F600z"), QString::fromUtf8("ABCDEFGHIJKLx\U0001F600")},
        {"full box", "ABCDEFGHIJKLMNO", 4, 0, "xyz", "ABCDEFGHIJKLMNO"},
        {"the program's longer text", "United States Dollar", 0, 6, "0123456789", "012345 States Dollar"},
    };
    for (const auto& c : cases) {
        title->setText(c.before);
        title->setSelection(c.selectFrom, c.selectLength);
        QGuiApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(title, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(title->text().toStdString(), c.after.toStdString()) << c.what;

        const QString pasted = title->text();
        title->end(false);
        QTest::keyClick(title, Qt::Key_Q);
        if (pasted.size() >= 15) {
            EXPECT_EQ(title->text(), pasted) << c.what << ": typing past the limit";
        }
    }
}

TEST(TypingLimits, LongCurrencyTextsAreShownAndSavedBackWhole)
{
    const struct {
        int slot;
        const char *titleKey, *rateKey;
        QString title, rate;
    } currencySlots[] = {
        {0, "Value2", "Value3", "United States Dollar", "1234567,891"},
        {1, "Value6", "Value7", "Pound Sterling of Britain", "0,000000000001"},
    };
    QString stored = "[Currency2]\nValue1=3\nValue4=1\nValue5=20\nValue8=0\n";
    for (const auto& c : currencySlots)
        stored += QStringLiteral("%1=%2\n%3=%4\n").arg(c.titleKey, c.title, c.rateKey, c.rate);
    test::TestHome home;
    home.writeSettings(stored);
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    Account& account = form.account(2);
    for (const auto& c : currencySlots) {
        EXPECT_EQ(account.currency.slot[c.slot].title->text(), c.title);
        EXPECT_EQ(account.currency.slot[c.slot].rate->text(), c.rate);
    }
    openPage(form, account, CurrencyPage);
    QTest::mouseClick(account.currency.save, Qt::LeftButton);
    EXPECT_TRUE(messages.shown().empty());
    for (const auto& c : currencySlots) {
        EXPECT_EQ(ini("Currency2", c.titleKey), c.title);
        EXPECT_EQ(ini("Currency2", c.rateKey), c.rate);
    }
}

// The record detail message, shown by a double click on an account grid.
#include "window/Form1.h"
#include "editor/RecordDetail.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "support/AccessibleEvents.h"
#include "support/ControlDriver.h"
#include "support/MessageRecorder.h"
#include "support/RealMessageBoxes.h"
#include "support/IconButtonsStyle.h"
#include "support/TestHome.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <functional>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

const QString kNoSelection = "No Selected a Record in This Account ! \rPlease Select a Record ! ";

// A field of 300 lines: the detail of a record holding it is too tall for the screen.
QString threeHundredLines()
{
    QStringList lines;
    for (int line = 1; line <= 300; ++line)
        lines << QStringLiteral("line %1").arg(line);
    return lines.join('\n');
}

// A detail that shows its lines in a label, and one whose long field makes it scroll.
struct DetailCase {
    const char* what;
    QString field;
    bool scrolls;
};
QList<DetailCase> shortAndScrollingDetails()
{
    return {{"a short detail", "5", false}, {"a scrolling detail", threeHundredLines(), true}};
}

// Double-clicks row `row` of the grid, or for -1 the rows area below the last row.
void doubleClickRow(DataGrid& grid, int row)
{
    QTableView* view = grid.view();
    const QPoint at = row < 0 ? QPoint(5, view->viewport()->height() - 3)
                              : view->visualRect(view->model()->index(row, 0)).center();
    test::doubleClick(view->viewport(), at);
}

// The account's grid shows its records.
void showAccount(Form1& form, Account& account)
{
    form.SSTab1->setCurrentIndex(account.mainTab);
    if (account.number != 1)
        QTest::mouseClick(account.sortAll, Qt::LeftButton);
}

// The main window shown on account 1's page, the messages of its load kept quiet.
Account& showFirstAccount(Form1& form)
{
    form.show();
    Account& account = form.account(1);
    test::MessageRecorder quiet;
    showAccount(form, account);
    return account;
}

}  // namespace

TEST(RecordDetail, ShowsTwentyCaptionValueLinesTitledWithTheAccountName)
{
    for (int n = 1; n <= 3; ++n) {
        test::TestHome home;
        home.writeSettings(QStringLiteral("[Data%1]\nCaption2=Name\nCaption3=\n").arg(n));
        std::vector<QString> third = {"C-3", "Çağrı", "x", "", "100%", "", "", "", "", "", "", "", "", "",
                                      "", "", "", "", "", "last"};
        home.addRecords(n, {{"A-1", "first"}, {"B-2", "second"}, third});
        home.execute(QStringLiteral("UPDATE table%1 SET a4 = NULL WHERE a1 = 'C-3'").arg(n));
        test::MessageRecorder messages;
        Form1 form;
        form.show();
        Account& account = form.account(n);
        showAccount(form, account);
        form.setAccountName(account, "Renamed Book");  // read at the moment of showing
        messages.clear();

        doubleClickRow(*account.grid, 2);

        ASSERT_EQ(messages.shown().size(), 1u) << n;
        const ShownMessage& shown = messages.shown()[0];
        EXPECT_EQ(shown.kind, MessageKind::Information);
        EXPECT_EQ(shown.title, "Renamed Book");
        QString expected = account.spec->firstColumnCaptions[0] + ": C-3 \r"  // the default caption
                           "Name: Çağrı \r"
                           ": x \r";  // an empty caption starts with the colon
        expected += account.spec->firstColumnCaptions[3] + ":  \r";  // NULL: an empty value
        expected += account.spec->firstColumnCaptions[4] + ": 100% \r";
        expected += account.spec->firstColumnCaptions[5] + ":  \r";
        expected += account.spec->firstColumnCaptions[6] + ":  \r";
        for (int t = 1; t <= 12; ++t)
            expected += QStringLiteral("No Title%1:  \r").arg(t);
        expected += "No Title13: last ";
        EXPECT_EQ(shown.text, expected);
        // The grid keeps its row.
        EXPECT_EQ(account.grid->row(), 2);
    }
}

TEST(RecordDetail, AGridWithoutACurrentRowOnlyWarns)
{
    test::TestHome home;
    home.addRecords(1, {});
    home.addRecords(3, {{"only"}});
    test::MessageRecorder messages;
    Form1 form;
    form.show();
    struct Case {
        const char* what;
        int account;
        bool load;
    };
    const Case cases[] = {{"an empty account", 1, false}, {"an account never loaded", 2, false},
                          {"an account whose record is not selected", 3, true}};
    for (const Case& c : cases) {
        Account& account = form.account(c.account);
        form.SSTab1->setCurrentIndex(account.mainTab);
        if (c.load) {
            showAccount(form, account);
            account.source->setCurrentRecord(-1);
        }
        messages.clear();
        doubleClickRow(*account.grid, -1);
        ASSERT_EQ(messages.shown().size(), 1u) << c.what;
        EXPECT_EQ(messages.shown()[0].kind, MessageKind::Warning) << c.what;
        EXPECT_EQ(messages.shown()[0].title, "Ledgora") << c.what;
        EXPECT_EQ(messages.shown()[0].text, kNoSelection) << c.what;
    }
}

TEST(RecordDetail, TheRoutineTakesAnyGridAndTitle)
{
    test::TestHome home;
    home.addRecords(2, {{"x1", "x2"}});
    test::MessageRecorder messages;
    Form1 form;
    Account& account = form.account(2);
    showAccount(form, account);
    for (int c = 0; c < 20; ++c)
        form.DataGrid4->setColumnCaption(c, QStringLiteral("Q%1").arg(c + 1));
    form.DataGrid4->setDataSource(account.source);
    messages.clear();

    ShowRecordDetails(&form, *form.DataGrid4, "Chosen Account");

    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Chosen Account");
    const QStringList lines = messages.shown()[0].text.split('\r');
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines[0], "Q1: x1 ");
    EXPECT_EQ(lines[1], "Q2: x2 ");
    EXPECT_EQ(lines[19], "Q20:  ");
}

namespace {

// The size the information box has with `text` in its usual look, a label.
QSize usualInformationBoxSize(const QString& text, const QString& title)
{
    QMessageBox box;
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(title);
    box.setText(text);
    box.setIcon(QMessageBox::Information);
    box.setStandardButtons(QMessageBox::Ok);
    box.show();
    const QSize size = box.size();
    box.hide();
    return size;
}

bool onScreen(const QWidget& widget, const QRect& screen)
{
    return screen.contains(QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()));
}

}  // namespace

// The detail fits the screen's free area whatever its fields hold: a text too tall
// for it scrolls, every field of it reachable, and OK is on the screen; short
// fields show as a label, as any message does.
TEST(RecordDetail, ALongFieldScrollsInADetailThatFitsTheScreen)
{
    struct Case {
        const char* what;
        QString field;
        bool scrolls;
    };
    const Case cases[] = {
        {"short fields", "second", false},
        {"40,000 characters", QString(40000, QChar('w')), true},
        // Taller than a widget can be.
        {"100,000 emoji", QString::fromUtf8("\xF0\x9F\x98\x80").repeated(100000), true},
    };
    for (const Case& c : cases) {
        test::TestHome home;
        std::vector<QString> record(20, QString());
        record[0] = "first";
        record[1] = c.field;
        record[19] = "last";
        home.addRecords(2, {record});
        Form1 form;
        Account& account = form.account(2);
        {
            test::MessageRecorder quiet;
            showAccount(form, account);
        }
        const QString text = recordDetailText(*account.grid).replace('\r', '\n');
        bool closedByOk = false;
        test::RealMessageBoxes boxes([&](QMessageBox& box) {
            const QRect screen = box.screen()->availableGeometry();
            EXPECT_TRUE(screen.contains(box.frameGeometry())) << c.what;
            QAbstractButton* ok = box.button(QMessageBox::Ok);
            ASSERT_TRUE(ok && ok->isVisible() && onScreen(*ok, screen)) << c.what;
            EXPECT_EQ(box.defaultButton(), ok) << c.what;
            auto* view = box.findChild<QPlainTextEdit*>();
            if (c.scrolls) {
                ASSERT_TRUE(view && view->isVisible()) << c.what;
                // It takes the room it has.
                EXPECT_GE(box.height(), screen.height() * 3 / 4) << c.what << ": " << box.height();
                EXPECT_EQ(view->toPlainText(), text) << c.what;
                // The end of the text scrolls into sight.
                QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
                EXPECT_TRUE(view->textCursor().atEnd()) << c.what;
                EXPECT_TRUE(view->viewport()->rect().contains(view->cursorRect())) << c.what;
            } else {
                EXPECT_EQ(view, nullptr) << c.what;
                EXPECT_EQ(box.size(), usualInformationBoxSize(text, box.windowTitle())) << c.what;
            }
            QTest::mouseClick(ok, Qt::LeftButton);
            closedByOk = !box.isVisible();
        });
        ShowRecordDetails(&form, *account.grid, "Detail");
        EXPECT_EQ(boxes.shown(), 1) << c.what;
        EXPECT_TRUE(closedByOk) << c.what;
    }
}

namespace {

// The least a window manager's title bar needs for `title`: the title in bold
// beside a window menu and three buttons, each as wide as the bar is high.
int titleBarNeeds(const QWidget& box, const QString& title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) +
           4 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
}

// The visual lines the view lays out for the first `count` lines of its text.
int visualLines(QPlainTextEdit& view, int count)
{
    int lines = 0;
    for (QTextBlock block = view.document()->begin(); block.isValid() && count-- > 0; block = block.next()) {
        view.document()->documentLayout()->blockBoundingRect(block);  // laid out at the view's width
        lines += block.layout()->lineCount();
    }
    return lines;
}

}  // namespace

// Opened by a double click, the detail is heard as every message box is: the box
// is named by its title and its focus is on OK, which its lines label, so that
// they are heard with the focus; nothing describes the box with them again. A
// warning box says its own title and lines the same way.
TEST(RecordDetail, AScreenReaderHearsTheTitleThenTheLines)
{
    test::TestHome home;
    home.addRecords(1, {{"first", "5"}});
    Form1 form;
    Account& account = showFirstAccount(form);
    struct Heard {
        QString name, description;
        QAccessible::Role role;
        QString focus, focusLabels;
    };
    QList<Heard> heard;
    test::RealMessageBoxes boxes([&](QMessageBox& box) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(&box);
        ASSERT_TRUE(node);
        QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        ASSERT_TRUE(focused);
        EXPECT_EQ(QApplication::focusWidget()->window(), &box);
        heard << Heard{node->text(QAccessible::Name), node->text(QAccessible::Description), node->role(),
                       focused->text(QAccessible::Name) + " " + QString::number(focused->role()),
                       test::labelsOf(focused).join('|')};
    });
    const QString lines = recordDetailText(*account.grid).replace('\r', '\n');
    doubleClickRow(*account.grid, 0);
    WarningBox(&form, kNoSelection);
    ASSERT_EQ(boxes.shown(), 2);
    const QString ok = "OK " + QString::number(QAccessible::Button);
    const struct {
        QString name, lines;
    } expected[] = {
        {"Stock Account", lines},
        {"Ledgora", "No Selected a Record in This Account ! \nPlease Select a Record ! "},
    };
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(heard[i].role, QAccessible::AlertMessage) << i;
        EXPECT_EQ(heard[i].name, expected[i].name) << i;
        EXPECT_EQ(heard[i].description, "") << i;
        EXPECT_EQ(heard[i].focus, ok) << i;
        EXPECT_EQ(heard[i].focusLabels, expected[i].lines) << i;
    }
    EXPECT_TRUE(lines.startsWith("Stock Code: first \nStock Name: 5 \n"));
}

// A box opens once the gesture that asks for it has ended: after the release of
// the double click, as after the release of a click on a toolbar button. A box
// that becomes the active window while the button is still down is taken by a
// screen reader, still handling the press, for the window clicked in, and only
// its focused button is heard. Each box is then heard by its title, and the focus
// on its OK with its lines.
TEST(RecordDetail, ABoxIsAnnouncedAfterTheReleaseOfTheGestureThatOpensIt)
{
    enum class Gesture { DoubleClickRow, DoubleClickBelowTheRows, ClickUpdateRecord };
    const QString warning = QString(kNoSelection).replace('\r', '\n');
    const struct {
        const char* what;
        bool records;
        Gesture gesture;
        int releases;
        QString title;
    } cases[] = {
        {"the detail, by a double click on a row", true, Gesture::DoubleClickRow, 2, "Stock Account"},
        {"the warning, by a double click below the rows", false, Gesture::DoubleClickBelowTheRows, 2, "Ledgora"},
        {"the warning, by a click on Update Record", false, Gesture::ClickUpdateRecord, 1, "Ledgora"},
    };
    for (const auto& c : cases) {
        test::TestHome home;
        home.addRecords(1, c.records ? std::vector<std::vector<QString>>{{"first", "5"}}
                                     : std::vector<std::vector<QString>>{});
        Form1 form;
        Account& account = form.account(1);
        {
            test::MessageRecorder quiet;
            form.show();
            QApplication::setActiveWindow(&form);
            showAccount(form, account);
        }
        const QString lines = c.records ? recordDetailText(*account.grid).replace('\r', '\n') : warning;
        const test::AccessibleEvents events;
        QStringList heard;
        test::RealMessageBoxes boxes([&](QMessageBox& box) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&box)) << c.what;
            heard = events.heard();
        });
        if (c.gesture == Gesture::ClickUpdateRecord)
            QTest::mouseClick(form.Toolbar1->widgetForAction(form.toolbarButtons[3]), Qt::LeftButton);
        else
            doubleClickRow(*account.grid, c.gesture == Gesture::DoubleClickRow ? 0 : -1);
        ASSERT_EQ(boxes.shown(), 1) << c.what;
        const std::string sequence = heard.join('\n').toStdString();
        EXPECT_EQ(heard.count("release"), c.releases) << c.what << ":\n" << sequence;
        const QString alert = "alert " + c.title + ": ";
        EXPECT_EQ(heard.mid(heard.indexOf(alert)), QStringList({alert, "focus " + lines + " OK"}))
            << c.what << ":\n" << sequence;
    }
}

// A screen reader may handle the second press of the double click only once the
// detail is the active window, take the detail for the window clicked in and not
// announce it: the lines come with the focus on OK, whatever the order, and are
// heard once where the detail is announced as it opens.
TEST(RecordDetail, TheLinesAreHeardWhicheverTheScreenReaderHandlesFirst)
{
    for (const DetailCase& c : shortAndScrollingDetails()) {
        test::TestHome home;
        home.addRecords(1, {{"first", c.field}});
        Form1 form;
        Account& account = form.account(1);
        {
            test::MessageRecorder quiet;
            form.show();
            QApplication::setActiveWindow(&form);
            showAccount(form, account);
        }
        const QString lines = recordDetailText(*account.grid).replace('\r', '\n');
        const test::AccessibleEvents events;
        QStringList heard;
        test::RealMessageBoxes boxes([&](QMessageBox& box) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&box)) << c.what;
            heard = events.heard();
        });
        doubleClickRow(*account.grid, 0);
        ASSERT_EQ(boxes.shown(), 1) << c.what;
        const QStringList detail = heard.mid(heard.indexOf(QRegularExpression("^alert ")));
        const std::string sequence = detail.join('\n').left(2000).toStdString();
        ASSERT_FALSE(detail.isEmpty()) << c.what;
        // Announced as it opens.
        EXPECT_EQ(detail.filter(lines).size(), 1) << c.what << ":\n" << sequence;
        // Taken silently for the window clicked in.
        EXPECT_EQ(detail.last().toStdString(), ("focus " + lines + " OK").toStdString()) << c.what;
    }
}

// The detail is wide enough for its title in a window manager's title bar, and,
// when a long field makes its text scroll, for its lines at their usual width:
// a line the usual look shows whole is not broken in the scrolling view.
TEST(RecordDetail, TheDetailIsWideEnoughForItsTitleAndItsLines)
{
    for (const DetailCase& c : shortAndScrollingDetails()) {
        test::TestHome home;
        home.addRecords(1, {{"first", c.field}});
        Form1 form;
        Account& account = showFirstAccount(form);
        test::RealMessageBoxes boxes([&](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), "Stock Account");
            EXPECT_GE(box.width(), titleBarNeeds(box, box.windowTitle())) << c.what << ": " << box.width();
            auto* view = box.findChild<QPlainTextEdit*>();
            ASSERT_EQ(view != nullptr, c.scrolls) << c.what;
            if (!view)
                return;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
            // The record's first line, as wide as any line of the usual look, stays one line.
            EXPECT_EQ(visualLines(*view, 1), 1) << c.what << ": " << box.width();
            EXPECT_EQ(visualLines(*view, 3), 3) << c.what;
        });
        doubleClickRow(*account.grid, 0);
        EXPECT_EQ(boxes.shown(), 1) << c.what;
    }
}

// Qt's pixmap cache keeps each icon drawn under the key of the picture drawn: every
// detail opened draws the OK icon the first one drew, so openings leave no copies
// of it there (about 1.8 kB each on an X display, up to the cache's 10 MB limit).
TEST(RecordDetail, EveryOpeningDrawsTheOkIconTheFirstOneDrew)
{
    test::TestHome home;
    home.addRecords(1, {{"first", "5"}});
    const QString styleName = QApplication::style()->name();
    QApplication::setStyle(new test::IconButtonsStyle);
    Form1 form;
    Account& account = showFirstAccount(form);
    QList<qint64> drawn;
    test::RealMessageBoxes boxes([&](QMessageBox& box) {
        box.grab();  // drawn as the screen draws it
        const QAbstractButton* ok = box.button(QMessageBox::Ok);
        drawn << (ok->icon().isNull() ? 0 : ok->icon().pixmap(ok->iconSize()).cacheKey());
    });
    for (int opening = 0; opening < 5; ++opening)
        doubleClickRow(*account.grid, 0);
    ASSERT_EQ(boxes.shown(), 5);
    EXPECT_NE(drawn[0], 0);
    EXPECT_EQ(drawn, QList<qint64>(5, drawn[0]));
    QApplication::setStyle(styleName);
}

// OK is labelled by the text the detail shows, a label or the scrolling view, and
// that text says it labels OK, so a screen reader finds the link from either end;
// a label the view took the place of labels nothing.
TEST(RecordDetail, OkAndTheTextShownLabelEachOther)
{
    for (const DetailCase& c : shortAndScrollingDetails()) {
        test::TestHome home;
        home.addRecords(1, {{"first", c.field}});
        Form1 form;
        Account& account = showFirstAccount(form);
        const auto related = [](QWidget* widget, QAccessible::Relation match) {
            QList<QObject*> objects;
            for (const auto& [node, relation] : QAccessible::queryAccessibleInterface(widget)->relations(match))
                objects << node->object();
            return objects;
        };
        test::RealMessageBoxes boxes([&](QMessageBox& box) {
            QAbstractButton* ok = box.button(QMessageBox::Ok);
            QWidget* shown = box.findChild<QPlainTextEdit*>();
            QList<QLabel*> hidden;
            for (QLabel* label : box.findChildren<QLabel*>())
                if (label->text() == box.text() && label->isVisible())
                    shown = label;
                else if (label->text() == box.text())
                    hidden << label;
            ASSERT_TRUE(ok && shown && shown->isVisible()) << c.what;
            EXPECT_EQ(hidden.size(), c.scrolls ? 1 : 0) << c.what;
            EXPECT_EQ(related(ok, QAccessible::Label), QList<QObject*>{shown}) << c.what;
            EXPECT_EQ(related(shown, QAccessible::Labelled), QList<QObject*>{ok}) << c.what;
            for (QLabel* label : hidden)
                EXPECT_TRUE(related(label, QAccessible::Labelled).isEmpty()) << c.what;
        });
        doubleClickRow(*account.grid, 0);
        EXPECT_EQ(boxes.shown(), 1) << c.what;
    }
}

// A screen reader asks again about the objects a box told it of as it opened (a
// text or button named, shown, focused): while the box is open each answers, by
// the interface it was announced by, which is still its widget's, so the focused
// OK is the object announced before. For every kind of box, and for a detail
// whose text scrolls in a view that takes its label's place.
TEST(RecordDetail, EveryObjectABoxAnnouncesStaysWhileItIsOpen)
{
    test::TestHome home;
    home.addRecords(1, {{"first", "5"}, {"second", threeHundredLines()}});
    Form1 form;
    Account& account = showFirstAccount(form);
    const struct {
        const char* what;
        std::function<void()> open;
        bool scrolls;
    } boxes[] = {
        {"a warning", [&] { WarningBox(&form, kNoSelection); }, false},
        {"a question", [&] { ConfirmBox(&form, "Delete This Record ?"); }, false},
        {"a short detail", [&] { doubleClickRow(*account.grid, 0); }, false},
        {"a scrolling detail", [&] { doubleClickRow(*account.grid, 1); }, true},
    };
    for (const auto& c : boxes) {
        SCOPED_TRACE(c.what);
        const test::AccessibleEvents events;
        test::RealMessageBoxes look([&](QMessageBox& box) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
            EXPECT_EQ(box.findChild<QPlainTextEdit*>() != nullptr, c.scrolls);
            QObjectList inBox = box.findChildren<QObject*>();
            inBox << &box;
            QWidget* ok = box.defaultButton();
            EXPECT_EQ(QApplication::focusWidget(), ok);
            int okFocused = 0;
            for (const auto& announced : events.announced()) {
                if (!inBox.contains(announced.object))
                    continue;  // of the main window, or gone with a box before
                auto* object = const_cast<QObject*>(announced.object);
                QAccessibleInterface* node = QAccessible::accessibleInterface(announced.id);
                EXPECT_TRUE(node && node == QAccessible::queryAccessibleInterface(object))
                    << object->metaObject()->className() << " " << object->objectName().toStdString()
                    << ", announced by event 0x" << std::hex << announced.type << ", no longer answers";
                okFocused += object == ok && announced.type == QAccessible::Focus;
            }
            EXPECT_EQ(okFocused, 1) << "the focus on OK is announced once";
        });
        c.open();
        EXPECT_EQ(look.shown(), 1);
    }
}

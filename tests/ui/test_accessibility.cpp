// What a screen reader and automation tools get of the program's own widgets and
// of the controls that show no label: names, roles, texts and change events.
#include "settings_kit.h"

#include "window/PageLook.h"
#include "window/StatusBar.h"
#include "widgets/StatusPanel.h"
#include "editor/RecordEditor.h"
#include "widgets/DataGrid.h"
#include "posting/AmountDialog.h"
#include "support/AccessibleCensus.h"
#include "support/AccessibleEvents.h"
#include "support/QueryPageDriver.h"
#include "support/TestHome.h"

#include <QAccessible>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

using namespace ldg;
using namespace settings_kit;

namespace {

QAccessibleInterface* accessible(QObject* object)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(node, nullptr);
    return node;
}

QString nameOf(QObject* object)
{
    QAccessibleInterface* node = accessible(object);
    return node ? node->text(QAccessible::Name) : QString();
}

// The names of the objects the labelled-by relation gives for `object`.
QStringList labelsOf(QObject* object)
{
    QStringList names;
    if (QAccessibleInterface* node = accessible(object))
        for (const auto& [label, relation] : node->relations(QAccessible::Label))
            names << label->text(QAccessible::Name);
    return names;
}

// The text a box holds when it takes the focus: what a screen reader reads with
// the focus, asking after it.
class TextAtFocus : public QObject {
public:
    explicit TextAtFocus(QLineEdit* box) : box_(box) { box->installEventFilter(this); }
    ~TextAtFocus() override { box_->removeEventFilter(this); }

    const std::optional<QString>& text() const { return text_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            text_ = box_->text();
        return false;
    }

private:
    QLineEdit* box_;
    std::optional<QString> text_;
};

}  // namespace

// Each panel reads as a label of its text; every new text raises one
// name-changed event, writing the same text again none.
TEST(Accessibility, StatusPanelsReadAsLabelsAndAnnounceEachNewText)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    form.sb1->setKeyboardLockReader([] { return std::optional<KeyboardLocks>{}; });  // no lock shown
    showActive(form);
    const test::AccessibleEvents events;
    const QList<StatusPanel*> panels = form.sb1->findChildren<StatusPanel*>();
    ASSERT_EQ(panels.size(), 8);
    for (StatusPanel* panel : panels) {
        QAccessibleInterface* node = accessible(panel);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->role(), QAccessible::StaticText);
        EXPECT_EQ(node->text(QAccessible::Name), panel->text());
        EXPECT_EQ(node->text(QAccessible::Value), panel->text());
        if (QAccessibleTextInterface* text = node->textInterface())
            EXPECT_EQ(text->text(0, text->characterCount()), panel->text());
        else
            ADD_FAILURE() << "no text interface";
    }

    StatusPanel* messagePanel = panels.front();
    const struct {
        QString text;
        int eventsSoFar;
    } writes[] = {
        {" Account Settings Saved !", 1},
        {" Account Settings Saved !", 1},  // the same text: nothing new to say
        {" Records Sorted Normal !  Total Record = 4", 2},
        {"", 3},
    };
    for (const auto& write : writes) {
        form.sb1->setPanelText(StatusBar::MessagePanel, write.text);
        EXPECT_EQ(events.count(messagePanel, QAccessible::NameChanged), write.eventsSoFar) << write.text.toStdString();
        EXPECT_EQ(nameOf(messagePanel), write.text);
    }
}

// The toolbar buttons show only their pictures; a screen reader gets the
// command, as the tooltip says it, as the name and the tooltip, with the key, as the description.
TEST(Accessibility, ToolbarButtonsAreNamedByTheirCommands)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    const std::map<int, QString> commands = {
        {2, "Add New Record"},       {3, "Update Record"},          {4, "Delete Record"},
        {5, "Export to Excel"},      {7, "First Record"},           {8, "Back Record"},
        {9, "Next Record"},          {10, "Last Record"},           {12, "Insert a Value"},
        {13, "Remove a Value"},      {14, "Insert Multiple Values"}, {15, "Remove Multiple Values"},
        {17, "Sort All Records"},    {19, "Compact and Repair Database"}, {21, "Notepad"},
        {22, "Calculator"},          {24, "About Programmer"},
    };
    for (const auto& [index, command] : commands) {
        QAction* action = form.toolbarButtons[std::size_t(index)];
        auto* button = qobject_cast<QToolButton*>(form.Toolbar1->widgetForAction(action));
        ASSERT_TRUE(button) << index;
        QAccessibleInterface* node = accessible(button);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->role(), QAccessible::Button) << index;
        EXPECT_EQ(node->text(QAccessible::Name), command) << index;
        EXPECT_EQ(node->text(QAccessible::Description), action->toolTip()) << index;
        EXPECT_TRUE(action->toolTip().trimmed().startsWith(command)) << index << " is named as its tooltip says";
        EXPECT_TRUE(button->text().isEmpty()) << index;
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << index;
    }
}

// Before an account is chosen each filter box is named by its place; once one
// is, by its own column, also after another account or another match mode is
// chosen.
TEST(Accessibility, FilterBoxesAreNamedByTheirPlaceThenByTheirColumns)
{
    test::TestHome home;
    home.writeSettings("[Data1]\nCaption1=Stock Code\nCaption4=Price\n[Data2]\nCaption7=Colour\n");
    test::MessageRecorder messages;
    Form1 form;
    test::openQueryPage(form);
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(nameOf(test::filterBox(form, k)), QStringLiteral("Filter box %1").arg(k));
    for (int account : {1, 2}) {
        test::choose(form.queryPage.Combo7, account - 1);
        const DataGrid* grid = form.account(account).grid;
        for (int k = 1; k <= 10; ++k)
            EXPECT_EQ(nameOf(test::filterBox(form, k)), grid->columnCaption(k - 1)) << account << " box " << k;
    }
    EXPECT_EQ(nameOf(test::filterBox(form, 7)), "Colour");

    QTest::mouseClick(test::filterBox(form, 4), Qt::LeftButton);
    test::choose(form.queryPage.Combo8, 1);  // another match mode for box 4
    QAccessibleInterface* box4 = accessible(test::filterBox(form, 4));
    ASSERT_TRUE(box4);
    EXPECT_EQ(box4->text(QAccessible::Name), form.account(2).grid->columnCaption(3));
    EXPECT_EQ(box4->text(QAccessible::Description), test::filterBox(form, 4)->toolTip());
}

// The boxes, grids and dialogs that show no label of their own get a name from
// their tooltip, caption or command.
TEST(Accessibility, ControlsWithoutALabelAreNamed)
{
    test::TestHome home;
    home.writeSettings("[Company Name2]\nName=Suppliers\n");
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    std::vector<std::pair<QObject*, QString>> expected;
    for (Account& account : form.accounts()) {
        expected.emplace_back(account.search.box, "Search Record");
        expected.emplace_back(account.settings.nameBox, "Please Select a Setting !");
        expected.emplace_back(account.settings.widthBox, "Change Table Lenghts");
        for (const CurrencySlotBoxes& slot : account.currency.slot) {
            expected.emplace_back(slot.title, "Title Box");
            expected.emplace_back(slot.rate, "Currency Value Box");
        }
        expected.emplace_back(account.grid->view(), account.grid->caption());
    }
    for (const auto& [object, name] : expected) {
        EXPECT_FALSE(name.isEmpty());
        EXPECT_EQ(nameOf(object), name) << object->objectName().toStdString();
    }
    EXPECT_EQ(nameOf(form.account(2).grid->view()), "Suppliers");

    // The name box takes the name of the change chosen for it.
    Account& first = form.account(1);
    openPage(form, first, AccountSettingsPage);
    settings_kit::choose(first.settings.kind, 0);
    EXPECT_EQ(nameOf(first.settings.nameBox), first.settings.kind->text());

    // The query grid takes the chosen account's caption.
    test::openQueryPage(form);
    test::choose(form.queryPage.Combo7, 1);
    EXPECT_EQ(nameOf(form.DataGrid4->view()), "Suppliers");

    for (const auto& [direction, command] : {std::pair{PostingDirection::Insert, "Insert Multiple Values"},
                                             std::pair{PostingDirection::Remove, "Remove Multiple Values"}}) {
        AmountDialog dialog(form, direction);
        EXPECT_EQ(nameOf(&dialog), command);
        EXPECT_EQ(nameOf(dialog.Text1), command);
    }
}

// A list's prompt is its text: drawn as an item's text is, in the list's own
// colours (enabled or disabled), and read out as its name and value.
TEST(Accessibility, ListPromptsAreTheListsOwnText)
{
    const QString prompt = QStringLiteral("Select For Accounts !");
    ComboList list;
    applyPageLook(&list);
    list.resize(240, 22);
    list.setPrompt(prompt);
    const QImage promptEnabled = list.grab().toImage();
    list.setEnabled(false);
    const QImage promptDisabled = list.grab().toImage();

    ComboList twin;
    applyPageLook(&twin);
    twin.resize(240, 22);
    twin.appendItem(prompt);
    twin.setCurrentIndex(0);
    EXPECT_TRUE(promptEnabled == twin.grab().toImage()) << "the prompt is drawn as the item";
    twin.setEnabled(false);
    EXPECT_TRUE(promptDisabled == twin.grab().toImage()) << "disabled, the prompt looks as a disabled item";
    EXPECT_FALSE(promptEnabled == promptDisabled);

    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    const struct {
        ComboList* list;
        QString text;
    } lists[] = {
        {form.account(1).search.column, "Please Select a Table Name !"},
        {form.account(3).search.column, "Please Select a Table Name !"},
        {form.account(2).settings.kind, "Please Select a Setting !"},
        {form.queryPage.Combo7, "Select For Accounts !"},
        {form.queryPage.Combo8, "Select For Queries !"},
    };
    for (const auto& shown : lists) {
        QAccessibleInterface* node = accessible(shown.list);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->role(), QAccessible::ComboBox);
        EXPECT_EQ(node->text(QAccessible::Name), shown.text) << shown.list->objectName().toStdString();
        EXPECT_EQ(node->text(QAccessible::Value), shown.text) << shown.list->objectName().toStdString();
    }

    // Going back to the prompt is announced with the prompt as the new value.
    const test::AccessibleEvents events;
    test::openQueryPage(form);
    test::choose(form.queryPage.Combo7, 0);
    QTest::mouseClick(test::filterBox(form, 2), Qt::LeftButton);
    test::choose(form.queryPage.Combo8, 1);  // the box gets the focus back, the list its prompt
    EXPECT_EQ(form.queryPage.Combo8->text(), "Select For Queries !");
    EXPECT_EQ(events.lastValue(form.queryPage.Combo8), "Select For Queries !");
    EXPECT_EQ(accessible(form.queryPage.Combo8)->text(QAccessible::Value), "Select For Queries !");
    EXPECT_EQ(nameOf(form.queryPage.Combo8), "Select For Queries !");
}

// The program moves the focus into a box it has just written: a kind chosen on
// "Account Settings" empties the name box, a column chosen for widths shows its
// width, a search column empties the search box. A screen reader takes a box
// whose text or caret changes before it gets the focus for the focused object at
// once, unannounced, and reads a name change of the focused box as a message of
// its own: the box's focus comes before its text events, its name changes before
// its focus, and the focus is heard with the box's name.
TEST(Accessibility, ABoxTheProgramFocusesIsHeardWithItsNameAndText)
{
    test::TestHome home;
    home.addRecords(1, {{"apple"}});
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    Account& account = form.account(1);
    const AccountSettingsControls& s = account.settings;
    const struct {
        const char* what;
        std::function<void()> before;  // what the user did first
        std::function<void()> choice;
        QLineEdit* box;
        QString name, text;
    } cases[] = {
        {"a kind with a name box",
         [&] {
             openPage(form, account, AccountSettingsPage);
             chooseText(s.kind, "Change Account Name");
             typeInto(s.nameBox, "Shop");
         },
         [&] { chooseText(s.kind, "Change Main Table Name"); }, s.nameBox, "Change Main Table Name", ""},
        {"a column for its width",
         [&] {
             openPage(form, account, AccountSettingsPage);
             chooseText(s.kind, "Change Table Lenghts");
         },
         [&] { chooseText(s.column, "(2) Second Table"); }, s.widthBox, "Change Table Lenghts", "2000"},
        {"a search column",
         [&] {
             openPage(form, account, SearchPage);
             typeInto(account.search.box, "apple");
         },
         [&] { choose(account.search.column, 0); }, account.search.box, "Search Record", ""},
    };
    const std::set<QAccessible::Event> textChanges = {QAccessible::TextInserted, QAccessible::TextRemoved,
                                                      QAccessible::TextUpdated};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        TextAtFocus atFocus(c.box);
        const test::AccessibleEvents events;
        c.choice();
        EXPECT_EQ(QApplication::focusWidget(), c.box);
        EXPECT_EQ(c.box->text(), c.text);
        EXPECT_EQ(atFocus.text(), std::optional(c.text)) << "the focus is heard with the text in place";
        const std::vector<QAccessible::Event> types = events.typesOf(c.box);
        const auto focus = std::find(types.begin(), types.end(), QAccessible::Focus);
        ASSERT_NE(focus, types.end()) << "no focus event";
        EXPECT_EQ(std::find(types.begin(), focus, QAccessible::TextCaretMoved), focus)
            << "the caret moves before the focus";
        for (auto type = focus; type != types.end(); ++type)
            EXPECT_FALSE(textChanges.count(*type)) << "text change 0x" << std::hex << *type << " after the focus";
        EXPECT_EQ(std::find(focus, types.end(), QAccessible::NameChanged), types.end())
            << "the name changes after the focus";
        EXPECT_TRUE(events.heard().contains("focus " + c.name)) << events.heard().join(" | ").toStdString();
    }
}

// With a screen reader listening to the keyboard, Qt's bridge holds each key
// until the screen reader lets it pass and then hands it to the widget it was
// meant for once more: the Return that chose an item from a drop-down list
// reaches the list's closed drop-down again. The choice is made once, and its
// handler runs once (run twice, it writes a focused box's name again, which a
// screen reader reads as a message of its own).
TEST(Accessibility, AChoiceFromADropDownIsMadeOnceWhenItsKeyComesBack)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    Account& account = form.account(1);
    openPage(form, account, AccountSettingsPage);
    const test::AccessibleEvents events;
    ComboList* kinds = account.settings.kind;
    int choices = 0;
    QObject::connect(kinds, &ComboList::clicked, kinds, [&choices] { ++choices; });
    kinds->setFocus(Qt::MouseFocusReason);
    kinds->showPopup();
    QAbstractItemView* view = kinds->view();
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_FALSE(view->isVisible());
    QTest::keyClick(view, Qt::Key_Return);  // handed back by the bridge
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(kinds->text(), "Change Main Table Name");
    EXPECT_EQ(events.count(account.settings.nameBox, QAccessible::NameChanged), 1);
    EXPECT_EQ(QApplication::focusWidget(), account.settings.nameBox);
}

// The desktop's bridge carries no value text of a list: a list is named by the
// item or prompt it shows (by its label or tooltip while it shows nothing),
// before and after a choice; the choice's value-changed event is what the bridge
// passes on as the name's change. Its frame reaches a screen reader through the
// labelled-by relation.
TEST(Accessibility, ListsAreNamedByWhatTheyShowAndLabelledByTheirFrames)
{
    test::TestHome home;
    home.writeSettings("[Data1]\nCaption2=Stock Sale Price\n");
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    const QueryControls& query = form.queryPage;
    const VisualControls& visual = form.visualPage;
    const CurrencySlotBoxes& currency = form.account(1).currency.slot[0];
    enum Page { None, Query, Currency, Visual };
    const struct {
        Page page;
        ComboList* list;
        int item;  // the item chosen
        QString before, after;
        QString label;  // "" for a list with no label
    } lists[] = {
        {Query, query.Combo7, 0, "Select For Accounts !", "Stock Account", "Select Account"},
        // The mode goes to the active filter box; the list shows its prompt again.
        {Query, query.Combo8, 1, "Select For Queries !", "Select For Queries !", "Select Query"},
        {Query, query.r1, 1, "Do Not Sort The Filter", "Sort A to Z The Filter", "Select Row Type"},
        {Query, query.r2, 1, "Stock Code", "Stock Sale Price", "Select Table"},
        {Currency, currency.table, 2, "No Currency", "Stock Sale Price", ""},
        {Currency, currency.operation, 1, "Mathematical Process Box", " / ", ""},
        {Visual, visual.Combo13, 1, "MS Sans Serif", "Arial Black", "Font Type"},
        {Visual, visual.Combo14, 2, "Size 8", "Size 12", "Font Size"},
        {Visual, visual.Combo15, 1, "Black", "Blue", "Font Color"},
        {Visual, visual.Combo16, 1, "Normal", "Bold", "Font Effect"},
        {Visual, visual.Combo17, 1, "Yellow", "Gray", "Background Color"},
        {Visual, form.Combo18, 1, "Normal", "Level 1", "Transparency Level"},
    };
    const test::AccessibleEvents events;
    Page shown = None;
    for (const auto& c : lists) {
        if (c.page != shown && c.page == Query)
            clickTab(form.SSTab1, Form1::AdvancedSearchingPage);
        else if (c.page != shown && c.page == Currency)
            openPage(form, form.account(1), CurrencyPage);
        else if (c.page != shown)
            clickTab(form.SSTab1, Form1::VisualSettingsPage);
        shown = c.page;
        const std::string what = c.list->objectName().toStdString();
        EXPECT_EQ(nameOf(c.list), c.before) << what << " before the choice";
        test::choose(c.list, c.item);
        EXPECT_EQ(nameOf(c.list), c.after) << what << " after the choice";
        EXPECT_EQ(nameOf(c.list), c.list->text()) << what;
        EXPECT_EQ(events.lastValue(c.list), c.after) << what;
        EXPECT_EQ(labelsOf(c.list), c.label.isEmpty() ? QStringList() : QStringList{c.label}) << what;
    }
}

// A list that no titled frame names is still named by what it shows; its
// description says what it is for, in the words of its page, and the currency
// boxes say which of the two slots they belong to.
TEST(Accessibility, ListsOutsideAFrameSayWhatTheyAreFor)
{
    test::TestHome home;
    home.writeSettings("[Input - Output1]\nIndex=3\n[RowType2]\nType=Sort A to Z The Records\n"
                       "[RowTypeTable2]\nTable=Seller's Name\n");
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    struct Described {
        QWidget* control;
        QString name;  // a list's while it shows nothing
        QString description;
    };
    std::vector<Described> expected = {
        {form.account(1).inputOutput.list, "", "Input - Output Settings: Table"},
        {form.account(2).sortType, "", "Record Sorting Settings: Row Type"},
        {form.account(2).sortColumn, "", "Record Sorting Settings: Table"},
    };
    for (Account& account : form.accounts()) {
        expected.push_back({account.search.column, "", "Search Record: Table Name"});
        expected.push_back({account.settings.kind, "", "Account Settings: Setting"});
        expected.push_back({account.settings.column, "", "Account Settings: Table"});
        for (int k = 1; k <= 2; ++k) {
            const CurrencySlotBoxes& slot = account.currency.slot[std::size_t(k - 1)];
            const QString number = QString::number(k);
            expected.push_back({slot.table, "", "Currency Settings: Table Box " + number});
            expected.push_back({slot.title, "Title Box", "Currency Settings: Title Box " + number});
            expected.push_back({slot.rate, "Currency Value Box", "Currency Settings: Currency Value Box " + number});
            expected.push_back({slot.operation, "Mathematical Process Box",
                                "Currency Settings: Mathematical Process Box " + number});
        }
    }
    for (const Described& d : expected) {
        const std::string what = d.control->objectName().toStdString();
        QAccessibleInterface* node = accessible(d.control);
        ASSERT_TRUE(node) << what;
        if (auto* list = qobject_cast<ComboList*>(d.control)) {
            EXPECT_EQ(node->role(), QAccessible::ComboBox) << what;
            EXPECT_EQ(node->text(QAccessible::Name), list->text().isEmpty() ? d.name : list->text()) << what;
        } else {
            EXPECT_EQ(node->role(), QAccessible::EditableText) << what;
            EXPECT_EQ(node->text(QAccessible::Name), d.name) << what;
        }
        EXPECT_EQ(node->text(QAccessible::Description), d.description) << what;
    }
    // What a screen reader says of one list of each page.
    EXPECT_EQ(nameOf(form.account(1).inputOutput.list), "Stock Piece");
    EXPECT_EQ(nameOf(form.account(2).sortType), "Sort A to Z The Records");
    EXPECT_EQ(nameOf(form.account(2).sortColumn), "Seller's Name");
    EXPECT_EQ(nameOf(form.account(1).search.column), "Please Select a Table Name !");
    EXPECT_EQ(nameOf(form.account(1).settings.kind), "Please Select a Setting !");
    EXPECT_EQ(nameOf(form.account(1).currency.slot[1].table), "No Currency");
}

// The lock panels show the same text whether the lock is on or off; a screen
// reader hears the state in the name, once for every change.
TEST(Accessibility, LockPanelsSayWhetherTheLockIsOn)
{
    test::TestHome home;
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    std::optional<KeyboardLocks> keyboard;
    form.sb1->setKeyboardLockReader([&keyboard] { return keyboard; });
    const test::AccessibleEvents events;
    auto* caps = const_cast<StatusPanel*>(form.sb1->panel(StatusBar::CapsLockPanel));
    auto* num = const_cast<StatusPanel*>(form.sb1->panel(StatusBar::NumLockPanel));
    const struct {
        std::optional<KeyboardLocks> state;
        QString caps, num;
        int capsEvents, numEvents;  // name-changed events so far
    } cases[] = {
        {KeyboardLocks{true, false}, "CAPS on", "NUM off", 1, 1},
        {KeyboardLocks{true, false}, "CAPS on", "NUM off", 1, 1},  // nothing new to say
        {KeyboardLocks{false, false}, "CAPS off", "NUM off", 2, 1},
        {std::nullopt, "", "", 3, 2},
        {KeyboardLocks{false, true}, "CAPS off", "NUM on", 4, 3},
    };
    for (const auto& c : cases) {
        keyboard = c.state;
        QTest::keyClick(form.account(1).search.box, Qt::Key_CapsLock);
        const std::string what = (c.caps + "/" + c.num).toStdString();
        EXPECT_EQ(nameOf(caps), c.caps) << what;
        EXPECT_EQ(nameOf(num), c.num) << what;
        EXPECT_EQ(caps->text(), c.state ? "CAPS" : "") << what;
        EXPECT_EQ(events.count(caps, QAccessible::NameChanged), c.capsEvents) << what;
        EXPECT_EQ(events.count(num, QAccessible::NameChanged), c.numEvents) << what;
    }
}

// Over every page state, the record editor and the amount dialogs, no object
// that shows a text or a picture is nameless, nor any control the user works
// with or window. (What stays nameless: empty cells, empty lock panels, and the
// containers: pages, tab strips, the toolbar and the status bar.)
TEST(Accessibility, NothingShownIsNameless)
{
    test::TestHome home;
    for (int table = 1; table <= 3; ++table)
        home.addRecords(table, {{"first", "5", "x"}, {"second", "7", "y"}});
    test::MessageRecorder messages;
    Form1 form;
    showActive(form);
    test::AccessibleCensus census;
    for (Account& account : form.accounts())
        for (int page = SearchPage; page <= CurrencyPage; ++page) {
            openPage(form, account, page);
            census.add(&form);
        }
    clickTab(form.SSTab1, Form1::AdvancedSearchingPage);
    test::choose(form.queryPage.Combo7, 0);
    QTest::mouseClick(form.queryPage.Command8, Qt::LeftButton);  // Find Records
    census.add(&form);
    clickTab(form.SSTab1, Form1::VisualSettingsPage);
    census.add(&form);

    openPage(form, form.account(1), SearchPage);
    form.account(1).grid->view()->selectRow(0);
    for (RecordEditorMode mode : {RecordEditorMode::Add, RecordEditorMode::Update}) {
        const std::unique_ptr<RecordEditor> editor = PrepareRecordEditor(form, mode);
        ASSERT_TRUE(editor);
        editor->show();
        census.add(editor.get());
    }
    for (PostingDirection direction : {PostingDirection::Insert, PostingDirection::Remove}) {
        AmountDialog dialog(form, direction);
        dialog.show();
        census.add(&dialog);
    }

    std::cout << census.summary().toStdString() << "\nnameless: " << census.namelessRoles().toStdString() << '\n';
    EXPECT_TRUE(census.namelessShowing().isEmpty()) << census.namelessShowing().join('\n').toStdString();
    const QStringList namelessControls = census.namelessOf(
        {QAccessible::EditableText, QAccessible::ComboBox, QAccessible::Table, QAccessible::Button,
         QAccessible::CheckBox, QAccessible::RadioButton, QAccessible::PageTab, QAccessible::Dialog,
         QAccessible::Window, QAccessible::Grouping});
    EXPECT_TRUE(namelessControls.isEmpty()) << namelessControls.join('\n').toStdString();
}

// The "Advanced Searching" page: its controls at their design places, the lists
// the load fills, and the reset after an account's names or columns change.
#include "advanced_search/QueryPage.h"

#include "advanced_search/FilterQuery.h"
#include "advanced_search/QueryPageHandlers.h"
#include "window/Form1.h"
#include "window/PageLook.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "widgets/DialogLook.h"
#include "widgets/Twips.h"
#include "widgets/TypingLimit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace ldg {
namespace {

// The width given to each of the result grid's columns when the page is built and when it is
// reset.
constexpr double kResultColumnWidth = 1514.835;

// A frame's pointer-to-member names the QueryControls field to fill; places are in twips with the
// top measured above the tab strip.
struct FrameDesign {
    QGroupBox* QueryControls::*member;
    const char* name;
    const char* caption;
    double left, top, width, height;
};
// Frame2 has no caption because its title later holds the active box's marker.
const FrameDesign kFrames[] = {
    {&QueryControls::Frame1, "Frame1", "Select Account", 120, 480, 3975, 743},
    {&QueryControls::Frame4, "Frame4", "Select Query", 4320, 480, 3135, 743},
    {&QueryControls::Frame3, "Frame3", "Total Record", 7680, 480, 1695, 743},
    {&QueryControls::Frame34, "Frame34", "Select Row Type", 120, 1328, 3975, 743},
    {&QueryControls::Frame35, "Frame35", "Select Table", 4320, 1328, 3135, 743},
    {&QueryControls::Frame2, "Frame2", "", 120, 2183, 12502, 1055},
};

// A list goes into the frame `frame` names, so that frame must be built before it.
struct ListDesign {
    ComboList* QueryControls::*member;
    const char* name;
    QGroupBox* QueryControls::*frame;
    double width;
    const QString* prompt;  // null: a list without an edit part
};
const ListDesign kLists[] = {
    {&QueryControls::Combo7, "Combo7", &QueryControls::Frame1, 3495, &kAccountPrompt},
    {&QueryControls::Combo8, "Combo8", &QueryControls::Frame4, 2655, &kQueryPrompt},
    {&QueryControls::r1, "r1", &QueryControls::Frame34, 3495, nullptr},
    {&QueryControls::r2, "r2", &QueryControls::Frame35, 2655, nullptr},
};

struct ButtonDesign {
    QPushButton* QueryControls::*member;
    const char* name;
    const char* caption;
    const char* toolTip;
    double left, top;
};
// Every button is 1575 by 315 twips; the tooltips name the main window's keys for the same action.
const ButtonDesign kButtons[] = {
    {&QueryControls::clbox, "clbox", "Clear Active Box", " F11 ", 7680, 1388},
    {&QueryControls::clquer, "clquer", "Clear Queries", "", 9338, 1388},
    {&QueryControls::Command7, "Command7", "Clear All Boxes", " F12 ", 7680, 1793},
    {&QueryControls::Command8, "Command8", "Find Records", " Enter ", 9338, 1793},
};

// The filter boxes' focus, mouse and Tab events, passed on to the page's handlers.
class FilterBoxEvents : public QObject {
public:
    FilterBoxEvents(Form1& form, QObject* parent) : QObject(parent), form_(form) {}

protected:
    // Watches only the filter boxes, so `watched` is always a QLineEdit; returning false passes
    // every event except Tab on to the box.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = static_cast<QLineEdit*>(watched);
        switch (event->type()) {
        case QEvent::FocusOut:
            // The box keeps its window's focus while a message box, a drop-down or
            // another application holds the keyboard; otherwise it has left.
            pausedBox_ = handedBack(*static_cast<QFocusEvent*>(event)) ? box : nullptr;
            break;
        case QEvent::FocusIn: {
            // The focus only coming back to the box that had it is no move into the
            // box. The program's move into a box while its window is not active also
            // arrives as the window's focus coming back, and is a move.
            const bool back = box == pausedBox_ && handedBack(*static_cast<QFocusEvent*>(event));
            pausedBox_ = nullptr;
            if (!back)
                FilterBox_GotFocus(form_, box);
            break;
        }
        case QEvent::MouseButtonPress:
            FilterBox_MouseDown(form_, box);
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Keys other than Tab and Backtab are left to the box.
            if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
                break;
            // The keypad flag is dropped so a keypad-sent Tab counts like the main one.
            const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
            if (key->key() == Qt::Key_Tab && held == Qt::NoModifier)
                FilterBox_Tab(form_, box, false);
            else if (held == Qt::ShiftModifier)
                FilterBox_Tab(form_, box, true);
            // Tab with Ctrl, Alt or other modifiers is swallowed without moving the focus.
            return true;  // Tab never reaches the toolkit's own focus moves
        }
        default:
            break;
        }
        return false;
    }

private:
    // Focus lost or regained because the window was deactivated or a popup opened and closed.
    static bool handedBack(const QFocusEvent& event)
    {
        return event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason;
    }

    Form1& form_;
    // Reset on every FocusIn, so only the FocusIn that directly follows such a loss can count as a
    // return.
    const QLineEdit* pausedBox_ = nullptr;  // the box that had the focus when its window lost it
};

void buildFilterBoxes(Form1& form, QueryControls& page)
{
    // Parented to Frame2 so the event filter lives as long as the boxes it watches.
    auto* events = new FilterBoxEvents(form, page.Frame2);
    for (int k = 1; k <= kFilterBoxCount; ++k) {
        QLineEdit* box = page.se[std::size_t(k - 1)] = new QLineEdit(page.Frame2);
        box->setObjectName(QStringLiteral("se%1").arg(k));
        applyPageLook(box);
        limitTyping(box, 120);
        // The boxes stay disabled until Combo7_Click enables them for a chosen account.
        box->setEnabled(false);
        // Named by its place until an account's captions name it by its column.
        box->setAccessibleName(QStringLiteral("Filter box %1").arg(k));
        // Two rows of five, 2400 twips apart: box 7 sits at column (7 - 1) % 5 = 1, so left 2640,
        // and in the second row at top 578.
        placeTwips(box, 240 + 2400 * ((k - 1) % 5), k <= 5 ? 280 : 578, 2415, 315);
        box->installEventFilter(events);
    }
}

void buildResultGrid(Form1& form)
{
    DataGrid* grid = form.DataGrid4;
    QFont cells(QStringLiteral("MS Sans Serif"));
    cells.setPointSizeF(8.25);
    grid->setGridFont(cells);
    grid->setHeaderFont(QStringLiteral("Arial"), 9);
    grid->setBackColor(kDialogBoxBack);
    grid->setForeColor(grid->palette().color(QPalette::WindowText));
    for (int column = 0; column < kUserFieldCount; ++column)
        grid->setColumnWidth(column, kResultColumnWidth);
    // Activating a row shows its record detail through DataGrid4_RowActivate.
    QObject::connect(grid, &DataGrid::rowActivated, &form, [&form] { DataGrid4_RowActivate(form); });
}

// Only appends; the reset clears Combo7 before calling this so names are not listed twice.
void appendAccountNames(Form1& form)
{
    for (const Account& account : form.accounts())
        form.queryPage.Combo7->appendItem(form.accountName(account));
}

}  // namespace

void BuildQueryPage(Form1& form, QWidget* pageWidget)
{
    QueryControls& page = form.queryPage;
    // Frames are built first because the lists, Text11, and the filter boxes are created inside
    // them.
    for (const FrameDesign& design : kFrames) {
        QGroupBox* frame = page.*design.member = new QGroupBox(QLatin1String(design.caption), pageWidget);
        frame->setObjectName(QLatin1String(design.name));
        frame->setFont(tahoma(9));
        QPalette palette = frame->palette();
        setEnabledColor(palette, QPalette::WindowText, kDialogInk);
        frame->setPalette(palette);
        placeTwips(frame, design.left, design.top - kTabsHeight, design.width, design.height);
    }
    for (const ListDesign& design : kLists) {
        ComboList* list = page.*design.member = new ComboList(page.*design.frame);
        list->setObjectName(QLatin1String(design.name));
        applyPageLook(list);
        if (design.prompt)
            list->setPrompt(*design.prompt);
        // Only the account list starts enabled; the rest wait for an account to be chosen.
        list->setEnabled(design.member == &QueryControls::Combo7);
        placeTwips(list, 240, 280, design.width, 315);
    }
    // The lists' guard: each keeps its text at its last focus gain in its tag.
    for (ComboList* list : {page.Combo7, page.Combo8})
        QObject::connect(list, &ComboList::gotFocus, list, [list] { list->setTag(list->text()); });

    // Text11 is a read-only record count that starts at "0" and is filled by the search.
    page.Text11 = new QLineEdit(QStringLiteral("0"), page.Frame3);
    page.Text11->setObjectName(QStringLiteral("Text11"));
    applyPageLook(page.Text11);
    page.Text11->setReadOnly(true);
    limitTyping(page.Text11, 20);
    page.Text11->setAlignment(Qt::AlignCenter);
    page.Text11->setEnabled(false);
    placeTwips(page.Text11, 240, 280, 1215, 330);

    for (const ButtonDesign& design : kButtons) {
        QPushButton* button = page.*design.member = new QPushButton(QLatin1String(design.caption), pageWidget);
        button->setObjectName(QLatin1String(design.name));
        button->setToolTip(QLatin1String(design.toolTip));
        applyPageButtonLook(button);
        // Without autoDefault a focused button would take Enter for itself instead of leaving it
        // to the main window's "Find Records" key.
        button->setAutoDefault(false);  // Enter runs "Find Records" through the main window only
        button->setEnabled(false);
        placeTwips(button, design.left, design.top - kTabsHeight, 1575, 315);
    }
    // The filter boxes need Frame2, which the frame loop has already built.
    buildFilterBoxes(form, page);
    buildResultGrid(form);

    QObject::connect(page.Combo7, &ComboList::clicked, &form, [&form] { Combo7_Click(form); });
    QObject::connect(page.Combo8, &ComboList::clicked, &form, [&form] { Combo8_Click(form); });
    QObject::connect(page.r1, &ComboList::clicked, &form, [&form] { r1_Click(form); });
    QObject::connect(page.r2, &ComboList::clicked, &form, [&form] { r2_Click(form); });
    QObject::connect(page.clbox, &QPushButton::clicked, &form, [&form] { clbox_Click(form); });
    QObject::connect(page.clquer, &QPushButton::clicked, &form, [&form] { clquer_Click(form); });
    QObject::connect(page.Command7, &QPushButton::clicked, &form, [&form] { Command7_Click(form); });
    QObject::connect(page.Command8, &QPushButton::clicked, &form, [&form] { Command8_Click(form); });
}

void LoadQueryPageLists(Form1& form)
{
    QueryControls& page = form.queryPage;
    appendAccountNames(form);
    // Combo8's items follow kMatchModeItems' order, which matchModeFromItem relies on to map them
    // back to modes.
    for (const QString& item : kMatchModeItems)
        page.Combo8->appendItem(item);
    RefillFilterSortLists(form);
}

void ResetAdvancedSearchPanel(Form1& form)
{
    QueryControls& page = form.queryPage;
    // The account list is emptied and refilled because a saved name may have changed.
    page.Combo7->clearItems();
    appendAccountNames(form);
    page.Combo7->setPrompt(kAccountPrompt);
    page.Combo8->setEnabled(false);
    RefillFilterSortLists(form);
    // With an empty r2 tag no sort field is recognised, so filterQuery falls back to the a21
    // order.
    page.r2->setTag(QString());
    page.r1->setEnabled(false);
    page.r2->setEnabled(false);
    for (QLineEdit* box : page.se)
        box->setEnabled(false);
    for (QLineEdit* box : page.se)
        box->clear();
    // An empty marker makes ActiveFilterBox return none, so Combo8 and clbox act on no box.
    SetActiveFilterBoxMarker(form, QString());
    page.Text11->setText(QStringLiteral("0"));
    page.Text11->setEnabled(false);
    for (QPushButton* button : {page.clbox, page.clquer, page.Command7, page.Command8})
        button->setEnabled(false);
    form.DataGrid4->setCaption(QString());
    for (int column = 0; column < kUserFieldCount; ++column)
        form.DataGrid4->setColumnCaption(column, QString());
    for (int column = 0; column < kUserFieldCount; ++column)
        form.DataGrid4->setColumnWidth(column, kResultColumnWidth);
    form.DataGrid4->setEnabled(false);
}

}  // namespace ldg

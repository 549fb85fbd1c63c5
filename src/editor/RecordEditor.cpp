/*
 * Builds and runs the dialog that adds, updates or deletes one account's record: twenty framed
 * boxes and five buttons placed in twips, all filtered through the dialog's eventFilter so that
 * window keys act first. PrepareRecordEditor picks the account and reads the chosen record afresh.
 * It loads that record with its key and stored fields and disables the buttons the mode does not
 * use; OpenRecordEditor then runs the dialog modally. Save and Delete pass the loaded key and
 * stored fields to the data source. reportWrite turns the returned error text into a status
 * message, the removed-record warning, or a reload of the changed record followed by a warning.
 */
#include "editor/RecordEditor.h"

#include "window/Account.h"
#include "window/Form1.h"
#include "commands/ActiveAccount.h"
#include "editor/RecordDetail.h"
#include "widgets/ComboList.h"
#include "widgets/DataGrid.h"
#include "database/Database.h"
#include "widgets/DialogLook.h"
#include "widgets/LiteralText.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Twips.h"
#include "desktop/WindowTransparency.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace ldg {
namespace {

// All sizes and places here are in twips, turned into pixels by twipsToPixelsX/Y and placeTwips.
constexpr double kClientWidth = 11655, kClientHeight = 6180;
// Frames lie in three columns of seven, seven and six.
constexpr int kFramesPerColumn = 7;
constexpr double kFrameLefts[] = {120, 3960, 7800};
constexpr double kFrameTops[] = {120, 968, 1823, 2678, 3533, 4388, 5243};
constexpr double kFrameWidth = 3735, kFrameHeight = 743;

const QColor kHighlightedBoxBack(255, 255, 225);  // box 7 of the third account

// One button's member pointer, object name, caption, tool tip and twip geometry; buildControls
// walks kButtons to create each one.
struct ButtonDesign {
    QPushButton* RecordEditor::*member;
    const char* name;
    const char* caption;
    const char* toolTip;
    double left, top, width;
};
constexpr double kButtonHeight = 315;
// Enter appears in three tool tips because Form_KeyDown gives it to whichever of Save New, Save
// and Delete is enabled.
const ButtonDesign kButtons[] = {
    {&RecordEditor::com1, "com1", "Clear Active Box", " F11 ", 7920, 5303, 1695},
    {&RecordEditor::com2, "com2", "Clear All Boxes", " F12 ", 9720, 5303, 1695},
    {&RecordEditor::com3, "com3", "Delete", " Enter ", 7920, 5723, 1095},
    {&RecordEditor::com4, "com4", "Save", " Enter ", 9120, 5723, 1095},
    {&RecordEditor::com5, "com5", "Save New", " Enter ", 10320, 5723, 1095},
};

// com1's tag: the ActiveBox.
constexpr const char* kTag = "tag";

// Delete falls out of the switch so that every path returns a caption.
QString captionPrefix(RecordEditorMode mode)
{
    switch (mode) {
    case RecordEditorMode::Add:
        return QStringLiteral("Add New Record For ");
    case RecordEditorMode::Update:
        return QStringLiteral("Update Record For ");
    case RecordEditorMode::Delete:
        break;
    }
    return QStringLiteral("Delete Record For ");
}

}  // namespace

RecordEditor::RecordEditor(Form1& form, Account& account)
    : QDialog(&form, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      form_(form), account_(account)
{
    // Account number 1 gives the object name Form4, number 3 gives Form6.
    setObjectName(QStringLiteral("Form%1").arg(account.number + 3));
    setWindowIcon(form.windowIcon());
    setFixedSize(twipsToPixelsX(kClientWidth), twipsToPixelsY(kClientHeight));
    // The dialog is centred only after its fixed size is set, so the centring uses the final size.
    centerOnScreen(this);
    buildControls();
    // The dialog also filters its own events, so a key pressed while no child has the focus still
    // reaches Form_KeyDown.
    installEventFilter(this);
    // Form_Load runs last because it titles the frames buildControls has just made.
    Form_Load();
}

void RecordEditor::buildControls()
{
    for (int i = 0; i < kUserFieldCount; ++i) {
        const int k = i + 1;
        auto* frame = frames[std::size_t(i)] =
            makeDialogFrame(this, QStringLiteral("Frame%1").arg(k), QStringLiteral("None %1").arg(k));
        // Box i+1 goes to column i / 7 and row i % 7; box 15 (i = 14), for example, gets left 7800
        // and top 120 and heads the third column.
        placeTwips(frame, kFrameLefts[i / kFramesPerColumn], kFrameTops[i % kFramesPerColumn], kFrameWidth,
                   kFrameHeight);

        auto* text = boxes[std::size_t(i)] = makeDialogBox(
            frame, QStringLiteral("Text%1").arg(k), kBoxLimit,
            account_.number == 3 && k == 7 ? kHighlightedBoxBack : kDialogBoxBack);
        placeTwips(text, 240, 280, 3255, 315);
        // Each box's filter lets the window keys and the Tab ring act before the box sees the key.
        text->installEventFilter(this);
    }

    for (const ButtonDesign& design : kButtons) {
        // The member pointer stores the new button in com1..com5, so the connects below find it
        // set.
        auto* button = this->*design.member = makeDialogButton(
            this, QLatin1String(design.name), QLatin1String(design.caption), QLatin1String(design.toolTip));
        placeTwips(button, design.left, design.top, design.width, kButtonHeight);
        button->installEventFilter(this);
    }
    connect(com1, &QPushButton::clicked, this, &RecordEditor::com1_Click);
    connect(com2, &QPushButton::clicked, this, &RecordEditor::com2_Click);
    connect(com3, &QPushButton::clicked, this, &RecordEditor::com3_Click);
    connect(com4, &QPushButton::clicked, this, &RecordEditor::com4_Click);
    connect(com5, &QPushButton::clicked, this, &RecordEditor::com5_Click);
}

void RecordEditor::Form_Load()
{
    // Combo18's tag holds the main window's transparency level text.
    ApplyTransparencyLevel(this, form_.Combo18->tag());

    for (int k = 1; k <= kUserFieldCount; ++k)
        frames[std::size_t(k - 1)]->setTitle(literalMnemonicText(account_.grid->columnCaption(k - 1)));
}

QString RecordEditor::activeBox() const
{
    return com1->property(kTag).toString();
}

void RecordEditor::setBoxText(int k, const QString& text)
{
    box(k)->setText(text);
}

void RecordEditor::loadRecord(const RecordRow& record, long long key, const StoredFields& stored)
{
    // The key is kept apart from the grid, so Save and Delete address the record that was loaded,
    // whatever row the grid shows later.
    loadedKey_ = key;
    showRecord(record, stored, {});
}

void RecordEditor::showRecord(const RecordRow& record, const StoredFields& stored,
                              std::bitset<kUserFieldCount> userTexts)
{
    for (int k = 1; k <= kUserFieldCount; ++k) {
        const std::size_t i = std::size_t(k - 1);
        // The boxes the user changed keep their text, but their baseline becomes the new record's
        // value, so they still count as changed unless they happen to equal it.
        if (!userTexts[i])
            setBoxText(k, record.values[i]);
        // For the other boxes the baseline is read back from the box after the text is set, so it
        // matches exactly what the box holds.
        loadedTexts_[i] = userTexts[i] ? record.values[i] : box(k)->text();
    }
    loadedNulls_ = record.null;
    loadedStored_ = stored;
}

std::bitset<kUserFieldCount> RecordEditor::changedBoxes() const
{
    std::bitset<kUserFieldCount> changed;
    // The comparison is on exact text, so typing the loaded value back marks nothing as changed.
    for (int k = 1; k <= kUserFieldCount; ++k)
        changed[std::size_t(k - 1)] = box(k)->text() != loadedTexts_[std::size_t(k - 1)];
    return changed;
}

void RecordEditor::focusBox(int k)
{
    box(k)->setFocus(Qt::OtherFocusReason);
}

bool RecordEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Window keys are tried first, so Escape, Enter, F11 and F12 act whichever control has the
        // focus.
        if (Form_KeyDown(key))
            return true;
        for (int k = 1; k <= kUserFieldCount; ++k)
            if (watched == box(k))
                return Text_KeyDown(k, key);
    } else if (event->type() == QEvent::FocusIn) {
        for (int k = 1; k <= kUserFieldCount; ++k)
            if (watched == box(k))
                Text_GotFocus(k);
    }
    return QDialog::eventFilter(watched, event);
}

bool RecordEditor::Form_KeyDown(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        using Action = void (RecordEditor::*)();
        // Enter runs the first enabled action in the order Save New, Save, Delete; each mode set
        // by PrepareRecordEditor leaves exactly one of these enabled.
        const std::pair<QPushButton*, Action> actions[] = {
            {com5, &RecordEditor::com5_Click}, {com4, &RecordEditor::com4_Click}, {com3, &RecordEditor::com3_Click}};
        for (const auto& [button, action] : actions)
            if (button->isEnabled()) {
                (this->*action)();
                return true;
            }
        // With none of the three enabled, Enter is not consumed and goes on to the control.
        return false;
    }
    case Qt::Key_F11:
        if (com1->isEnabled())
            com1_Click();
        // F11 and F12 are consumed even when their button is disabled, as in Delete mode.
        return true;
    case Qt::Key_F12:
        if (com2->isEnabled())
            com2_Click();
        return true;
    default:
        return false;
    }
}

void RecordEditor::Text_GotFocus(int k)
{
    com1->setProperty(kTag, QString::number(k));
}

bool RecordEditor::Text_KeyDown(int k, const QKeyEvent& key)
{
    if (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab)
        return false;
    // The keypad flag is ignored; Tab with Ctrl or Alt moves the focus neither way but is still
    // consumed below.
    const Qt::KeyboardModifiers shift = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Tab && shift == Qt::NoModifier)
        focusBox(k % kUserFieldCount + 1);
    else if (shift == Qt::ShiftModifier)
        focusBox((k + kUserFieldCount - 2) % kUserFieldCount + 1);
    // Tab never reaches the platform's own focus navigation.
    return true;
}

void RecordEditor::com1_Click()
{
    // Before any box has had the focus, the tag is empty and no number matches, so nothing is
    // cleared.
    const QString active = activeBox();
    for (int k = 1; k <= kUserFieldCount; ++k)
        if (active == QString::number(k)) {
            setBoxText(k, QString());
            focusBox(k);
            return;
        }
}

void RecordEditor::com2_Click()
{
    for (int k = 1; k <= kUserFieldCount; ++k)
        setBoxText(k, QString());
    focusBox(1);
}

bool RecordEditor::firstBoxFilled()
{
    // Only box 1 is required; Save and Save New both stop here when it is empty.
    if (!box(1)->text().isEmpty())
        return true;
    WarningBox(this, QStringLiteral("You must Fill First Text Box ! "));
    focusBox(1);
    return false;
}

RecordFields RecordEditor::boxTexts() const
{
    RecordFields fields;
    for (int k = 1; k <= kUserFieldCount; ++k)
        fields[std::size_t(k - 1)] = box(k)->text();
    return fields;
}

// A write's outcome: the status text when the database took it; otherwise a
// warning and no status text, and the user keeps the boxes to try again. The
// grid shows what the database holds before the warning does.
bool RecordEditor::reportWrite(const QString& error, const QString& refusedText, const QString& doneText)
{
    if (error.isEmpty()) {
        form_.ShowStatusMessage(doneText);
        return true;
    }
    // kRecordGoneText means the record was removed after loading: the grid is refreshed and the
    // removed-record warning replaces the refusal text.
    if (error == kRecordGoneText) {
        reportRemovedRecord(this, *account_.source);
        return false;
    }
    RecordRow now;
    // The record is read again and shown in the boxes the user left alone; if it is gone by then,
    // takeStoredRecord has already warned, so no second warning follows.
    if (error == kRecordChangedText) {
        now = takeStoredRecord();
        if (now.state == RowState::Missing)
            return false;
    }
    WarningBox(this, refusedText + QLatin1Char('\r') + form_.database().path() + QStringLiteral(" : ") + error +
                         QLatin1Char(' '));
    // The boxes still show the record as it was loaded, and the next Save or
    // Delete is refused against it again: the user is told why they are stale.
    if (now.state == RowState::Unreadable)
        WarningBox(this, QStringLiteral("The Record Could Not Be Read Again ! ") + QLatin1Char('\r') +
                             form_.database().path() + QStringLiteral(" : ") + now.error + QLatin1Char(' '));
    return false;
}

RecordRow RecordEditor::takeStoredRecord()
{
    StoredFields stored;
    // The read uses the loaded key, and the stored fields it returns become loadedStored_ through
    // showRecord.
    RecordRow now = account_.source->readRecord(loadedKey_, &stored);
    if (now.state == RowState::Missing)  // removed since
        reportRemovedRecord(this, *account_.source);
    else if (now.readable())
        showRecord(now, stored, changedBoxes());
    return now;
}

void RecordEditor::com3_Click()
{
    // A record that is gone from the file, even where the grid still shows it, is
    // refused before the question.
    if (const RecordRow now = account_.source->readRecord(loadedKey_); !now.readable()) {
        // A read that fails becomes reportWrite's error: kRecordGoneText when the record is
        // missing, otherwise the read's own error text.
        reportWrite(now.state == RowState::Missing ? kRecordGoneText : now.error,
                    QStringLiteral("The Record Could Not Be Deleted ! "), {});
        return;
    }
    if (!ConfirmBox(this, QStringLiteral("Are You Sure You Want to Delete This Record ? ")))
        return;
    // remove receives loadedStored_, so the data source can refuse a record changed since loading;
    // on success the dialog closes.
    if (reportWrite(account_.source->remove(loadedKey_, &loadedStored_),
                    QStringLiteral("The Record Could Not Be Deleted ! "), QStringLiteral(" Record Deleted !")))
        accept();
}

void RecordEditor::com4_Click()
{
    if (!firstBoxFilled())
        return;
    // A box left as loaded keeps its field as stored: bytes that are no valid
    // text or a blob would not survive the round trip through the box. A field
    // that held no value gets the empty text its box shows.
    if (reportWrite(account_.source->update(loadedKey_, boxTexts(), changedBoxes() | loadedNulls_, &loadedStored_),
                    QStringLiteral("The Record Could Not Be Updated ! "), QStringLiteral(" Record Updated !")))
        accept();
}

void RecordEditor::com5_Click()
{
    if (!firstBoxFilled())
        return;
    // Save New uses neither loadedKey_ nor loadedStored_; on success the dialog stays open for the
    // next record.
    if (reportWrite(account_.source->addNew(boxTexts()), QStringLiteral("The New Record Could Not Be Saved ! "),
                    QStringLiteral(" New Record Saved !")))
        com2_Click();  // empty boxes, focus in box 1, ready for the next record
}

std::optional<RecordTarget> activeAccountForRecord(Form1& form, RecordEditorMode mode)
{
    // Add acts only on an account's own tab.
    if (mode == RecordEditorMode::Add && form.SSTab1->currentIndex() >= int(form.accounts().size()))
        return std::nullopt;
    if (const ActiveTarget target = ActiveAccount(form))
        return RecordTarget{target.account, target.grid};
    return std::nullopt;
}

std::unique_ptr<RecordEditor> PrepareRecordEditor(Form1& form, RecordEditorMode mode)
{
    const auto target = activeAccountForRecord(form, mode);
    if (!target)
        return nullptr;
    // Update and Delete need a current row; the warning is shown over the main window.
    if (mode != RecordEditorMode::Add && !requireSelectedRecord(&form, *target->grid))
        return nullptr;

    Account& account = *target->account;
    const long long key = target->grid->selectedKey();  // the user's choice, before any wait
    std::optional<RecordRow> record;
    StoredFields stored;
    if (mode != RecordEditorMode::Add) {
        // A record the database could not give is never shown, nor saved, as blanks.
        record = readChosenRecord(&form, *account.source, key, &stored);
        if (!record)
            return nullptr;
    }
    // The editor is built only after the read, so a failed read opens no window.
    auto editor = std::make_unique<RecordEditor>(form, account);
    editor->setWindowTitle(captionPrefix(mode) + form.accountName(account));
    // In Add mode nothing is loaded: loadedKey_ stays 0, the baselines stay empty, and Save and
    // Delete are disabled below.
    if (record)
        editor->loadRecord(*record, key, stored);

    switch (mode) {
    case RecordEditorMode::Add:
        editor->com3->setEnabled(false);
        editor->com4->setEnabled(false);
        break;
    case RecordEditorMode::Update:
        editor->com3->setEnabled(false);
        editor->com5->setEnabled(false);
        break;
    case RecordEditorMode::Delete:
        // Delete leaves only the Delete button enabled, so Enter can run only com3_Click.
        for (QPushButton* button : {editor->com1, editor->com2, editor->com4, editor->com5})
            button->setEnabled(false);
        for (QLineEdit* box : editor->boxes)
            box->setEnabled(false);
        break;
    }
    // Delete's boxes are disabled: the focus goes to the one control left, so that
    // a screen reader announces it (Enter still goes through the window's keys).
    if (mode == RecordEditorMode::Delete)
        editor->com3->setFocus(Qt::OtherFocusReason);
    else
        editor->box(1)->setFocus(Qt::OtherFocusReason);
    return editor;
}

void OpenRecordEditor(Form1& form, RecordEditorMode mode)
{
    // exec runs the dialog modally; the unique_ptr deletes it once exec returns, so each opening
    // builds a fresh editor.
    if (const auto editor = PrepareRecordEditor(form, mode))
        editor->exec();
}

}  // namespace ldg

#pragma once
#include "database/DataSource.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>

class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace ldg {

struct Account;
class DataGrid;
class Form1;

enum class RecordEditorMode { Add, Update, Delete };

// The record editor of one account (`Form4`..`Form6`): twenty boxes, one per
// field a1..a20, and five buttons. It is built fresh for every opening and writes
// only through its account's data source. The window sees every key before its
// controls; no control is a tab stop, Tab and Shift+Tab cycle through the boxes.
class RecordEditor : public QDialog {
    Q_OBJECT
public:
    // Builds the window and runs its load: transparency and frame captions.
    RecordEditor(Form1& form, Account& account);

    static constexpr int kBoxLimit = 120;  // characters the user can type into a box

    std::array<QGroupBox*, kUserFieldCount> frames{};  // Frame1..Frame20
    std::array<QLineEdit*, kUserFieldCount> boxes{};   // Text1..Text20
    QPushButton* com1 = nullptr;  // "Clear Active Box"; its tag holds the ActiveBox
    QPushButton* com2 = nullptr;  // "Clear All Boxes"
    QPushButton* com3 = nullptr;  // "Delete"
    QPushButton* com4 = nullptr;  // "Save"
    QPushButton* com5 = nullptr;  // "Save New"

    QLineEdit* box(int k) const { return boxes.at(std::size_t(k - 1)); }  // k = 1..20
    // The number ("1".."20") of the box that last had the focus; "" before any did.
    QString activeBox() const;
    Account& account() const { return account_; }

    // Gives box k (1..20) a text the program chose; it is shown whole, however long.
    void setBoxText(int k, const QString& text);
    // Fills the boxes with the fields of the record whose key is `key`, stored as
    // `stored`. Save writes back the boxes whose text then changes and the empty
    // text into fields that held no value; Save and Delete act on that record
    // alone, and only while it still holds `stored`. After a write refused because
    // another program changed the record, the boxes the user did not change show
    // the record as it stands now, and that is what the next Save or Delete expects.
    void loadRecord(const RecordRow& record, long long key, const StoredFields& stored);

    void com1_Click();
    void com2_Click();
    void com3_Click();
    void com4_Click();
    void com5_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    // Window keys; true when the key was consumed.
    bool Form_KeyDown(const QKeyEvent& key);
    void Text_GotFocus(int k);
    // The focus ring; true when the key was a Tab.
    bool Text_KeyDown(int k, const QKeyEvent& key);
    // False, after the warning and with the focus in box 1, when box 1 is empty.
    bool firstBoxFilled();
    RecordFields boxTexts() const;
    // The boxes whose text differs from what loadRecord put there.
    std::bitset<kUserFieldCount> changedBoxes() const;
    // True when `error` is empty; reports the write either way.
    bool reportWrite(const QString& error, const QString& refusedText, const QString& doneText);
    // Shows `record`, stored as `stored`, in every box but those of `userTexts`,
    // and makes it what Save compares the boxes with and expects in the file.
    void showRecord(const RecordRow& record, const StoredFields& stored, std::bitset<kUserFieldCount> userTexts);
    // After a write refused because another program changed the record: the
    // record as it stands now, in the boxes the user did not change. The record
    // read: missing after the removed-record warning, when it is gone since;
    // unreadable, with its reason, leaving the boxes as they were.
    RecordRow takeStoredRecord();
    void focusBox(int k);

    Form1& form_;
    Account& account_;
    RecordFields loadedTexts_;  // empty texts until a record is loaded
    std::bitset<kUserFieldCount> loadedNulls_;  // the loaded record's fields that held no value
    long long loadedKey_ = 0;                   // the loaded record's key (a21)
    StoredFields loadedStored_;                 // ... and its fields as stored
};

// The account and grid a record command acts on: the shown account's own grid on
// its tab; nothing where the shown page names no account for the mode.
struct RecordTarget {
    Account* account;
    DataGrid* grid;
};
std::optional<RecordTarget> activeAccountForRecord(Form1& form, RecordEditorMode mode);

// Everything of an opening up to showing the window: the account, the selection
// check (with its warning), the caption, the record's fields and the controls the
// mode does not use disabled. Nothing when there is nothing to open.
std::unique_ptr<RecordEditor> PrepareRecordEditor(Form1& form, RecordEditorMode mode);

// Opens the active account's editor in `mode` and returns once it has closed.
void OpenRecordEditor(Form1& form, RecordEditorMode mode);

}  // namespace ldg

#pragma once
#include "posting/StockPosting.h"

#include <QDialog>
#include <QPoint>

#include <optional>

class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;
class QPushButton;

namespace ldg {

class Form1;

// The title-less amount dialog (`Form2` inserts, `Form3` removes): one amount box
// and OK. It is built fresh for every opening, centred on the screen, and reads
// the main window's controls again when the user confirms. The window sees every
// key before its controls; Esc closes it, Enter in the box posts, and a drag with
// the left button on its background moves it.
class AmountDialog : public QDialog {
    Q_OBJECT
public:
    AmountDialog(Form1& form, PostingDirection direction);

    static constexpr int kBoxLimit = 120;

    QGroupBox* Frame1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* OK = nullptr;

    // Posts the typed amount to the active account's current record, closes the
    // dialog and returns the focus to where the user types next. A posting that
    // fails keeps the dialog open after its warning, unless its record is gone.
    void OK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    // True when the key was consumed.
    bool Form_KeyDown(const QKeyEvent& key);
    bool Text1_KeyDown(const QKeyEvent& key);
    void Frame1_MouseMove(const QMouseEvent& event);

    Form1& form_;
    PostingDirection direction_;
    long long chosenKey_ = 0;  // the record selected when the dialog opened
    QPoint dragFrom_;  // the pointer's last global position during a drag
    bool systemMoveAsked_ = false;  // the window manager moves the window for this press
};

// The typed amount: its "," is the decimal sign. Nothing when the text holds no
// digit; `overflow` when its number is out of the range of a double.
struct Amount {
    double value = 0;
    bool overflow = false;
};
std::optional<Amount> readAmount(const QString& text);

}  // namespace ldg

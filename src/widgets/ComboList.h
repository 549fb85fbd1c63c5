#pragma once
#include <QComboBox>

namespace ldg {

// A drop-down list with the behaviour the pages rely on:
//  - items keep the order they were added in; adding selects nothing;
//  - `clicked` is raised whenever an item is selected, by the user or by code
//    (`select`), also when it was selected already;
//  - a text tag that the pages use to keep a value beside the choice;
//  - nothing can be typed into it: only a choice from the list counts (typed
//    characters are dropped instead of picking an item by its first letters;
//    the arrow keys and the drop-down still choose);
//  - the mouse wheel changes the choice only while the list has the focus, so
//    scrolling over a page never changes a setting unnoticed;
//  - a key that reaches the drop-down after it closed chooses nothing: with a
//    screen reader listening, Qt's accessibility bridge hands each key back once
//    the screen reader let it pass, and the Return that chose an item would
//    choose it again.
class ComboList : public QComboBox {
    Q_OBJECT
public:
    explicit ComboList(QWidget* parent = nullptr);

    void appendItem(const QString& text);
    void clearItems();
    // Selects item `index` (-1 for none) and raises `clicked` for a real item.
    void select(int index);
    // Shows `prompt` as the list's text with no item selected (a list whose edit
    // part shows an instruction, or a text the program writes there); raises nothing.
    // It is drawn and read out as the list's own text, not as a greyed hint.
    void setPrompt(const QString& prompt);
    // The selected item's text; with none selected, the prompt ("" without one).
    QString text() const;

    const QString& tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

signals:
    void clicked();
    // The list got the keyboard focus (a page's guard keeps its text then).
    void gotFocus();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString tag_;
};

}  // namespace ldg

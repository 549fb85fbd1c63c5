#pragma once

class QWidget;

namespace ldg {

// Makes `label` the accessible label of `labelled` (or clears it for nullptr): a
// screen reader then reads the label's text with `labelled` when `labelled` takes
// the focus, and no longer reads the label on its own as loose text of its window.
// Both ends report the link: a label (QLabel), push button or text box; Qt itself
// reports it only for a label beside its buddy.
// An end reports the link through the interface it has: a label or push button
// whose interface Qt made before it could carry the link (announced before the
// link was set, outside a window given to reportLabelLinksIn) does not report it.
void setAccessibleLabel(QWidget* labelled, QWidget* label);

// Gives the labels and push buttons of `window`, those it has and those it gets
// later, interfaces that report a label link whenever it is set, so that linking
// them never needs an interface other than the one Qt announced. Call it before
// any of them is announced (a widget is announced by its first text, or on being
// shown while a screen reader listens).
void reportLabelLinksIn(QWidget* window);

}  // namespace ldg

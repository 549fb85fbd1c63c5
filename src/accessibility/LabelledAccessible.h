#pragma once

class QWidget;

namespace ldg {

// Makes `label` the accessible label of `labelled` (or clears it for nullptr): a
// screen reader then reads the label's text with `labelled` when `labelled` takes
// the focus, and no longer reads the label on its own as loose text of its window.
// For labels (QLabel) and push buttons, whose relations Qt reports only for a label
// beside its buddy; the other end may be any widget.
void setAccessibleLabel(QWidget* labelled, QWidget* label);

// Makes the labels and push buttons created from now on able to take such a
// relation (one whose interface Qt made before keeps Qt's own). Call once a
// QApplication exists; once is enough.
void registerLabelledAccessible();

}  // namespace ldg

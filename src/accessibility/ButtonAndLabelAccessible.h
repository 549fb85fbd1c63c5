#pragma once

class QWidget;

namespace ldg {

// Makes `label` the accessible label of `labelled` (or clears it for nullptr): a
// screen reader then reads the label's text with `labelled` when `labelled` takes
// the focus, and no longer reads the label on its own as loose text of its window.
// Both ends report the link: a label (QLabel), push button or text box; Qt itself
// reports it only for a label beside its buddy.
void setAccessibleLabel(QWidget* labelled, QWidget* label);

}  // namespace ldg

#pragma once

namespace ldg {

class Form1;

// Builds Toolbar1's 24 buttons (7 separators, 17 commands with their tooltips and
// 32x32 images) and fills `Form1::toolbarButtons`. Every command button starts enabled.
void BuildToolbar(Form1& form);

// Enables or disables the 13 buttons that depend on the main tab `tab`; the
// compaction, outside-program and home-page buttons are never touched.
void SetToolbarStates(Form1& form, int tab);

}  // namespace ldg

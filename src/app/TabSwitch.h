#pragma once

namespace ldg {

class Form1;

// The user picked another main tab: the toolbar follows the page, the grids the
// page does not show are detached, an account page reloads its account in the
// order its sorting page shows, and unsaved currency edits are thrown away.
// Connected only after the load, so it never runs at start-up.
void SSTab1_Click(Form1& form);

}  // namespace ldg

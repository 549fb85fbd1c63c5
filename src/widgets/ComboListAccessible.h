#pragma once

namespace ldg {

// Makes every ComboList answer a screen reader with its own text: the chosen
// item or the prompt it shows. Called by the list itself; once is enough.
void registerComboListAccessible();

}  // namespace ldg

#pragma once
// The page's handlers, wired by BuildQueryPage.
#include <QString>

class QLineEdit;

namespace ldg {

class Form1;

inline const QString kAccountPrompt = QStringLiteral("Select For Accounts !");
inline const QString kQueryPrompt = QStringLiteral("Select For Queries !");

// r1 refilled with the three sort types and r2 with "No Row Process !", the first
// item of each chosen (their choice handling runs).
void RefillFilterSortLists(Form1& form);

void Combo7_Click(Form1& form);
void Combo8_Click(Form1& form);
void clquer_Click(Form1& form);
void r1_Click(Form1& form);
void r2_Click(Form1& form);
void DataGrid4_RowActivate(Form1& form);

// A filter box gained the focus, or took a mouse press.
void FilterBox_GotFocus(Form1& form, QLineEdit* box);
void FilterBox_MouseDown(Form1& form, QLineEdit* box);
// Tab and Shift+Tab move around the ring se1..se10.
void FilterBox_Tab(Form1& form, QLineEdit* box, bool backwards);

// Frame2's title: "[" + a box's tooltip + "]", or empty for no active box.
QString ActiveFilterBoxMarker(const Form1& form);
void SetActiveFilterBoxMarker(Form1& form, const QString& marker);

}  // namespace ldg

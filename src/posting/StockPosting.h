#pragma once

namespace ldg {

class Form1;

// Adds 1 to / subtracts 1 from the stock column of the active account's current record.
void InsertValue(Form1& form);
void RemoveValue(Form1& form);

enum class PostingDirection { Insert, Remove };
// Shows the title-less amount dialog (Form2 to insert, Form3 to remove), modally.
void ShowAmountDialog(Form1& form, PostingDirection direction);

}  // namespace ldg

#include "posting/StockPosting.h"

namespace ldg {

void InsertValue(Form1&) {}

void RemoveValue(Form1&) {}

void ShowAmountDialog(Form1&, PostingDirection) {}

}  // namespace ldg

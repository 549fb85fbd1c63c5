#pragma once
#include "posting/StockWrite.h"

#include <QString>

class QWidget;

namespace ldg {

class Form1;
struct Account;

// Adds 1 to / subtracts 1 from the stock column of the active account's current record.
void InsertValue(Form1& form);
void RemoveValue(Form1& form);

enum class PostingDirection { Insert, Remove };
// Shows the title-less amount dialog (Form2 to insert, Form3 to remove), modally.
void ShowAmountDialog(Form1& form, PostingDirection direction);

// The account's stock column as its Input - Output list shows it, saved or not:
// 1..20 for field a1..a20, 0 for "No Input - Output", -1 when nothing is chosen.
int stockColumn(const Account& account);
// The warning of a posting command while the account has no stock column.
QString noStockColumnText(PostingDirection direction);

// Adds `delta` to the stock field ak (k = 1..20) of the account's record with key
// `key`, the one the user chose, and stores the sum as plain number text. The
// field is read for its leading number inside the write itself, so the sum is
// built on what the file holds; an empty or NULL field counts as 0. A record
// another program removed, a field or result that cannot be read, a value out of
// the range of a double, or a write the database refuses gets a warning over
// `parent` and changes nothing; the result tells how the posting ended.
StockWriteOutcome PostToStock(Form1& form, QWidget* parent, Account& account, long long key, int k, double delta);

}  // namespace ldg

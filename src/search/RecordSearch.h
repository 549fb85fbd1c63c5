#pragma once

namespace ldg {

struct Account;
class Form1;

// "Search Record" of an account (Command15_Click, Command16_Click,
// Command17_Click): fills the account's grid with the records whose chosen column
// contains the search box's text, in the order its sorting page shows, and
// reports how many it found.
void SearchRecords(Account& account, Form1& form);

}  // namespace ldg

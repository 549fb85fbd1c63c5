#pragma once
#include "platform/MessageBoxes.h"

#include <deque>
#include <vector>

namespace ldg::test {

// Answers every message box while it lives, instead of showing it, and keeps what
// was shown. Questions are answered from `answers` in order, then with Yes.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();

    void answerNext(bool yes) { answers_.push_back(yes); }
    const std::vector<ShownMessage>& shown() const { return shown_; }
    void clear() { shown_.clear(); }
    // Texts of the warnings shown, in order.
    QStringList warnings() const;

private:
    std::vector<ShownMessage> shown_;
    std::deque<bool> answers_;
};

}  // namespace ldg::test

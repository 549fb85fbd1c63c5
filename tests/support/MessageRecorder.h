#pragma once
#include "widgets/MessageBoxes.h"

#include <deque>
#include <functional>
#include <vector>

namespace ldg::test {

// Installed whenever no recorder lives: a box a test did not expect fails that
// test (answered No) instead of opening a modal window that would block the run.
void failOnUnexpectedMessages();

// A box with exactly `text` is answered Yes and not recorded, for boxes a test
// does not look at (the warning of an account shown while its table is empty).
// Each TestHome starts with none.
void answerQuietly(const QString& text);
void clearQuietAnswers();

// Answers every message box while it lives, instead of showing it, and keeps what
// was shown. Questions are answered from `answers` in order, then with Yes.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();

    void answerNext(bool yes) { answers_.push_back(yes); }
    // Runs `look` each time a box is shown, while it would be open: to see what
    // the window shows behind it.
    void whenShown(std::function<void(const ShownMessage&)> look) { look_ = std::move(look); }
    const std::vector<ShownMessage>& shown() const { return shown_; }
    void clear() { shown_.clear(); }
    // Texts of the warnings shown, in order.
    QStringList warnings() const;

private:
    std::vector<ShownMessage> shown_;
    std::deque<bool> answers_;
    std::function<void(const ShownMessage&)> look_;
};

}  // namespace ldg::test

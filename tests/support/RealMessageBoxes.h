#pragma once
#include <QTimer>

#include <functional>

class QMessageBox;

namespace ldg::test {

// While it lives, the program's message boxes open for real: each one, once
// shown, goes to `look`, which answers it (a box still open after `look` is
// closed, so a failed look never blocks the run). No recorder may live meanwhile.
class RealMessageBoxes {
public:
    explicit RealMessageBoxes(std::function<void(QMessageBox&)> look);
    ~RealMessageBoxes();

    int shown() const { return shown_; }

private:
    void lookAtOpenBox();

    std::function<void(QMessageBox&)> look_;
    QTimer poll_;
    int shown_ = 0;
};

}  // namespace ldg::test

#pragma once
#include <QObject>

namespace ldg {

// Tells whether the application is handling a request to quit: the desktop
// session ending (the session manager's last word is such a request) or the
// program quitting. The windows Qt then closes are closed by the system, not by
// the user, so the main window closes without the quit question.
class QuitRequestWatch : public QObject {
public:
    // Watches the application's events for as long as it lives.
    explicit QuitRequestWatch(QObject* parent);

    bool active() const { return active_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool active_ = false;
};

}  // namespace ldg

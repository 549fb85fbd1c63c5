#pragma once
#include "desktop/KeyboardLocks.h"

#include <QStatusBar>

#include <array>

class QTimer;

namespace ldg {

class StatusPanel;

// The main window's status bar `sb1`: eight panels. Panel 1 carries messages and
// the banner, 2 and 3 the currency display, 4 the screen resolution; 5 to 8 are
// kept by the program itself (keyboard state, date, time).
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    enum Panel { MessagePanel = 1, FirstCurrencyPanel, SecondCurrencyPanel, ResolutionPanel,
                 CapsLockPanel, NumLockPanel, DatePanel, TimePanel };

    explicit StatusBar(QWidget* parent = nullptr);

    QString panelText(int panel) const;
    const StatusPanel* panel(int panel) const { return panels_.at(std::size_t(panel - 1)); }
    void setPanelText(int panel, const QString& text);
    // A panel drawn greyed: panels 5 and 6 while their lock is off.
    bool panelGreyed(int panel) const;

    // Panels 5 and 6 read the lock states through `reader` from now on (tests
    // give their own), and show them at once.
    void setKeyboardLockReader(KeyboardLockReader reader);
    // "CAPS" and "NUM", greyed while the lock is off and named "CAPS on" / "CAPS
    // off" for a screen reader; empty when the state cannot be read. Shown again
    // on every key and whenever the window gets the focus.
    void showKeyboardLocks();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A panel shows another text (writing the text it shows raises nothing).
    void panelTextChanged(int panel);

private:
    void showClock();
    void showLock(int panel, const QString& name, std::optional<bool> on);

    std::array<StatusPanel*, 8> panels_{};
    QTimer* clock_;
    KeyboardLockReader readLocks_;
};

inline const QString kStatusBanner = QStringLiteral(" Ledgora 2.0 - Powered By Microsoft");

// "1280 X 1024": the screen's size in pixels.
QString resolutionText(int width, int height);
// Panel 4 after a layout: the bare resolution in the normal state; when
// maximised, a prefix that depends on whether the screen is 1280 pixels wide.
QString resolutionPanelText(bool maximized, int width, int height);

}  // namespace ldg

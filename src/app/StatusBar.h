#pragma once
#include <QStatusBar>

#include <array>

class QLabel;
class QTimer;

namespace ldg {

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
    void setPanelText(int panel, const QString& text);

signals:
    // A panel shows another text (writing the text it shows raises nothing).
    void panelTextChanged(int panel);

private:
    void showClock();

    std::array<QLabel*, 8> panels_{};
    QTimer* clock_;
};

inline const QString kStatusBanner = QStringLiteral(" Ledgora 2.0 - Powered By Microsoft");

// "1280 X 1024": the screen's size in pixels.
QString resolutionText(int width, int height);
// Panel 4 after a layout: the bare resolution in the normal state; when
// maximised, a prefix that depends on whether the screen is 1280 pixels wide.
QString resolutionPanelText(bool maximized, int width, int height);

}  // namespace ldg

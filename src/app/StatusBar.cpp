/*
 * Builds the eight-panel status bar and keeps some of its panels current itself. A one-second
 * timer rewrites the date and time. An application-wide event filter rereads the keyboard locks on
 * every key press or release, and when this window is activated. Panels are addressed by their
 * 1-based Panel number, which is one above their array slot. setPanelText signals only real
 * changes, and the resolution helpers just format text.
 */
#include "app/StatusBar.h"

#include "app/StatusPanel.h"

#include "platform/Twips.h"

#include <QSizePolicy>

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QLocale>
#include <QTimer>

namespace ldg {
namespace {

// Design widths in twips, indexed by panel number minus one.
constexpr int kPanelWidthsTwips[8] = {6844, 4233, 4233, 1868, 1552, 1471, 1762, 1023};

}  // namespace

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent), clock_(new QTimer(this))
{
    setSizeGripEnabled(false);
    setFixedHeight(twipsToPixelsY(300));
    for (int i = 0; i < 8; ++i) {
        auto* panel = new StatusPanel(this);
        // The message and currency panels share what the others leave, in the
        // proportions of their design widths; the others fit their text.
        const bool shares = i < ResolutionPanel - 1;
        // Panels 1 to 3 share the room by stretch: 6844 of 15310 gives panel 1 about 45%. Panel 4
        // (i = 3) gets at least half of its 1868 twips.
        if (shares)
            panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        else
            panel->setMinimumWidth(twipsToPixelsX(kPanelWidthsTwips[i]) / 2);
        // i >= 4 centres panels 5 to 8.
        if (i >= CapsLockPanel - 1)
            panel->setAlignment(Qt::AlignCenter);
        addPermanentWidget(panel, shares ? kPanelWidthsTwips[i] : 0);
        panels_[std::size_t(i)] = panel;
    }
    connect(clock_, &QTimer::timeout, this, &StatusBar::showClock);
    clock_->start(1000);
    // Fills date and time at once rather than one second later.
    showClock();
    // Keys of any of the program's windows may switch a lock.
    QCoreApplication::instance()->installEventFilter(this);
    setKeyboardLockReader(systemKeyboardLockReader());
}

QString StatusBar::panelText(int panel) const
{
    // at() throws for a panel number outside 1 to 8.
    return panels_.at(std::size_t(panel - 1))->text();
}

void StatusBar::setPanelText(int panel, const QString& text)
{
    StatusPanel* label = panels_.at(std::size_t(panel - 1));
    // An unchanged text returns early, so the clock's rewrite every second signals only when the
    // shown date or time changes.
    if (label->text() == text)
        return;
    label->setText(text);
    emit panelTextChanged(panel);
}

bool StatusBar::panelGreyed(int panel) const
{
    return !panels_.at(std::size_t(panel - 1))->isEnabled();
}

void StatusBar::setKeyboardLockReader(KeyboardLockReader reader)
{
    readLocks_ = std::move(reader);
    showKeyboardLocks();
}

void StatusBar::showKeyboardLocks()
{
    // With no locks read, both panels go blank and stay enabled. A known lock always shows its
    // name: enabled when on, greyed when off, because the test checks only whether a value is
    // present.
    const std::optional<KeyboardLocks> locks = readLocks_();
    showLock(CapsLockPanel, QStringLiteral("CAPS"), locks ? std::optional(locks->capsLock) : std::nullopt);
    showLock(NumLockPanel, QStringLiteral("NUM"), locks ? std::optional(locks->numLock) : std::nullopt);
}

void StatusBar::showLock(int panel, const QString& name, std::optional<bool> on)
{
    setPanelText(panel, on ? name : QString());
    panels_.at(std::size_t(panel - 1))->setEnabled(on.value_or(true));
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease ||
        (type == QEvent::WindowActivate && watched == window()))
        showKeyboardLocks();
    // Never consumes the event, so keys still reach their targets.
    return QStatusBar::eventFilter(watched, event);
}

void StatusBar::showClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    setPanelText(DatePanel, QLocale().toString(now.date(), QLocale::ShortFormat));
    setPanelText(TimePanel, QLocale().toString(now.time(), QLocale::ShortFormat));
}

QString resolutionText(int width, int height)
{
    return QStringLiteral("%1 X %2").arg(width).arg(height);
}

QString resolutionPanelText(bool maximized, int width, int height)
{
    const QString r = resolutionText(width, height);
    if (!maximized)
        return r;
    // Width 1280 or more takes the long prefix, e.g. "Your Computer's Default Screen Resolution =
    // 1280 X 1024".
    return (width > 1279 ? QStringLiteral("Your Computer's Default Screen Resolution = ")
                         : QStringLiteral("Screen Resolution = ")) + r;
}

}  // namespace ldg

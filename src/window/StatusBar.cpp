#include "window/StatusBar.h"

#include "widgets/StatusPanel.h"

#include "widgets/Twips.h"

#include <QHBoxLayout>
#include <QSizePolicy>

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QLocale>
#include <QTimer>

namespace ldg {
namespace {

// The panels' design widths in twips: their shares of the bar at every window
// size. At the window's design size each share holds its panel's longest text:
// panel 1 a sort's count of seven digits, panels 2 and 3 a conversion of seven
// digits, panel 4 a resolution of four-digit numbers, 7 and 8 the date and time.
constexpr int kPanelWidthsTwips[8] = {4650, 2085, 2085, 1245, 510, 465, 1200, 855};
// Room between the last panel and the window's edge, in pixels.
constexpr int kEdgeGap = 2;

}  // namespace

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent), clock_(new QTimer(this))
{
    setSizeGripEnabled(false);
    setFixedHeight(twipsToPixelsY(300));
    // The panels sit side by side in a row of their own, which keeps them in
    // proportion and off the window's edge.
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, kEdgeGap, 0);
    layout->setSpacing(0);
    for (int i = 0; i < 8; ++i) {
        auto* panel = new StatusPanel(row);
        // The message and currency panels get their share and no more; the others
        // widen beyond it for a text that needs more room.
        if (i < ResolutionPanel - 1)
            panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        if (i >= CapsLockPanel - 1)
            panel->setAlignment(Qt::AlignCenter);
        layout->addWidget(panel, kPanelWidthsTwips[i]);
        panels_[std::size_t(i)] = panel;
    }
    addPermanentWidget(row, 1);
    connect(clock_, &QTimer::timeout, this, &StatusBar::showClock);
    clock_->start(1000);
    showClock();
    // Keys of any of the program's windows may switch a lock.
    QCoreApplication::instance()->installEventFilter(this);
    setKeyboardLockReader(systemKeyboardLockReader());
}

QString StatusBar::panelText(int panel) const
{
    return panels_.at(std::size_t(panel - 1))->text();
}

void StatusBar::setPanelText(int panel, const QString& text)
{
    StatusPanel* label = panels_.at(std::size_t(panel - 1));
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
    const std::optional<KeyboardLocks> locks = readLocks_();
    showLock(CapsLockPanel, QStringLiteral("CAPS"), locks ? std::optional(locks->capsLock) : std::nullopt);
    showLock(NumLockPanel, QStringLiteral("NUM"), locks ? std::optional(locks->numLock) : std::nullopt);
}

// The panel's text is the same whether the lock is on or off (only its drawing
// differs), so its accessible name says the state. A named panel announces its
// name, not its text: the name is set before a text and cleared after one, so
// that each change is announced once.
void StatusBar::showLock(int panel, const QString& name, std::optional<bool> on)
{
    StatusPanel* shown = panels_.at(std::size_t(panel - 1));
    const QString heard = on ? name + (*on ? QStringLiteral(" on") : QStringLiteral(" off")) : QString();
    if (on && shown->accessibleName() != heard)
        shown->setAccessibleName(heard);
    setPanelText(panel, on ? name : QString());
    if (!on && !shown->accessibleName().isEmpty())
        shown->setAccessibleName(QString());
    shown->setEnabled(on.value_or(true));
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease ||
        (type == QEvent::WindowActivate && watched == window()))
        showKeyboardLocks();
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
    return (width > 1279 ? QStringLiteral("Your Computer's Default Screen Resolution = ")
                         : QStringLiteral("Screen Resolution = ")) + r;
}

}  // namespace ldg

/*
 * Two child timers drive the display: a single-shot one emits timeout one interval after start or
 * a change, and a repeating one emits pollDue, whose running state is the on switch.
 */
#include "currency/CurrencyTimer.h"

#include <QTimer>

namespace ldg {

CurrencyTimer::CurrencyTimer(QObject* parent) : QObject(parent), soon_(new QTimer(this)), poll_(new QTimer(this))
{
    soon_->setSingleShot(true);
    soon_->setInterval(kIntervalMs);
    poll_->setInterval(kPollMs);
    connect(soon_, &QTimer::timeout, this, &CurrencyTimer::timeout);
    connect(poll_, &QTimer::timeout, this, &CurrencyTimer::pollDue);
}

void CurrencyTimer::start()
{
    poll_->start();
    soon_->start();
}

void CurrencyTimer::stop()
{
    poll_->stop();
    soon_->stop();
}

bool CurrencyTimer::isActive() const
{
    return poll_->isActive();
}

bool CurrencyTimer::tickPending() const
{
    return soon_->isActive();
}

void CurrencyTimer::inputChanged()
{
    // A pending tick is not restarted, so a stream of changes cannot postpone it.
    if (isActive() && !soon_->isActive())
        soon_->start();
}

}  // namespace ldg

#include "app/QuitRequest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopedValueRollback>

namespace ldg {

QuitRequestWatch::QuitRequestWatch(QObject* parent) : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool QuitRequestWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Quit || watched != QCoreApplication::instance() || active_)
        return false;
    // The application closes its windows while it handles the request; the
    // request is delivered again inside this filter so that `active` holds for
    // exactly that long, also when a window refuses and the quit is called off.
    const QScopedValueRollback<bool> during(active_, true);
    QCoreApplication::sendEvent(watched, event);
    return true;
}

}  // namespace ldg

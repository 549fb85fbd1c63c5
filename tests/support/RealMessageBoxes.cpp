#include "support/RealMessageBoxes.h"

#include "widgets/MessageBoxes.h"
#include "support/MessageRecorder.h"

#include <QApplication>
#include <QMessageBox>

namespace ldg::test {

RealMessageBoxes::RealMessageBoxes(std::function<void(QMessageBox&)> look) : look_(std::move(look))
{
    setMessageResponder({});
    // A box runs its own event loop, which runs this timer.
    QObject::connect(&poll_, &QTimer::timeout, [this] { lookAtOpenBox(); });
    poll_.start(5);
}

RealMessageBoxes::~RealMessageBoxes()
{
    failOnUnexpectedMessages();
}

void RealMessageBoxes::lookAtOpenBox()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A look that waits for events runs this again: the box is looked at once.
    if (!box || !box->isVisible() || box->property("looked").toBool())
        return;
    box->setProperty("looked", true);
    ++shown_;
    look_(*box);
    if (box->isVisible())
        box->reject();
}

}  // namespace ldg::test

/*
 * Shows warning, question and information messages as modal QMessageBox dialogs. When a responder
 * has been set with setMessageResponder, it receives every message instead, and its answer is
 * returned. From a dialog, only a Question answered with Yes gives true.
 */
#include "platform/MessageBoxes.h"

#include <QMessageBox>

namespace ldg {
namespace {

MessageResponder& responder()
{
    // Empty until set; while it stays empty, dialogs are shown.
    static MessageResponder r;
    return r;
}

bool show(QWidget* parent, const ShownMessage& message)
{
    if (responder())
        return responder()(message);

    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(message.title);
    QString shown = message.text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));  // a two-part message shows on two lines
    box.setText(shown);
    switch (message.kind) {
    case MessageKind::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageKind::Question:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case MessageKind::Information:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // Warning and information boxes offer only Ok, so they always return false.
    return box.exec() == QMessageBox::Yes;
}

}  // namespace

void WarningBox(QWidget* parent, const QString& text)
{
    show(parent, {MessageKind::Warning, kProgramTitle, text});
}

bool ConfirmBox(QWidget* parent, const QString& text, const QString& title)
{
    return show(parent, {MessageKind::Question, title, text});
}

void InformationBox(QWidget* parent, const QString& text, const QString& title)
{
    show(parent, {MessageKind::Information, title, text});
}

void setMessageResponder(MessageResponder r)
{
    responder() = std::move(r);
}

}  // namespace ldg

/*
 * Routes the program's message boxes to test code through setMessageResponder. A recorder answers
 * and keeps them while it lives; failOnUnexpectedMessages puts back a responder that fails the
 * test. Both responders check the quiet texts first. Those texts live in a function-local static
 * list shared by every test.
 */
#include "support/MessageRecorder.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace ldg::test {
namespace {

QStringList& quietTexts()
{
    static QStringList texts;
    return texts;
}

}  // namespace

void answerQuietly(const QString& text)
{
    quietTexts() << text;
}

void clearQuietAnswers()
{
    quietTexts().clear();
}

MessageRecorder::MessageRecorder()
{
    setMessageResponder([this](const ShownMessage& message) {
        // Quiet texts are answered Yes without being recorded or passed to look_.
        if (quietTexts().contains(message.text))
            return true;
        shown_.push_back(message);
        if (look_)
            look_(message);
        // Boxes that are not questions get Yes. Questions take the queued answers in order: after
        // answerNext(false), the first question gets No and the second gets Yes.
        if (message.kind != MessageKind::Question || answers_.empty())
            return true;
        const bool yes = answers_.front();
        answers_.pop_front();
        return yes;
    });
}

MessageRecorder::~MessageRecorder()
{
    // Replaces the responder whose lambda captured this, so it is never called once the recorder
    // is gone.
    failOnUnexpectedMessages();
}

void failOnUnexpectedMessages()
{
    setMessageResponder([](const ShownMessage& message) {
        if (quietTexts().contains(message.text))
            return true;
        ADD_FAILURE() << "unexpected message box: " << message.text.toStdString();
        return false;
    });
}

QStringList MessageRecorder::warnings() const
{
    QStringList texts;
    for (const ShownMessage& m : shown_)
        if (m.kind == MessageKind::Warning)
            texts << m.text;
    return texts;
}

}  // namespace ldg::test

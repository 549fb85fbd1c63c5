#include "support/MessageRecorder.h"

#include <QStringList>

namespace ldg::test {

MessageRecorder::MessageRecorder()
{
    setMessageResponder([this](const ShownMessage& message) {
        shown_.push_back(message);
        if (message.kind != MessageKind::Question || answers_.empty())
            return true;
        const bool yes = answers_.front();
        answers_.pop_front();
        return yes;
    });
}

MessageRecorder::~MessageRecorder()
{
    setMessageResponder({});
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

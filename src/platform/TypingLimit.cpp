#include "platform/TypingLimit.h"

#include <QLineEdit>
#include <QValidator>

namespace ldg {
namespace {

// Refuses an edit of the user that leaves the text longer than the limit and
// longer than it was before. The box counts as edited by the user while it is
// modified: setText resets that state before the text is validated, so the
// program's text always passes.
class TypingLimitValidator : public QValidator {
public:
    TypingLimitValidator(QLineEdit* box, int limit) : QValidator(box), box_(box), limit_(limit), before_(0)
    {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = int(text.size()); });
        before_ = int(box->text().size());
    }

    int limit() const { return limit_; }
    void setLimit(int limit) { limit_ = limit; }

    State validate(QString& input, int&) const override
    {
        const int length = int(input.size());
        if (box_->isModified() && length > limit_ && length > before_)
            return Invalid;
        return Acceptable;
    }

private:
    QLineEdit* box_;
    int limit_;
    int before_;  // the length of the text before the edit being validated
};

}  // namespace

void limitTyping(QLineEdit* box, int limit)
{
    if (auto* existing = dynamic_cast<const TypingLimitValidator*>(box->validator())) {
        const_cast<TypingLimitValidator*>(existing)->setLimit(limit);
        return;
    }
    box->setValidator(new TypingLimitValidator(box, limit));
}

int typingLimit(const QLineEdit* box)
{
    const auto* validator = dynamic_cast<const TypingLimitValidator*>(box->validator());
    return validator ? validator->limit() : 0;
}

}  // namespace ldg

#include "widgets/TypingLimit.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace ldg {
namespace {

// Keeps an edit of the user within the limit, as a maximum length does: an edit
// that leaves the text no longer than the limit (or than it was before) passes;
// a longer one keeps only the inserted characters that fit, so a paste is cut and
// a typed character past the limit is refused. The box counts as edited by the
// user while it is modified: setText resets that state before the text is
// validated, so the program's text always passes whole.
class TypingLimitValidator : public QValidator {
public:
    TypingLimitValidator(QLineEdit* box, int limit) : QValidator(box), box_(box), limit_(limit), before_(box->text())
    {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
        // A cut edit comes back as a new text, which resets the box's modified state.
        connect(box, &QLineEdit::textEdited, this, [this] { box_->setModified(true); });
    }

    int limit() const { return limit_; }
    void setLimit(int limit) { limit_ = limit; }

    State validate(QString& input, int& cursor) const override
    {
        const int room = std::max(limit_, int(before_.size()));
        if (!box_->isModified() || input.size() <= room)
            return Acceptable;
        return fitInsertion(input, cursor, room) ? Acceptable : Invalid;
    }

private:
    // The edit replaced a stretch of the old text with the characters that end at
    // `cursor`; keeps as many of them as the room allows, never half a surrogate
    // pair. False when none fits.
    bool fitInsertion(QString& input, int& cursor, int room) const
    {
        const int after = int(input.size()) - cursor;  // old characters after the insertion
        const int startLimit = std::min(cursor, int(before_.size()) - after);
        int start = 0;  // where the inserted characters begin
        while (start < startLimit && input[start] == before_[start])
            ++start;
        int fits = room - start - after;
        if (fits > 0 && input[start + fits - 1].isHighSurrogate())
            --fits;
        if (fits <= 0)
            return false;
        input.remove(start + fits, cursor - start - fits);
        cursor = start + fits;
        return true;
    }

    QLineEdit* box_;
    int limit_;
    QString before_;  // the text before the edit being validated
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

#include "widgets/FocusedText.h"

#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace ldg {

void focusWithText(QLineEdit* box, const QString& text)
{
    if (box->text() == text) {
        box->setFocus();
        return;
    }
    // The text goes in as an edit, whose change is announced before the box
    // counts it as changed; the focus moves then, before the caret's move is
    // announced. (A new text set whole announces the caret's move first.)
    const QMetaObject::Connection focus =
        QObject::connect(box, &QLineEdit::textChanged, box, [box] { box->setFocus(); }, Qt::SingleShotConnection);
    // An edit passes the box's validator, which holds typing to its limit; the
    // program's text goes in whole, as a text set whole does.
    const QPointer<const QValidator> validator = box->validator();
    box->setValidator(nullptr);
    box->setSelection(0, int(box->text().size()));
    box->insert(text);
    box->setValidator(validator);
    QObject::disconnect(focus);
    box->setFocus();  // also where the text was the box's already
    box->setModified(false);  // written by the program, not typed
}

}  // namespace ldg

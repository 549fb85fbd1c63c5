#include "widgets/FocusedText.h"

#include <QLineEdit>

namespace ldg {

void focusWithText(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->setText(text);
}

}  // namespace ldg

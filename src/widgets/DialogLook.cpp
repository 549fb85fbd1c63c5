/*
 * Builds the controls of the program's dialogs with one shared look: Tahoma text, the dialog ink
 * colour in the enabled states, and click-only focus. Each make function creates the widget under
 * the given parent, names it and styles it, so callers only need to place it.
 */
#include "widgets/DialogLook.h"

#include "widgets/TypingLimit.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace ldg {

QFont tahoma(double points)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(points);
    return font;
}

// Sets the colour for the Active and Inactive groups only, so a disabled control keeps the style's
// greyed colour.
void setEnabledColor(QPalette& palette, QPalette::ColorRole role, const QColor& color)
{
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
}

// A style sheet replaces the native button drawing, so the pale background and grey one-pixel
// border show under any style.
void applyBorderedButtonLook(QPushButton* button)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(252, 254, 237);"
                                         " border: 1px solid rgb(128, 128, 128); }"));
}

QGroupBox* makeDialogFrame(QWidget* parent, const QString& name, const QString& caption)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    frame->setFont(tahoma(9));
    QPalette palette = frame->palette();
    setEnabledColor(palette, QPalette::WindowText, kDialogInk);
    frame->setPalette(palette);
    return frame;
}

QLineEdit* makeDialogBox(QWidget* parent, const QString& name, int limit, const QColor& back)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFont(tahoma(8.25));
    QPalette palette = box->palette();
    setEnabledColor(palette, QPalette::Text, kDialogInk);
    setEnabledColor(palette, QPalette::Base, back);
    box->setPalette(palette);
    // Qt's default maximum length (32,767) would cut a longer text the program
    // puts in; only what the user types is limited.
    box->setMaxLength(std::numeric_limits<int>::max());
    limitTyping(box, limit);
    // Click focus only, so Tab skips the box.
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

QPushButton* makeDialogButton(QWidget* parent, const QString& name, const QString& caption, const QString& toolTip)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    button->setFont(tahoma(8.25));
    applyBorderedButtonLook(button);
    // With neither auto-default nor default set, Return in a dialog does not press this button as
    // the default.
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

}  // namespace ldg

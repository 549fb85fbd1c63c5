/*
 * Gives labels and push buttons accessible interfaces that report their label link. A QAccessible
 * factory, installed once by either public function, answers only for QLabel and QPushButton
 * objects that carry a link or whose window has been marked. For those it builds
 * LinkedLabelAccessible or LinkedButtonAccessible, both on LinkedWidgetAccessible, which present
 * the widget the way Qt itself does. setAccessibleLabel installs the factory and then links one
 * pair. reportLabelLinksIn installs the factory and then marks a whole window. Both also call
 * registerTextBoxAccessible.
 */
#include "accessibility/ButtonAndLabelAccessible.h"

#include "accessibility/LabelLink.h"
#include "accessibility/TextBoxAccessible.h"

#include <QAccessible>
#include <QKeySequence>
#include <QLabel>
#include <QPicture>
#include <QPushButton>
#include <QTextDocument>

namespace ldg {
namespace {

// A text with its mnemonic marks taken out, as Qt names a button: "&&" stands for "&".
QString withoutMnemonic(const QString& text)
{
    // A mark followed by another character is dropped and that character kept. For example, "Save
    // && &Close" becomes "Save & Close". A lone "&" at the very end stays.
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

// "Alt+" and the letter after the mnemonic mark, if the text has one.
QString mnemonicKey(const QString& text)
{
    // "&&" pairs are skipped, and the first single mark decides. For example, "Save && &Close"
    // gives the Alt modifier's native text followed by "C". The letter is kept as written.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return QKeySequence(Qt::ALT).toString(QKeySequence::NativeText) + text[i + 1];
        ++i;
    }
    return {};
}

// A push button as Qt presents one (role, name without the mnemonic mark, keys,
// states, press or toggle action), with the label link.
class LinkedButtonAccessible : public LinkedWidgetAccessible {
public:
    explicit LinkedButtonAccessible(QPushButton* button) : LinkedWidgetAccessible(button)
    {
        // The signal is chosen from checkability at construction.
        addControllingSignal(button->isCheckable() ? QStringLiteral("toggled(bool)") : QStringLiteral("clicked()"));
    }

    QAccessible::Role role() const override
    {
        // A menu takes precedence, so a checkable button with a menu is still a ButtonMenu.
        if (button()->menu())
            return QAccessible::ButtonMenu;
        if (button()->isCheckable())
            return button()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
        return QAccessible::Button;
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text;
        if (kind == QAccessible::Name) {
            // An accessible name set on the button wins. Otherwise the shown text is used without
            // its mark, and an empty result falls back to the base class.
            text = button()->accessibleName();
            if (text.isEmpty())
                text = withoutMnemonic(button()->text());
        } else if (kind == QAccessible::Accelerator) {
            // The default button's accelerator is Enter. Any other button's accelerator is its
            // mnemonic.
            text = button()->isDefault() ? QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText)
                                         : mnemonicKey(button()->text());
        }
        return text.isEmpty() ? LinkedWidgetAccessible::text(kind) : text;
    }

    // A hidden button reports an empty rectangle.
    QRect rect() const override { return button()->isVisible() ? LinkedWidgetAccessible::rect() : QRect(); }

    QAccessible::State state() const override
    {
        QAccessible::State state = LinkedWidgetAccessible::state();
        state.checkable = button()->isCheckable();
        state.checked = button()->isChecked();
        state.pressed = button()->isDown();
        state.defaultButton = button()->isDefault();
        state.hasPopup = button()->menu() != nullptr;
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        // A disabled button offers only the base class's actions.
        if (button()->isEnabled())
            names << (role() == QAccessible::ButtonMenu ? showMenuAction()
                      : button()->isCheckable()          ? toggleAction()
                                                         : pressAction());
        return names + LinkedWidgetAccessible::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (!button()->isEnabled())
            return;
        // Press on a menu button opens the menu, the same as showMenu. animateClick shows the
        // button pressed and clicks it after a short delay.
        if (action == pressAction() || action == showMenuAction()) {
            if (button()->menu())
                button()->showMenu();
            else
                button()->animateClick();
        } else if (action == toggleAction()) {
            button()->toggle();
        } else {
            LinkedWidgetAccessible::doAction(action);
        }
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        // Only the press action has a binding: the button's shortcut as text.
        return action == pressAction() ? QStringList{button()->shortcut().toString()} : QStringList{};
    }

private:
    QPushButton* button() const { return static_cast<QPushButton*>(widget()); }
};

// A label as Qt presents one (its text, plain, as its name; a picture's role and
// image), with the label link.
class LinkedLabelAccessible : public LinkedWidgetAccessible, public QAccessibleImageInterface {
public:
    // StaticText is the role the base class is given. role() below refines it.
    explicit LinkedLabelAccessible(QLabel* label) : LinkedWidgetAccessible(label, QAccessible::StaticText) {}

    QAccessible::Role role() const override
    {
        // A pixmap or picture makes the label a Graphic, checked before a movie.
        if (!label()->pixmap().isNull() || !label()->picture().isNull())
            return QAccessible::Graphic;
        if (label()->movie())
            return QAccessible::Animation;
        return QAccessible::StaticText;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = LinkedWidgetAccessible::state();
        state.readOnly = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text;
        if (kind == QAccessible::Name) {
            text = label()->accessibleName();
            if (text.isEmpty())
                text = shownText();
        }
        return text.isEmpty() ? LinkedWidgetAccessible::text(kind) : text;
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto list = LinkedWidgetAccessible::relations(match);
        // Only when the Labelled bit is asked for, the buddy's interface is added as the widget
        // this label labels.
        if (match & QAccessible::Labelled)
            if (QAccessibleInterface* buddy = QAccessible::queryAccessibleInterface(label()->buddy()))
                list.append({buddy, QAccessible::Labelled});
        return list;
    }

    // The image interface is offered for every label. Without a pixmap, imageSize is the null
    // pixmap's size and imagePosition a null point.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface*>(this);
        return LinkedWidgetAccessible::interface_cast(type);
    }

    QString imageDescription() const override { return label()->toolTip(); }
    QSize imageSize() const override { return label()->pixmap().size(); }
    QPoint imagePosition() const override
    {
        return label()->pixmap().isNull() ? QPoint() : label()->mapToGlobal(QPoint(0, 0));
    }

private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }

    QString shownText() const
    {
        QString text = label()->text();
        if (label()->textFormat() == Qt::RichText ||
            (label()->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            // Rich text, whether declared or guessed for AutoText, is turned into its plain text
            // through a QTextDocument.
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        // Marks are taken out only when there is a buddy, because only then does QLabel treat "&"
        // as a mnemonic.
        return label()->buddy() ? withoutMnemonic(text) : text;
    }
};

// The dynamic property that reportLabelLinksIn sets on a window.
const char* const kReportsLabelLinks = "ldgReportsLabelLinks";

// Whether the label or push button is to have an interface that reports the link:
// it carries one, or its window's labels and buttons all report theirs. Asked when
// Qt first wants the widget's interface, which may be while Qt is still making the
// widget (a button's text set in its constructor announces it).
bool reportsLink(QObject* object)
{
    // The cast holds because linkedAccessible asks only for QLabel and QPushButton class names.
    // The window property is read from the widget's top-level window.
    return carriesLabelLink(object) ||
           static_cast<QWidget*>(object)->window()->property(kReportsLabelLinks).toBool();
}

QAccessibleInterface* linkedAccessible(const QString& className, QObject* object)
{
    const bool label = className == QLatin1String(QLabel::staticMetaObject.className());
    const bool button = className == QLatin1String(QPushButton::staticMetaObject.className());
    // Returning nullptr leaves the widget to Qt's other factories.
    if (!(label || button) || !reportsLink(object))
        return nullptr;
    if (label)
        return new LinkedLabelAccessible(static_cast<QLabel*>(object));
    return new LinkedButtonAccessible(static_cast<QPushButton*>(object));
}

void installLinkedAccessible()
{
    // The static's initialiser runs the comma expression once, so the factory is installed once
    // however often this is called.
    static const bool installed = (QAccessible::installFactory(linkedAccessible), true);
    Q_UNUSED(installed);
    registerTextBoxAccessible();
}

}  // namespace

void setAccessibleLabel(QWidget* labelled, QWidget* label)
{
    // The factory has to be in place before Qt first asks for either widget's interface, or that
    // interface is made without it.
    installLinkedAccessible();
    linkLabel(labelled, label);
}

void reportLabelLinksIn(QWidget* window)
{
    installLinkedAccessible();
    // Labels and buttons in this window whose interface Qt makes after this point get the linked
    // interfaces.
    window->setProperty(kReportsLabelLinks, true);
}

}  // namespace ldg

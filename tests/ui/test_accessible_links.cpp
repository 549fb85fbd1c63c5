// The label link between two widgets (a box's focused button and its text): both
// ends report it, and a linked label or button still gives a screen reader all
// that Qt's own interface gives it.
#include "accessibility/ButtonAndLabelAccessible.h"
#include "support/TestHome.h"

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

using namespace ldg;

namespace {

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

QAccessibleInterface* accessible(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// The widgets the relations of `widget` of the kinds in `match` lead to.
QList<QObject*> related(QWidget* widget, QAccessible::Relation match)
{
    QList<QObject*> objects;
    for (const auto& [node, relation] : accessible(widget)->relations(match))
        objects << node->object();
    return objects;
}

// All a screen reader may ask of an interface but its relations, in words.
QStringList whatItGives(QAccessibleInterface* node)
{
    QStringList said;
    for (QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                                   QAccessible::Help, QAccessible::Accelerator})
        said << QStringLiteral("text %1: %2").arg(kind).arg(node->text(kind));
    said << QStringLiteral("role %1").arg(node->role());
    QAccessible::State state = node->state();
    quint64 bits = 0;
    static_assert(sizeof(state) == sizeof(bits));
    std::memcpy(&bits, &state, sizeof(bits));
    said << QStringLiteral("state %1").arg(bits, 0, 16);
    said << QStringLiteral("children %1, size %2x%3").arg(node->childCount()).arg(node->rect().width()).arg(node->rect().height());
    said << QStringLiteral("text interface %1").arg(node->textInterface() != nullptr);
    if (QAccessibleActionInterface* actions = node->actionInterface())
        for (const QString& action : actions->actionNames())
            said << QStringLiteral("action %1: keys %2, %3")
                        .arg(action, actions->keyBindingsForAction(action).join(','),
                             actions->localizedActionDescription(action));
    if (auto* image = static_cast<QAccessibleImageInterface*>(node->interface_cast(QAccessible::ImageInterface)))
        said << QStringLiteral("image %1x%2: %3").arg(image->imageSize().width()).arg(image->imageSize().height())
                    .arg(image->imageDescription());
    return said;
}

// The relations of `node` but the label link, by kind and widget.
QStringList relationsBesideTheLink(QAccessibleInterface* node, const QObject* linked)
{
    QStringList said;
    for (const auto& [other, relation] : node->relations())
        if (other->object() != linked)
            said << QStringLiteral("%1 %2").arg(relation).arg(other->object()->metaObject()->className());
    return said;
}

}  // namespace

// A label or push button that carries the link gives what Qt's own interface of
// its twin without the link gives: role, texts, states, actions and their keys,
// picture, and the other relations.
TEST(AccessibleLinks, ALinkedLabelOrButtonGivesWhatQtsOwnGives)
{
    test::TestHome home;
    QMenu menu;
    const struct {
        const char* what;
        std::function<QWidget*(QWidget* window)> make;
    } kinds[] = {
        {"a label", [](QWidget* w) { return new QLabel("No Selected a Record ! ", w); }},
        {"a rich text label", [](QWidget* w) { return new QLabel("<b>Stock</b> &amp; Code", w); }},
        {"a label with a buddy",
         [](QWidget* w) {
             auto* label = new QLabel("&Find && go", w);
             label->setBuddy(new QPlainTextEdit(w));
             return label;
         }},
        {"a picture",
         [](QWidget* w) {
             auto* label = new QLabel(w);
             QPixmap picture(12, 10);
             picture.fill(Qt::red);
             label->setPixmap(picture);
             label->setToolTip("Warning");
             return label;
         }},
        {"a button",
         [](QWidget* w) {
             auto* button = new QPushButton("&OK && go", w);
             button->setToolTip("Closes the box");
             return button;
         }},
        {"a default button",
         [](QWidget* w) {
             auto* button = new QPushButton("Yes", w);
             button->setDefault(true);
             return button;
         }},
        {"a disabled button",
         [](QWidget* w) {
             auto* button = new QPushButton("&No", w);
             button->setEnabled(false);
             return button;
         }},
        {"a checkable button",
         [](QWidget* w) {
             auto* button = new QPushButton("Bold", w);
             button->setCheckable(true);
             button->setChecked(true);
             return button;
         }},
        {"a menu button",
         [&menu](QWidget* w) {
             auto* button = new QPushButton("More", w);
             button->setMenu(&menu);
             return button;
         }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        // Twins, each above a text box: Qt's own in a window of its own, the
        // other in a window whose labels and buttons report their links.
        QWidget plain, linking;
        reportLabelLinksIn(&linking);
        const auto twin = [&kind](QWidget& window) {
            auto* layout = new QVBoxLayout(&window);
            QWidget* widget = kind.make(&window);
            auto* box = new QPlainTextEdit(&window);
            layout->addWidget(widget);
            layout->addWidget(box);
            window.show();
            return std::pair{widget, box};
        };
        QWidget* own = twin(plain).first;
        const auto [linked, partner] = twin(linking);
        QAccessibleInterface* qts = accessible(own);
        if (qobject_cast<QPushButton*>(linked))
            setAccessibleLabel(linked, partner);
        else
            setAccessibleLabel(partner, linked);
        ASSERT_TRUE(qts && accessible(linked));
        EXPECT_EQ(whatItGives(accessible(linked)).join('\n').toStdString(), whatItGives(qts).join('\n').toStdString());
        EXPECT_EQ(relationsBesideTheLink(accessible(linked), partner).join('\n').toStdString(),
                  relationsBesideTheLink(qts, nullptr).join('\n').toStdString());
        EXPECT_EQ(related(linked, QAccessible::AllRelations).count(partner), 1);
    }
}

// Both ends report the link, also when their interfaces were made before it was
// set and when the label changes; each end stays the object it was announced as.
// A label outside such a window keeps the interface Qt made for it, link or not.
TEST(AccessibleLinks, BothEndsReportTheLink)
{
    test::TestHome home;
    QWidget window, outside;
    reportLabelLinksIn(&window);
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton("OK", &window);
    auto* label = new QLabel("First line ! ", &window);
    auto* view = new QPlainTextEdit("First line ! ", &window);
    auto* outsideLabel = new QLabel("Elsewhere ! ", &outside);
    for (QWidget* widget : std::initializer_list<QWidget*>{label, view, button})
        layout->addWidget(widget);
    window.show();
    outside.show();
    std::vector<std::pair<QWidget*, QAccessible::Id>> announced;
    for (QWidget* widget : std::initializer_list<QWidget*>{button, label, view, outsideLabel}) {
        ASSERT_TRUE(accessible(widget));
        announced.emplace_back(widget, QAccessible::uniqueId(accessible(widget)));
    }

    setAccessibleLabel(button, label);
    EXPECT_EQ(related(button, QAccessible::Label), QList<QObject*>{label});
    EXPECT_EQ(related(label, QAccessible::Labelled), QList<QObject*>{button});

    setAccessibleLabel(button, view);
    EXPECT_EQ(related(button, QAccessible::Label), QList<QObject*>{view});
    EXPECT_EQ(related(view, QAccessible::Labelled), QList<QObject*>{button});
    EXPECT_TRUE(related(label, QAccessible::Labelled).isEmpty()) << "the former label labels nothing";

    setAccessibleLabel(button, outsideLabel);
    setAccessibleLabel(button, nullptr);
    EXPECT_TRUE(related(button, QAccessible::Label).isEmpty());
    EXPECT_TRUE(related(view, QAccessible::Labelled).isEmpty());

    for (const auto& [widget, id] : announced)
        EXPECT_EQ(QAccessible::accessibleInterface(id), accessible(widget))
            << widget->metaObject()->className() << " is no longer the object it was announced as";
}

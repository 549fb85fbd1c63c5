/*
 * Records accessibility events during a test so it can check what a screen reader would be told.
 * The constructor clears the shared event list, waits for Qt's accessibility to become active, and
 * installs record as the update handler along with a filter that notes mouse releases. The
 * destructor removes the filter and puts the earlier handler back. record stores each event's
 * object, type, interface id, new value and a heard line, which heardOf builds with the label
 * helpers. The query methods all filter that one list, which is a function-local static shared by
 * every instance.
 */
#include "support/AccessibleEvents.h"

#include <QApplication>
#include <QEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace ldg::test {
namespace {

struct Event {
    const QObject* object;
    QAccessible::Event type;
    QAccessible::Id id;  // of the interface the event came with, 0 for none
    QString value;  // the new value of a value change
    QString heard;  // what a screen reader announces of it, if anything
};

// The list is built on first use; the update handler and the filter, which have no access to an
// instance, reach it through this function.
std::vector<Event>& events()
{
    static std::vector<Event> list;
    return list;
}

}  // namespace

QString shownText(QAccessibleInterface* node)
{
    // Static text is read by its name; any other node with a text interface is read through it,
    // from 0 to characterCount.
    if (node->role() != QAccessible::StaticText && node->textInterface()) {
        QAccessibleTextInterface* text = node->textInterface();
        return text->text(0, text->characterCount());
    }
    return node->text(QAccessible::Name);
}

// Collects, depth first, the names of visible static texts that have no relations at all, that is,
// labels tied to nothing.
QStringList looseLabels(QAccessibleInterface* node)
{
    QStringList labels;
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        if (child->state().invisible)
            continue;
        const QString name = child->text(QAccessible::Name);
        if (child->role() == QAccessible::StaticText && !name.isEmpty() && child->relations().isEmpty())
            labels << name;
        labels << looseLabels(child);
    }
    return labels;
}

QStringList labelsOf(QAccessibleInterface* node)
{
    QStringList labels;
    // Each interface that labels the node is read with shownText, so a labelling node with a text
    // interface gives its whole text.
    for (const auto& [label, relation] : node->relations(QAccessible::Label))
        labels << shownText(label);
    return labels;
}

namespace {

QString heardOf(QAccessibleEvent* event)
{
    QAccessibleInterface* node = event->accessibleInterface();
    if (!node)
        return {};
    switch (event->type()) {
    case QAccessible::Alert: {
        const QStringList loose = looseLabels(node);
        // For example, an alert named Error that holds the loose label Disk full gives "alert
        // Error: Disk full"; with no loose label, the description follows the colon.
        return QStringLiteral("alert ") + node->text(QAccessible::Name) + QStringLiteral(": ") +
               (loose.isEmpty() ? node->text(QAccessible::Description) : loose.join(QLatin1Char(' ')));
    }
    case QAccessible::Focus: {
        // Labels come before the node's own name, so a field labelled Name whose name is Alice
        // gives "focus Name Alice".
        QStringList said = labelsOf(node);
        said << node->text(QAccessible::Name);
        return QStringLiteral("focus ") + said.join(QLatin1Char(' '));
    }
    // Other event types get no heard line, so heard() skips them.
    default:
        return {};
    }
}

void record(QAccessibleEvent* event)
{
    QString value;
    if (event->type() == QAccessible::ValueChanged)
        value = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
    QAccessibleInterface* node = event->accessibleInterface();
    // Id 0 marks an event with no interface, and announced() leaves those out.
    const QAccessible::Id id = node ? QAccessible::uniqueId(node) : 0;
    events().push_back({event->object(), event->type(), id, value, heardOf(event)});
}

// Notes each release of a mouse button as a widget gets it.
class ReleaseNotes : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning false lets the release go on to its widget. It is stored with InvalidEvent and
        // id 0, so announced leaves it out, while heard lists it as "release" in its place among
        // the announcements.
        if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType())
            events().push_back({watched, QAccessible::InvalidEvent, 0, {}, QStringLiteral("release")});
        return false;
    }
};

}  // namespace

AccessibleEvents::AccessibleEvents() : releases_(std::make_unique<ReleaseNotes>())
{
    // The list outlives each instance, so clearing it here drops the events of any earlier one.
    events().clear();
    // qWaitFor polls until accessibility is active or it times out; a failure is reported, but the
    // handler is still installed.
    EXPECT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }))
        << "Qt's accessibility is on only while its desktop bridge is connected to an accessibility bus: "
           "run the test under tests/support/run-with-accessibility-bus";
    // The handler that was replaced is kept so the destructor can put it back.
    previous_ = QAccessible::installUpdateHandler(&record);
    qApp->installEventFilter(releases_.get());
}

AccessibleEvents::~AccessibleEvents()
{
    qApp->removeEventFilter(releases_.get());
    QAccessible::installUpdateHandler(previous_);
}

int AccessibleEvents::count(const QObject* object, QAccessible::Event type) const
{
    int n = 0;
    for (const Event& event : events())
        n += event.object == object && event.type == type;
    return n;
}

QString AccessibleEvents::lastValue(const QObject* object) const
{
    QString value = QStringLiteral("<none>");
    for (const Event& event : events())
        if (event.object == object && event.type == QAccessible::ValueChanged)
            value = event.value;
    return value;
}

std::vector<QAccessible::Event> AccessibleEvents::typesOf(const QObject* object) const
{
    std::vector<QAccessible::Event> types;
    for (const Event& event : events())
        if (event.object == object)
            types.push_back(event.type);
    return types;
}

std::vector<AccessibleEvents::Announced> AccessibleEvents::announced() const
{
    std::vector<Announced> list;
    for (const Event& event : events())
        if (event.id != 0)
            list.push_back({event.object, event.type, event.id});
    return list;
}

QStringList AccessibleEvents::heard() const
{
    QStringList lines;
    for (const Event& event : events())
        if (!event.heard.isEmpty())
            lines << event.heard;
    return lines;
}

}  // namespace ldg::test

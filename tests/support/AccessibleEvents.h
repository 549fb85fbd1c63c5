#pragma once
#include <QAccessible>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QObject;

namespace ldg::test {

// What a screen reader reads as the text `node` shows: a label's name, a text
// box's whole text.
QString shownText(QAccessibleInterface* node);
// The showing labels under `node` that label nothing, in order: the loose text a
// screen reader reads with a window that opens.
QStringList looseLabels(QAccessibleInterface* node);
// The texts of what labels `node`, which a screen reader reads with it.
QStringList labelsOf(QAccessibleInterface* node);

// Records the accessibility events while it lives. Qt passes events on only
// while the platform's accessibility is on, as a screen reader turns it on: the
// test runs under run-with-accessibility-bus, and the log waits for Qt's bridge
// to turn it on. The handler replaces the bridge meanwhile, so nothing reaches
// the bus. One log lives at a time.
class AccessibleEvents {
public:
    AccessibleEvents();
    ~AccessibleEvents();

    int count(const QObject* object, QAccessible::Event type) const;
    // The value of the object's last value-changed event.
    QString lastValue(const QObject* object) const;
    // The types of the object's events, in the order they came.
    std::vector<QAccessible::Event> typesOf(const QObject* object) const;
    // Each object announced, with the type of the event and the id of the
    // interface that announced it, in the order they came.
    struct Announced {
        const QObject* object;  // may be gone since
        QAccessible::Event type;
        QAccessible::Id id;
    };
    std::vector<Announced> announced() const;
    // What a screen reader announces, in order, with the releases of the mouse
    // buttons among it: "alert <name>: <loose labels, else description>" for a box
    // that opens, "focus <labels> <name>" for the object that takes the focus,
    // "release".
    QStringList heard() const;

private:
    QAccessible::UpdateHandler previous_ = nullptr;
    std::unique_ptr<QObject> releases_;
};

}  // namespace ldg::test

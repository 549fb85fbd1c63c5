#pragma once
#include <QAccessible>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

namespace ldg::test {

// What a screen reader finds in the program's windows: every object of the
// accessible tree that is on screen, counted once however many times it is
// walked (an object is known by its place in the tree).
class AccessibleCensus {
public:
    // Walks the visible accessible tree of `window`.
    void add(QWidget* window);

    int objects() const { return named_ + nameless_; }
    int named() const { return named_; }
    int nameless() const { return nameless_; }
    // Nameless objects that show a text or a picture, by their place in the tree.
    const QStringList& namelessShowing() const { return namelessShowing_; }
    // Every nameless object's role, with how many there are of it.
    QString namelessRoles() const;
    // The nameless objects of the given roles, by their place in the tree.
    QStringList namelessOf(const QList<QAccessible::Role>& roles) const;
    QString summary() const;

private:
    void walk(QAccessibleInterface* node, const QString& path);

    QSet<QString> seen_;
    int named_ = 0;
    int nameless_ = 0;
    QStringList namelessShowing_;
    QMap<QString, int> namelessRoles_;
    QList<std::pair<QString, QAccessible::Role>> namelessAll_;
};

}  // namespace ldg::test

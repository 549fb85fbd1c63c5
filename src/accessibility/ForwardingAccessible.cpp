#include "accessibility/ForwardingAccessible.h"

#include <QtGui/private/qaccessiblecache_p.h>

namespace ldg {
namespace {

// Qt's accessibility cache has no call to let go of an interface without deleting
// it, so its tables are reached here, through the one place C++ skips access
// checks: the arguments of an explicit instantiation.
template <typename Table, typename Table::Member member>
struct Reach {
    friend typename Table::Member reached(Table) { return member; }
};
struct InterfaceById {
    using Member = QHash<QAccessible::Id, QAccessibleInterface*> QAccessibleCache::*;
    friend Member reached(InterfaceById);
};
struct IdByInterface {
    using Member = QHash<QAccessibleInterface*, QAccessible::Id> QAccessibleCache::*;
    friend Member reached(IdByInterface);
};
struct IdsByObject {
    using Member = QMultiHash<QObject*, QPair<QAccessible::Id, const QMetaObject*>> QAccessibleCache::*;
    friend Member reached(IdsByObject);
};
template struct Reach<InterfaceById, &QAccessibleCache::idToInterface>;
template struct Reach<IdByInterface, &QAccessibleCache::interfaceToId>;
template struct Reach<IdsByObject, &QAccessibleCache::objectToId>;

// Takes an interface out of the cache, undeleted: it has no id any more, and the
// caller owns it.
void takeFromCache(QAccessibleInterface* interface)
{
    QAccessibleCache* cache = QAccessibleCache::instance();
    const QAccessible::Id id = cache->idForInterface(interface);
    if (!id)
        return;
    (cache->*reached(InterfaceById{})).remove(id);
    (cache->*reached(IdByInterface{})).remove(interface);
    auto& idsByObject = cache->*reached(IdsByObject{});
    QObject* object = interface->object();
    for (auto it = idsByObject.find(object); it != idsByObject.end() && it.key() == object;)
        it = it.value().first == id ? idsByObject.erase(it) : std::next(it);
}

bool askingQt = false;

}  // namespace

ForwardingAccessible::ForwardingAccessible(QAccessibleInterface* own) : own_(own)
{
    takeFromCache(own_);
}

ForwardingAccessible::~ForwardingAccessible()
{
    // Only the cache may delete an interface: Qt's own goes back in to be deleted.
    QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(own_));
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> ForwardingAccessible::relations(
    QAccessible::Relation match) const
{
    auto relations = own_->relations(match);
    for (auto& relation : relations)
        relation.first = us(relation.first);
    return relations;
}

QAccessibleInterface* ForwardingAccessible::us(QAccessibleInterface* interface) const
{
    return interface == own_ ? const_cast<ForwardingAccessible*>(this) : interface;
}

QAccessibleInterface* qtOwnInterface(QObject* object)
{
    if (askingQt)
        return nullptr;
    askingQt = true;
    QAccessibleInterface* own = QAccessible::queryAccessibleInterface(object);
    askingQt = false;
    return own;
}

}  // namespace ldg

#pragma once

// Finding Qt Quick items by object name in a view tree, for the view tests.

#include <QList>
#include <QQuickItem>
#include <QString>

namespace QuickItemSearch {

// The first item below `item` (itself included) named `name`, depth first.
inline QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Every item below `item` (itself included) named `name`, in tree order.
inline QList<QQuickItem*> findItems(QQuickItem* item, const QString& name)
{
    QList<QQuickItem*> found;
    if (!item)
        return found;
    if (item->objectName() == name)
        found.append(item);
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children)
        found.append(findItems(child, name));
    return found;
}

} // namespace QuickItemSearch

#pragma once

#include "model/AppModel.h"

#include <QPointer>

#include <initializer_list>

// Points a view helper's `current` model at `next`: every connection from the old model to
// `receiver` goes, and each of `notifiers` of the new model calls `slot`. Returns false (and changes
// nothing) when `next` is the model already held.
template <typename Receiver, typename Slot>
bool rebindModel(QPointer<AppModel>& current, AppModel* next, Receiver* receiver,
                 std::initializer_list<void (AppModel::*)()> notifiers, Slot slot)
{
    if (current == next)
        return false;
    if (current)
        QObject::disconnect(current, nullptr, receiver, nullptr);
    current = next;
    if (current) {
        for (auto notifier : notifiers)
            QObject::connect(current, notifier, receiver, slot);
    }
    return true;
}

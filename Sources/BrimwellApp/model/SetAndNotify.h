#pragma once

#include <QObject>

#include <utility>

// The setter of a stored field that notifies only on a real change: compares, assigns, and emits
// `changed` of `owner`. Returns whether the value changed, so that a caller can also emit the signals
// of the values derived from the field.
template <typename Owner, typename Field, typename Value>
bool setAndNotify(Owner* owner, void (Owner::*changed)(), Field& field, Value&& value)
{
    if (field == value)
        return false;
    field = std::forward<Value>(value);
    emit(owner->*changed)();
    return true;
}

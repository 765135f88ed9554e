#pragma once

#include "model/Route.h"

#include <QString>

#include <variant>

// What a tap on the sunburst chart asks of the model.
//   none:        nothing happens;
//   setRoute:    navigate (without animation of its own; the chart morphs);
//   toggleEntry: flip one entry of a rule in the selection.
struct TapAction
{
    struct None
    {
        bool operator==(const None&) const = default;
    };
    struct SetRoute
    {
        Route route;
        bool operator==(const SetRoute&) const = default;
    };
    struct ToggleEntry
    {
        QString ruleID;
        QString entryID;
        bool operator==(const ToggleEntry&) const = default;
    };

    // Case order: none, setRoute, toggleEntry.
    std::variant<None, SetRoute, ToggleEntry> value = None{};

    static TapAction none() { return {None{}}; }
    static TapAction setRoute(const Route& route) { return {SetRoute{route}}; }
    static TapAction toggleEntry(const QString& ruleID, const QString& entryID)
    {
        return {ToggleEntry{ruleID, entryID}};
    }

    bool operator==(const TapAction&) const = default;
};

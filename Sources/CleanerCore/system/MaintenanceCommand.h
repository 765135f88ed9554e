#pragma once

#include <QString>

// A one-click maintenance command of a rule: the rule id it belongs to (also its identity), the shell
// command line and a localized one-line explanation.
struct MaintenanceCommand
{
    QString id;
    QString command;
    QString detail;

    bool operator==(const MaintenanceCommand&) const = default;
};

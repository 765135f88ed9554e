#pragma once

#include "entries/ScanEntry.h"
#include "rules/CleanRule.h"

#include <QList>
#include <QString>

// What a scan found for one rule.
struct RuleScanResult
{
    CleanRule rule;
    QList<ScanEntry> entries;

    // The rule's id.
    QString id() const { return rule.id; }
    // The sum of the entry sizes (saturating at the largest qint64).
    qint64 totalSize() const;

    bool operator==(const RuleScanResult&) const = default;
};

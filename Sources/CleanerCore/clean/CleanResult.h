#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The outcome of one clean.
struct CleanResult
{
    // An entry whose removal failed, with the system's reason.
    struct Failure
    {
        QString url;
        QString message;
        bool operator==(const Failure&) const = default;
    };

    // Paths of the removed entries, in input order.
    QList<QString> removed;
    // The failed entries, in input order.
    QList<Failure> failures;
    // The sum of the scanned sizes of the removed entries (saturating).
    qint64 freedBytes = 0;

    bool operator==(const CleanResult&) const = default;
};

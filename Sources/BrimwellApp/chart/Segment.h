#pragma once

#include "chart/SegmentKind.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <optional>

// One sector of the sunburst chart.
// Angles are radians in view coordinates (y down): -pi/2 is the top and angles grow clockwise on
// screen. Radii are fractions of the chart radius.
struct Segment
{
    struct Band
    {
        double inner = 0;
        double outer = 0;
        bool operator==(const Band&) const = default;
    };

    // Identity: "cat:<category>", a rule id, "small:<category>", "deco:<path>", a path or "other".
    QString id;
    SegmentKind kind;
    double start = 0;
    double end = 0;
    Band band;
    // In [0, 1); absent draws the sector grey.
    std::optional<double> hue;
    // 0 the category ring, 1 rules, pools, entries and the remainder, 2 entry spikes.
    int depth = 0;
    QString title;
    qint64 bytes = 0;
    // At least one entry under the sector is selected.
    bool active = false;
    // The tooltip's third line.
    std::optional<QString> hint;

    bool operator==(const Segment&) const = default;
};

Q_DECLARE_METATYPE(Segment)

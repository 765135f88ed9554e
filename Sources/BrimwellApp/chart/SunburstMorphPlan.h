#pragma once

#include <QList>
#include <QtGlobal>

// How the sectors of two ring sets pair up for a morph (see SunburstMorph): made once per pair of
// sets, then used for every frame of the morph.
struct SunburstMorphPlan
{
    // Per new sector, the index of the old sector it moves from; -1 when it grows in.
    QList<qsizetype> sourceOfNew;
    // The old sectors with no new one, in order: they collapse and fade.
    QList<qsizetype> oldOnly;

    bool operator==(const SunburstMorphPlan&) const = default;
};

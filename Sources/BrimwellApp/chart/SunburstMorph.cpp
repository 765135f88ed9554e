/*
 * Pairs the sectors of two levels by morphKey() and blends them for one frame. plan() does the
 * matching by index, so drawList() can run per frame without hashing; its indices hold only for
 * the two lists it was made from. The overload without a plan builds one for its call.
 */
#include "chart/SunburstMorph.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace SunburstMorph {

QString morphKey(const Segment& segment)
{
    static const QString deco = QStringLiteral("deco:");
    if (segment.id.startsWith(deco))
        return segment.id.mid(deco.size());
    return segment.id;
}

SunburstMorphPlan plan(const QList<Segment>& from, const QList<Segment>& to)
{
    SunburstMorphPlan result;
    if (from.isEmpty())
        return result;
    QHash<QString, qsizetype> oldIndex;
    oldIndex.reserve(from.size());
    for (qsizetype i = 0; i < from.size(); ++i) {
        const QString key = morphKey(from[i]);
        // Where old sectors share a key the first keeps it; later ones are neither a source nor
        // listed as old-only if the key lives on.
        if (!oldIndex.contains(key))
            oldIndex.insert(key, i);
    }
    QSet<QString> newKeys;
    newKeys.reserve(to.size());
    result.sourceOfNew.reserve(to.size());
    for (const Segment& segment : to) {
        const QString key = morphKey(segment);
        newKeys.insert(key);
        result.sourceOfNew.append(oldIndex.value(key, -1));
    }
    for (qsizetype i = 0; i < from.size(); ++i) {
        if (!newKeys.contains(morphKey(from[i])))
            result.oldOnly.append(i);
    }
    return result;
}

QList<SectorDraw> drawList(const QList<Segment>& from, const QList<Segment>& to,
                           const SunburstMorphPlan& plan, double progress)
{
    const double p = std::clamp(progress, 0.0, 1.0);
    QList<SectorDraw> out;
    // The size check turns away a plan made for another new list, whose indices would not fit; the
    // new set is then drawn unblended.
    if (p >= 1 || from.isEmpty() || plan.sourceOfNew.size() != to.size()) {
        out.reserve(to.size());
        for (const Segment& segment : to)
            out.append({segment, segment.start, segment.end, segment.band.inner, segment.band.outer, 1});
        return out;
    }

    out.reserve(plan.oldOnly.size() + to.size());
    if (1 - p > fadeThreshold) {
        for (const qsizetype index : plan.oldOnly) {
            const Segment& old = from[index];
            const double mid = (old.start + old.end) / 2;
            // Both edges move towards the middle: an arc from 0 to 1 is at 0.25 to 0.75 when p is
            // 0.5, with the fade value at 0.5.
            out.append({old, old.start + p * (mid - old.start), old.end + p * (mid - old.end), old.band.inner,
                        old.band.outer, 1 - p});
        }
    }
    for (qsizetype i = 0; i < to.size(); ++i) {
        const Segment& segment = to[i];
        const qsizetype source = plan.sourceOfNew[i];
        if (source >= 0) {
            const Segment& old = from[source];
            // The new segment is carried with blended geometry, so its title, kind and hue apply
            // from the first frame while only arc and band travel.
            out.append({segment, old.start + p * (segment.start - old.start),
                        old.end + p * (segment.end - old.end),
                        old.band.inner + p * (segment.band.inner - old.band.inner),
                        old.band.outer + p * (segment.band.outer - old.band.outer), 1});
        } else if (p > fadeThreshold) {
            const double mid = (segment.start + segment.end) / 2;
            // The reverse of the collapse above: at p = 0 the arc has no width, at p = 1 it has
            // its full one. The band stays fixed.
            out.append({segment, mid + p * (segment.start - mid), mid + p * (segment.end - mid),
                        segment.band.inner, segment.band.outer, p});
        }
    }
    return out;
}

QList<SectorDraw> drawList(const QList<Segment>& from, const QList<Segment>& to, double progress)
{
    return drawList(from, to, plan(from, to), progress);
}

} // namespace SunburstMorph

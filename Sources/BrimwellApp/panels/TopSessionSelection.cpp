/*
 * Pure functions over the session list and the set of ticked ids. Counting, summing and the
 * select-all step all read the ticks through the current list, so ids that have left it have no
 * effect.
 */
#include "panels/TopSessionSelection.h"

#include "text/SaturatingMath.h"

namespace TopSessionSelection {

QList<ScanEntry> selected(const std::optional<QList<ScanEntry>>& sessions, const QSet<QString>& ticks)
{
    QList<ScanEntry> list;
    if (!sessions)
        return list;
    for (const ScanEntry& entry : *sessions) {
        if (ticks.contains(entry.id()))
            list.append(entry);
    }
    return list;
}

qint64 selectedBytes(const std::optional<QList<ScanEntry>>& sessions, const QSet<QString>& ticks)
{
    qint64 total = 0;
    for (const ScanEntry& entry : selected(sessions, ticks))
        total = saturatingAdd(total, entry.size);
    return total;
}

bool allTicked(const std::optional<QList<ScanEntry>>& sessions, const QSet<QString>& ticks)
{
    // Without the empty check the loop below would find nothing unticked and report an empty list
    // as fully ticked.
    if (!sessions || sessions->isEmpty())
        return false;
    for (const ScanEntry& entry : *sessions) {
        if (!ticks.contains(entry.id()))
            return false;
    }
    return true;
}

// With a, b and c listed and a and an unlisted d ticked, the result is a, b, c; pressed again, it
// is empty.
QSet<QString> afterSelectAll(const std::optional<QList<ScanEntry>>& sessions, const QSet<QString>& ticks)
{
    if (allTicked(sessions, ticks))
        return {};
    QSet<QString> all;
    if (sessions) {
        for (const ScanEntry& entry : *sessions)
            all.insert(entry.id());
    }
    return all;
}

QSet<QString> toggled(QSet<QString> ticks, const QString& path)
{
    if (!ticks.remove(path))
        ticks.insert(path);
    return ticks;
}

} // namespace TopSessionSelection

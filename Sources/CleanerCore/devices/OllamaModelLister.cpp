/*
 * Finds manifests by walking a folder tree and turns each usable one into a row holding its path
 * and declared total. entries() does the walking and passes the bytes of each file it could read
 * to declaredSize(), which adds up the sizes that sizeOf() takes from the single JSON objects. An
 * empty optional from sizeOf() makes the whole manifest fail, but entries() then drops just that
 * file and goes on. No state is kept between calls.
 */
#include "devices/OllamaModelLister.h"

#include "system/SafeFileRead.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QtNumeric>

#include <algorithm>
#include <cmath>

namespace {

// A declared "size": a JSON number as a whole count of bytes (a fraction dropped); anything else 0.
// Nothing for a negative or unrepresentable number.
std::optional<qint64> sizeOf(const QJsonValue& container)
{
    if (!container.isObject())
        return qint64(0);
    const QJsonValue size = container.toObject().value(QLatin1String("size"));
    if (!size.isDouble())
        return qint64(0);
    // Whole numbers are taken as integers first, because a double cannot hold each one above 2^53:
    // 9007199254740993 would become 9007199254740992. A fraction such as 1.5 gives -1 here and is
    // cut to 1 further down.
    const qint64 whole = size.toInteger(-1);
    if (whole >= 0 && double(whole) == std::trunc(size.toDouble()))
        return whole;
    // The range must be checked before the cast below, since converting a double outside qint64 is
    // undefined behaviour.
    const double number = size.toDouble();
    // 2^63 is the first value out of range.
    if (!std::isfinite(number) || number < 0 || number >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(number);
}

} // namespace

namespace OllamaModelLister {

std::optional<qint64> declaredSize(const QByteArray& manifest)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(manifest, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();

    qint64 total = 0;
    auto add = [&total](const QJsonValue& container) {
        const std::optional<qint64> size = sizeOf(container);
        // False for a bad size as well as for a sum that overflows; the callers then return at
        // once, so total is not used after a failure.
        return size && !qAddOverflow(total, *size, &total);
    };

    const QJsonValue layers = object.value(QLatin1String("layers"));
    if (layers.isArray()) {
        const QJsonArray list = layers.toArray();
        // One entry that is not an object makes the whole list count 0, while config is still
        // added.
        const bool allObjects =
            std::all_of(list.begin(), list.end(), [](const QJsonValue& v) { return v.isObject(); });
        if (allObjects) {
            for (const QJsonValue& layer : list) {
                if (!add(layer))
                    return std::nullopt;
            }
        }
    }
    const QJsonValue config = object.value(QLatin1String("config"));
    if (config.isObject() && !add(config))
        return std::nullopt;
    return total;
}

std::optional<QList<ScanEntry>> entries(const QString& modelsDir)
{
    const QString manifests = modelsDir + QLatin1String("/manifests");
    QList<ScanEntry> rows;
    // Without FollowSymlinks the walk does not descend into linked folders, so a link cycle cannot
    // trap it.
    QDirIterator walk(manifests, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        // Regular files only, links not followed; a named pipe or an outsized file is skipped.
        const std::optional<QByteArray> manifest =
            SafeFileRead::whole(path, manifestByteLimit, SafeFileRead::Links::refuse);
        if (!manifest)
            continue;
        const std::optional<qint64> total = declaredSize(*manifest);
        if (total && *total >= 1)
            rows.append(ScanEntry{path, *total, std::nullopt});
    }
    // A missing manifests folder also ends here, as the walk then yields nothing.
    if (rows.isEmpty())
        return std::nullopt;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ScanEntry& a, const ScanEntry& b) { return a.size > b.size; });
    return rows;
}

} // namespace OllamaModelLister

/*
 * Turns docker's disk usage report into scan rows. entries() runs the docker command and hands its
 * text to parse(), which reads each line on its own, so a bad line costs only its own row. A row
 * gets a made-up path from its kind, a byte size, and a label with the count and the reclaimable
 * amount. daemonAvailable() is a separate test that entries() does not make itself.
 */
#include "docker/DockerUsageLister.h"
#include "text/PathText.h"

#include "docker/DockerCLI.h"
#include "docker/DockerSize.h"
#include "entries/DockerUsageKind.h"
#include "entries/EntryLabel.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace {

constexpr double reportTimeLimit = 20;

// The value as plain text: a text as it is, a number in decimal.
QString plainText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Below 9.0e15 a whole double is exact and fits qint64, so 5.0 prints as "5" and no
        // exponent can appear.
        if (std::trunc(number) == number && std::fabs(number) < 9.0e15)
            return QString::number(static_cast<qint64>(number));
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("?");
}

// Docker prints an amount and a share ("1.212GB (42%)"); only the amount is kept, and nothing when
// there is nothing to reclaim.
std::optional<QString> reclaimableAmount(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    // "0B (0%)" has "0B" as its first word and so counts as nothing to reclaim.
    const QStringList words = value.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty() || words.first() == QLatin1String("0B"))
        return std::nullopt;
    return words.first();
}

} // namespace

namespace DockerUsageLister {

QString socketPath()
{
    return QDir::homePath() + QStringLiteral("/.orbstack/run/docker.sock");
}

bool daemonAvailable()
{
    // exists() follows links, so a link whose target is gone counts as no socket.
    return QFileInfo::exists(socketPath());
}

QList<ScanEntry> entries(const QString& pseudoBase)
{
    const std::optional<QString> report =
        DockerCLI::run({QStringLiteral("system"), QStringLiteral("df"), QStringLiteral("--format"),
                        QStringLiteral("{{json .}}")},
                       reportTimeLimit);
    // A failed run and a report without usable lines both end as an empty list, so callers cannot
    // tell them apart.
    if (!report)
        return {};
    return parse(*report, pseudoBase);
}

QList<ScanEntry> parse(const QString& report, const QString& pseudoBase)
{
    QList<ScanEntry> rows;
    for (const QString& line : report.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8());
        if (!document.isObject())
            continue;
        const QJsonObject object = document.object();
        const QJsonValue type = object.value(QLatin1String("Type"));
        if (!type.isString())
            continue;
        const std::optional<DockerUsageKind> kind = dockerUsageKindFromDfType(type.toString());
        if (!kind)
            continue;
        const QJsonValue size = object.value(QLatin1String("Size"));
        const QJsonValue count = object.value(QLatin1String("TotalCount"));
        ScanEntry row;
        // The path uses the raw value, not docker's text: "Build Cache" becomes
        // "<pseudoBase>/buildCache". Two lines of one type would give two rows with the same path,
        // and so the same id.
        row.url = PathText::appendingComponent(pseudoBase, rawValue(*kind));
        // A size that is missing or not text becomes 0; the row is still listed.
        row.size = parseDockerSize(size.isString() ? size.toString() : QString());
        row.label =
            EntryLabel::dockerUsage(*kind, count.isUndefined() ? QStringLiteral("?") : plainText(count),
                                    reclaimableAmount(object.value(QLatin1String("Reclaimable"))));
        rows.append(row);
    }
    return rows;
}

} // namespace DockerUsageLister

/*
 * Takes a device's UDID from the end of its folder path and has simctl delete the device by that
 * id, so no path reaches the command.
 */
#include "devices/SimulatorDeviceRemover.h"

#include "system/CommandRunner.h"

#include <QRegularExpression>

namespace SimulatorDeviceRemover {

std::optional<QString> udid(const QString& url)
{
    // "\z" rather than "$", which would also match before a trailing newline and let that newline
    // into the id.
    static const QRegularExpression uuid(
        QStringLiteral("\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z"));
    const QStringList components = url.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (components.isEmpty())
        return std::nullopt;
    const QString last = components.last();
    if (!uuid.match(last).hasMatch())
        return std::nullopt;
    return last;
}

bool remove(const QString& udid, const QString& tool)
{
    return CommandRunner::run(tool, {QStringLiteral("simctl"), QStringLiteral("delete"), udid}, timeout)
        .has_value();
}

} // namespace SimulatorDeviceRemover

/*
 * Supplies the real tools and the real clock for the model's actions: default tool paths from the
 * classes that use them, a blocking sleep for background threads and a timer for the UI thread.
 */
#include "model/ActionTools.h"

#include "devices/OllamaModelRemover.h"
#include "devices/SimulatorDeviceRemover.h"
#include "system/MaintenanceCommands.h"

#include <QTimer>

#include <ctime>

namespace {

// One sleep on the monotonic clock; a sleep cut short by a signal counts as done.
void sleepMonotonic(std::chrono::milliseconds duration)
{
    const auto count = duration.count();
    if (count <= 0)
        return;
    timespec request{};
    request.tv_sec = static_cast<time_t>(count / 1000);
    // Whole seconds and the rest are split because tv_nsec must stay below one billion: 1500 ms
    // becomes 1 s and 500,000,000 ns.
    request.tv_nsec = static_cast<long>((count % 1000) * 1'000'000);
    ::clock_nanosleep(CLOCK_MONOTONIC, 0, &request, nullptr);
}

void afterOnUiThread(std::chrono::milliseconds duration, QObject* context, std::function<void()> then)
{
    // The precise timer type avoids the coarse default, which may fire about 5% off.
    QTimer::singleShot(duration, Qt::PreciseTimer, context, std::move(then));
}

} // namespace

ActionTools ActionTools::standard()
{
    return ActionTools{
        QString::fromLatin1(MaintenanceCommands::defaultShell),
        OllamaModelRemover::defaultCandidates(),
        QString::fromLatin1(SimulatorDeviceRemover::defaultTool),
        QStringLiteral("/usr/bin/open"),
        {QStringLiteral("-a"), QStringLiteral("OrbStack")},
        sleepMonotonic,
        afterOnUiThread,
    };
}

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

// The outside tools that the model's actions start, and the clock of the OrbStack start. The
// defaults are the real tools and the real clock; tests point them at stand-in scripts and at a clock
// that records its waits instead of waiting.
struct ActionTools
{
    // The login shell of the maintenance commands.
    QString maintenanceShell;
    // Where the Ollama tool is looked for, in order.
    QStringList ollamaCandidates;
    // The simulator tool.
    QString simulatorTool;
    // Starts OrbStack: the program and its arguments, launched without waiting for it.
    QString launcher;
    QStringList launcherArguments;
    // Blocks the calling background thread for `duration` on a monotonic clock (the socket poll).
    std::function<void(std::chrono::milliseconds duration)> sleep;
    // Calls `then` on the UI thread once `duration` has passed, without blocking it; nothing when
    // `context` is gone by then (the settle wait).
    std::function<void(std::chrono::milliseconds duration, QObject* context, std::function<void()> then)>
        after;

    // The real tools and clock.
    static ActionTools standard();
};

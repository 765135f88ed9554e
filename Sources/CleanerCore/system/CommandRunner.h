#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The one way the core starts outside tools: a fixed executable path, arguments passed as they are
// (no shell, no search of PATH) and a time limit that bounds the whole call.
namespace CommandRunner {

// The first candidate that, after expanding a leading "~" to the home folder, names an executable
// file; the expanded path, or nothing when no candidate qualifies.
std::optional<QString> findBinary(const QStringList& candidates);

// The most output a call keeps: more than the largest real output (a big Docker inventory).
inline constexpr qint64 defaultOutputLimit = qint64(64) * 1024 * 1024;

// Runs `binary` with `arguments` and returns its standard output when it exited with status 0 and the
// output is valid UTF-8; nothing otherwise (also when it cannot be started, ran past `timeout`
// seconds, or wrote more than `outputLimit` bytes). Standard error goes to /dev/null, standard input
// and the environment are inherited. The tool runs in a process group of its own: at the limit the
// group gets SIGTERM and, after a short grace, SIGKILL, and reading stops even when a left-over child
// still holds the output pipe open; past the output limit the group is killed at once.
// Blocks the calling thread; safe to call from many threads at once.
std::optional<QString> run(const QString& binary, const QStringList& arguments, double timeout,
                           qint64 outputLimit = defaultOutputLimit);

} // namespace CommandRunner

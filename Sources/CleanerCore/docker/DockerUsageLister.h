#pragma once

#include "entries/ScanEntry.h"

#include <QList>
#include <QString>

// Docker's disk usage, one row per usage kind, and the test for whether docker can be reached.
namespace DockerUsageLister {

// OrbStack's Docker socket, with the home folder expanded.
QString socketPath();

// Whether anything exists at the socket path. The socket is only looked at, never opened.
bool daemonAvailable();

// The rows of docker's disk usage report ("system df --format {{json .}}"), in docker's order, as
// made-up paths below `pseudoBase` ("<pseudoBase>/images", …). Empty when docker cannot be run.
QList<ScanEntry> entries(const QString& pseudoBase);

// The rows of a report text: one JSON object per line; lines that are not an object or name no
// known "Type" are skipped.
QList<ScanEntry> parse(const QString& report, const QString& pseudoBase);

} // namespace DockerUsageLister

#pragma once

#include "entries/ScanEntry.h"

#include <QString>

// The short human name of a found entry, as every list, tooltip and dialog shows it: the label, a
// simulator device's name (the one kept with the entry while scanning), an Ollama model's name as the
// tool shows it, the OrbStack disk image's note, a Codex session's day and file, a file name without
// a trailing hash, or the plain file name. Reads no file.
QString displayName(const ScanEntry& entry);

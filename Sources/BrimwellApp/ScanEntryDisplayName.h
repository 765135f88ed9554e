#pragma once

#include "ScanEntry.h"

#include <QString>

#include <optional>

// The short human name of a found entry, as every list, tooltip and dialog shows it: the label,
// a simulator device's name, an Ollama model:tag, the OrbStack disk image's note, a Codex session's
// day and file, a file name without a trailing hash, or the plain file name.
QString displayName(const ScanEntry& entry);

// The device name of a simulator folder read from its "device.plist" (binary or XML): the name,
// then " · " and the runtime ("iPhone 15 · iOS 17.2"), or the bare name when the runtime is missing
// or has no version; absent when the file is missing, unreadable or not a dictionary with a name.
std::optional<QString> simulatorDeviceName(const QString& devicePath);

#pragma once

#include "entries/ScanEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The names of simulator devices, read from the "device.plist" in each device folder. Read in the
// scan's background job and kept with the entry (`ScanEntry::deviceName`), so that showing an entry
// reads no file.
namespace SimulatorDeviceName {

// The largest "device.plist" read; a larger one gives no name and is not parsed.
inline constexpr qint64 plistByteLimit = 1024 * 1024;

// Property lists nested deeper than this give no name: a device's list is two or three levels deep,
// and the parser would use one stack frame per level.
inline constexpr int nestingLimit = 64;

// True for paths under the simulator folders whose entries are named after their device
// ("/CoreSimulator/", "/XCTestDevices/" or "/Previews/" anywhere in the path).
bool appliesTo(const QString& path);

// The device name of a simulator folder from its "device.plist" (binary or XML): the name, then " · "
// and the runtime ("iPhone 15 · iOS 17.2"), or the bare name when the runtime is missing or has no
// version; nothing when the file is missing, not a regular file, larger than plistByteLimit, nested
// deeper than nestingLimit, malformed, or not a dictionary with a text "name".
std::optional<QString> read(const QString& devicePath);

// The same from the bytes of a property list.
std::optional<QString> fromPropertyList(const QByteArray& data);

// Keeps the device name with every unlabelled entry to which appliesTo applies; the others are left
// as they are. Reads files: for background jobs only.
void attach(QList<ScanEntry>& entries);

} // namespace SimulatorDeviceName

#pragma once

#include <QString>

#include <optional>

// The window's symbols: each symbol name the views use maps, through one table (the embedded
// "symbols.tsv"), to an icon file copied into the resources at build time.
namespace Symbols {

// The resource path of the icon for `name`; `bold` picks the bold weight of an outline icon
// (filled icons have one weight). Absent for a name that is not in the table.
std::optional<QString> resourcePath(const QString& name, bool bold = false);

} // namespace Symbols

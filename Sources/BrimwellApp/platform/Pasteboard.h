#pragma once

#include <QString>

// The general pasteboard (the application's clipboard).
namespace Pasteboard {

// Empties the clipboard, then puts `text` on it as plain text.
void copyText(const QString& text);

} // namespace Pasteboard

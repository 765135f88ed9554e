#pragma once

#include "text/StringBundle.h"

#include <QString>

// The core's resource bundle: its string tables, one per language.
StringBundle coreBundle();

// A core text in the effective language: the Chinese key looked up in the core's table,
// or the key itself when the table has no entry for it.
QString coreText(const QString& key);

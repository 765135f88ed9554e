#pragma once

#include "rules/CleanRule.h"

#include <QList>

// The fixed catalogue of built-in rules. Each list is built once, on first use (safe against
// concurrent first use), and never changes afterwards.
namespace BuiltinRules {

// Every rule in catalogue order: xcode, packageManagers, tools, runtimeDownloads, code, system.
const QList<CleanRule>& all();

const QList<CleanRule>& xcode();
const QList<CleanRule>& packageManagers();
const QList<CleanRule>& tools();
const QList<CleanRule>& runtimeDownloads();
const QList<CleanRule>& code();
const QList<CleanRule>& system();

} // namespace BuiltinRules

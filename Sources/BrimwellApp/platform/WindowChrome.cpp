/*
 * Supplies a do-nothing applyHiddenTitleBar outside macOS, so callers need no platform check.
 */
#include "platform/WindowChrome.h"

#include <QtGlobal>

#ifndef Q_OS_MACOS
void applyHiddenTitleBar(QWindow*) {}
#endif

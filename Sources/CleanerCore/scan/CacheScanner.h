#pragma once

#include "entries/RuleScanResult.h"
#include "rules/CleanRule.h"

#include <QFuture>
#include <QList>

// Measures rules concurrently, one background task per rule.
//
// How a consumer reads a scan: keep the returned future in a QFutureWatcher on the UI thread; every
// resultReadyAt(index) carries future.resultAt(index), one RuleScanResult per rule in the order the
// rules finish, and finished() follows the last one. Cancelling the future (QFuture::cancel) ends the
// scan early: every rule task's directory walks stop at their next entry, results of rules that finish
// later are dropped, and the future still finishes.
namespace CacheScanner {

// Starts the scan and returns at once. An empty list gives a future that is already finished.
QFuture<RuleScanResult> scan(const QList<CleanRule>& rules);

// One rule's result, measured on the calling thread (the scan's per-rule work). "tool.ollama" lists
// the models of "~/.ollama/models" and falls back to the rule's path patterns when there are none;
// "code.claude-sessions" lists the Claude Code projects; every other rule expands its patterns, in
// order, and measures every match: one entry per match, largest first, equal sizes in match order
// ("sys.tmp-folders" keeps only the current user's own items). Entries in simulator folders carry
// their device name.
RuleScanResult scanRule(const CleanRule& rule);

} // namespace CacheScanner

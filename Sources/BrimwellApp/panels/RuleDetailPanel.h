#pragma once

#include "entries/RuleScanResult.h"
#include "entries/ScanEntry.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The decisions of a rule's page, as plain functions of the shown result and the model state they
// read: which section each slot of the page shows, the header and selection texts, the command a
// report-only note quotes, and the layout of the entries card. The view (RuleDetailPanel.qml, fed by
// RulePagePresenter) only lays these out.
struct RuleDetailPanel
{
    // The scroll identity of the entries card; collapsing the card scrolls back to it.
    static constexpr auto entriesCardTopID = "entries-card-top";

    // The temporary folders rule hides entries below this size once it holds more than
    // `tmpFoldersFilterThreshold` entries.
    static constexpr qint64 tmpFoldersMinimumSize = 104'857'600;
    static constexpr qsizetype tmpFoldersFilterThreshold = 60;
    // Lists of at least `collapseThreshold` visible entries open collapsed to `collapsedRowCount`.
    static constexpr qsizetype collapseThreshold = 16;
    static constexpr qsizetype collapsedRowCount = 10;

    // What the notice slot (between the header and the main section) shows.
    enum class Notice { none, orbStackLoading, orbStackOff, reportOnly };
    // What the main slot shows.
    enum class MainSlot { worktrees, docker, empty, entries };

    // The entries card for one result: which entries it lists and what its last rows say.
    struct EntriesCard
    {
        // The entries the card can list, in result order.
        QList<ScanEntry> visible;
        // The first `shownCount` of `visible` are shown as rows.
        qsizetype shownCount = 0;
        // The list is cut to its first rows and ends with the expand button.
        bool collapsed = false;
        // The list is expanded and ends with the collapse button.
        bool collapsible = false;
        // Visible entries beyond the shown ones, and the sum of their sizes.
        qsizetype restCount = 0;
        qint64 restBytes = 0;
        // Entries of the result that the card does not list, and the sum of their sizes.
        qsizetype hiddenCount = 0;
        qint64 hiddenBytes = 0;
        // The size every row's bar is scaled against: the result's first (largest) entry.
        qint64 rowScale = 0;

        bool operator==(const EntriesCard&) const = default;
    };

    // True when at least one entry is a Docker usage row (its path holds "/docker/").
    static bool hasDockerBreakdown(const RuleScanResult& result);
    // The result's entries whose path is in `selected`, and the sum of their sizes (saturating).
    static qint64 selectedCount(const RuleScanResult& result, const QSet<QString>& selected);
    static qint64 selectedBytes(const RuleScanResult& result, const QSet<QString>& selected);

    static Notice notice(const RuleScanResult& result, bool isRefiningOrbStack);
    static MainSlot mainSlot(const RuleScanResult& result);
    // The selection bar stands above the entries card unless the rule is report-only.
    static bool showsSelectionBar(const RuleScanResult& result);
    // The session rules with at least one entry end with the largest-sessions card.
    static bool showsSessions(const RuleScanResult& result);

    // The second piece of `note` split at its backticks, empty pieces dropped; absent when fewer
    // than two pieces remain.
    static std::optional<QString> embeddedCommand(const QString& note);

    // The entries the card lists: for the temporary folders rule with more than 60 entries only
    // those of at least 100 MiB, otherwise all of them.
    static QList<ScanEntry> visibleEntries(const RuleScanResult& result);
    static EntriesCard entriesCard(const RuleScanResult& result, bool expanded);
    // The share of a row's width its size bar fills: size / maxSize, 0 when maxSize is below 1.
    static double barFraction(qint64 size, qint64 maxSize);

    // Whether the rows of `ruleID` have a delete button.
    static bool deletesEntries(const QString& ruleID);
    // The message of the single-entry removal confirmation (looked up).
    static QString entryDeleteMessage(const QString& ruleID);

    // The path patterns of the header: joined by three spaces, and by line feeds for the tooltip.
    static QString patternsLine(const QStringList& patterns);
    static QString patternsToolTip(const QStringList& patterns);
};

// "none", "orbStackLoading", "orbStackOff", "reportOnly".
QString rawValue(RuleDetailPanel::Notice notice);
// "worktrees", "docker", "empty", "entries".
QString rawValue(RuleDetailPanel::MainSlot slot);

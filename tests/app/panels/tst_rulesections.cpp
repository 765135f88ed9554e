// The decisions and texts of the rule page's Docker, largest-sessions and worktree sections, as plain
// functions: reclaimable hints and inventory totals, the page's session ticks, the grouping and order
// of worktrees, their badges, summary chips and removal warnings, and how a worktree row's name line
// and a repository header share their width.

#include "DrawnContrast.h"
#include "RowTables.h"
#include "panels/DockerDeepClean.h"
#include "panels/NameLineLayout.h"
#include "panels/TopSessionSelection.h"
#include "panels/WorktreeBadge.h"
#include "panels/WorktreeRepoGroup.h"
#include "panels/WorktreeRowText.h"
#include "text/AppLanguage.h"
#include "text/Localization.h"
#include "theme/SystemColor.h"
#include "theme/Theme.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

using Sessions = std::optional<QList<ScanEntry>>;
using Ticks = QSet<QString>;

// Every row has the same 1000 bytes and a count of 3, so only the kind, the reclaimable amount and
// the path tell rows apart. Passing std::nullopt makes a row that reports no reclaimable amount.
ScanEntry usageRow(DockerUsageKind kind, std::optional<QString> reclaimable, const QString& name)
{
    return ScanEntry{QStringLiteral("/disk/docker/") + name, 1000,
                     EntryLabel::dockerUsage(kind, QStringLiteral("3"), reclaimable)};
}

// The entry has no label. Its path, "/logs/" plus the name, is what the tick sets of the session
// tests use as a key, so file("a", 300) is ticked by "/logs/a".
ScanEntry file(const QString& name, qint64 size)
{
    return ScanEntry{QStringLiteral("/logs/") + name, size, std::nullopt};
}

// Builds an image whose name and ref are the same text. The inventory tests vary only the size,
// since the total and the header are what they check.
DockerItem item(const QString& ref, qint64 size)
{
    DockerItem value;
    value.kind = DockerItem::Kind::image;
    value.name = ref;
    value.ref = ref;
    value.size = size;
    return value;
}

// The name goes into both the path and repoName, while the repository it belongs to is parentRepo.
// With the defaults a worktree has no changed files, no orphan commits and a remote, which is the
// case the badges call safe. A size of std::nullopt stands for a worktree not measured yet, which
// is different from a size of 0.
WorktreeInfo worktree(const QString& name, const QString& repo, std::optional<qint64> size, qint64 dirty = 0,
                      qint64 orphans = 0, bool remote = true)
{
    WorktreeInfo info;
    info.path = QStringLiteral("/work/wt/") + name;
    info.repoName = name;
    info.parentRepo = QStringLiteral("/work/") + repo;
    info.branch = QStringLiteral("b-") + name;
    info.size = size;
    info.dirtyFiles = dirty;
    info.orphanCommits = orphans;
    info.hasRemote = remote;
    return info;
}

// Reduces worktrees to their names in list order, so comparing two results checks the order as
// well as the members.
QStringList names(const QList<WorktreeInfo>& list)
{
    QStringList result;
    for (const WorktreeInfo& info : list)
        result.append(info.repoName);
    return result;
}

// Keeps the list's order and any duplicates, so a comparison of the result also catches entries
// that come out in the wrong order.
QStringList paths(const QList<ScanEntry>& list)
{
    QStringList result;
    for (const ScanEntry& entry : list)
        result.append(entry.url);
    return result;
}

// Adding even one byte to this value would overflow a signed 64-bit integer, which is undefined
// behaviour in C++. The rows that use it check that sums stop here instead of wrapping to a
// negative size.
constexpr qint64 maxBytes = std::numeric_limits<qint64>::max();

using TestSupport::composite;
using TestSupport::drawnContrast;

// The colour is taken by value, so the caller's colour keeps its own alpha.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

// QTest keeps the data columns as QVariant, so each custom type used in addColumn and QFETCH has
// to be known to the meta-type system. These declarations must stand outside any namespace and
// before the first use of the type in the class below.
Q_DECLARE_METATYPE(DockerPruneTarget)
Q_DECLARE_METATYPE(WorktreeInfo)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(Sessions)

class TestRuleSections : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row, not just once per function, so a test may switch
    // the language and leave it switched. The expected texts below are Chinese because of this
    // call. A _data function runs before the init of its own first row.
    void init()
    {
        Localization::setLanguage(AppLanguage::chinese);
        failOnRowTableMismatch();
    }
    // Runs once after the last test and takes the language setting off the fixed Chinese that init
    // chose.
    void cleanupTestCase() { Localization::setLanguage(AppLanguage::system); }

    // The expected hint is an optional, so "no hint" is told apart from a hint with some text.
    void reclaimHint_data()
    {
        QTest::addColumn<QList<ScanEntry>>("entries");
        QTest::addColumn<DockerPruneTarget>("target");
        QTest::addColumn<std::optional<QString>>("hint");

        // One list serves the first four rows of the table. The containers row is present but has
        // no amount, and there is no volumes row at all, so both ways of finding nothing can be
        // tested.
        const QList<ScanEntry> rows{
            usageRow(DockerUsageKind::images, QStringLiteral("1.2GB"), "images"),
            usageRow(DockerUsageKind::containers, std::nullopt, "containers"),
            usageRow(DockerUsageKind::buildCache, QStringLiteral("300MB"), "build"),
        };
        QTest::newRow("images") << rows << DockerPruneTarget::images
                                << std::optional<QString>(QStringLiteral("可回收 1.2GB"));
        // The matching row is the last of the three, so a lookup that took the first amount it met
        // would give 1.2GB here and fail.
        QTest::newRow("build cache by its own kind")
            << rows << DockerPruneTarget::buildCache
            << std::optional<QString>(QStringLiteral("可回收 300MB"));
        QTest::newRow("row without a reclaimable amount")
            << rows << DockerPruneTarget::containers << std::optional<QString>();
        QTest::newRow("no row of the kind") << rows << DockerPruneTarget::volumes << std::optional<QString>();
        QTest::newRow("no entries") << QList<ScanEntry>{} << DockerPruneTarget::images
                                    << std::optional<QString>();
        // Row "a" is of the right kind but has no amount, and the literal label only looks like a
        // hint because it is no Docker usage label. The search goes on to "b" with 2kB and never
        // reaches the 7kB of "c"; amounts are not added up.
        QTest::newRow("first row with an amount wins, rows without one are passed over")
            << QList<ScanEntry>{usageRow(DockerUsageKind::volumes, std::nullopt, "a"),
                                ScanEntry{QStringLiteral("/disk/other"), 5,
                                          EntryLabel::literal(QStringLiteral("可回收 9GB"))},
                                usageRow(DockerUsageKind::volumes, QStringLiteral("2kB"), "b"),
                                usageRow(DockerUsageKind::volumes, QStringLiteral("7kB"), "c")}
            << DockerPruneTarget::volumes << std::optional<QString>(QStringLiteral("可回收 2kB"));
    }

    void reclaimHint()
    {
        QFETCH(QList<ScanEntry>, entries);
        QFETCH(DockerPruneTarget, target);
        QFETCH(std::optional<QString>, hint);
        QCOMPARE(DockerDeepClean::reclaimHint(target, entries), hint);
    }

    void inventoryHeader_data()
    {
        QTest::addColumn<QList<DockerItem>>("items");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("header");

        QTest::newRow("empty list") << QList<DockerItem>{} << qint64(0) << "0 个 · 零 KB";
        // 1,500,000 and 500,000 bytes make 2,000,000, written as 2 MB, so the text counts in steps
        // of 1000 and not 1024.
        QTest::newRow("two items") << QList<DockerItem>{item("a", 1'500'000), item("b", 500'000)}
                                   << qint64(2'000'000) << "2 个 · 2 MB";
        // maxBytes plus 10 does not fit in qint64, so the total has to stay at maxBytes.
        QTest::newRow("sum held at the top of the range")
            << QList<DockerItem>{item("a", maxBytes), item("b", 10)} << maxBytes << "";
    }

    void inventoryHeader()
    {
        QFETCH(QList<DockerItem>, items);
        QFETCH(qint64, total);
        QFETCH(QString, header);
        QCOMPARE(DockerDeepClean::inventoryTotal(items), total);
        // A row with an empty header checks the total alone. QCOMPARE leaves the function when it
        // fails, so a wrong total is reported before any header is compared.
        if (!header.isEmpty())
            QCOMPARE(DockerDeepClean::inventoryHeaderText(items), header);
    }

    // Each row gives the list, the ticks and what all four selection functions must return for
    // them. The ticks are paths kept apart from the list, so they can name files the list no
    // longer holds, and the list itself can be absent.
    void sessionTicks_data()
    {
        QTest::addColumn<Sessions>("sessions");
        QTest::addColumn<Ticks>("ticks");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("allTicked");
        QTest::addColumn<Ticks>("afterSelectAll");

        const QList<ScanEntry> list{file("a", 300), file("b", 200), file("c", 100)};
        const Ticks all{"/logs/a", "/logs/b", "/logs/c"};
        QTest::newRow("no ticks") << Sessions(list) << Ticks{} << QStringList{} << qint64(0) << false << all;
        // The set names "c" and "a", but the selection comes out as "a", "c" because it follows
        // the list. The bytes are 300 + 100 = 400. With "b" still unticked, select all ticks
        // everything.
        QTest::newRow("some ticks, in the list's order")
            << Sessions(list) << Ticks{"/logs/c", "/logs/a"} << QStringList{"/logs/a", "/logs/c"}
            << qint64(400) << false << all;
        // Select all works as a switch: when every listed file is ticked already, it clears the
        // ticks.
        QTest::newRow("every file ticked")
            << Sessions(list) << all << QStringList{"/logs/a", "/logs/b", "/logs/c"} << qint64(600) << true
            << Ticks{};
        // Only "b" is both ticked and listed, so the bytes are 200. Select all returns exactly the
        // three listed paths, and "/logs/gone" is not carried along.
        QTest::newRow("ticks of files no longer listed count for nothing and are dropped by select all")
            << Sessions(list) << Ticks{"/logs/gone", "/logs/b"} << QStringList{"/logs/b"} << qint64(200)
            << false << all;
        // Four ticks against three files still count as all ticked, so comparing the two counts
        // would not be enough. Select all then clears the stale tick together with the rest.
        QTest::newRow("all listed ticked plus a stale tick")
            << Sessions(list) << (all + Ticks{"/logs/gone"}) << QStringList{"/logs/a", "/logs/b", "/logs/c"}
            << qint64(600) << true << Ticks{};
        // With no list there is nothing to select, so allTicked is false and select all gives an
        // empty set, dropping the tick on "/logs/a".
        QTest::newRow("list absent") << Sessions() << Ticks{"/logs/a"} << QStringList{} << qint64(0) << false
                                     << Ticks{};
        // An "every file is ticked" loop over an empty list would come out true by default. The
        // expected value is false, the same as for an absent list.
        QTest::newRow("list empty") << Sessions(QList<ScanEntry>{}) << Ticks{"/logs/a"} << QStringList{}
                                    << qint64(0) << false << Ticks{};
        // The second file's 5 bytes would push the sum past qint64, so it stays at maxBytes, while
        // both files still count as selected.
        QTest::newRow("sum held at the top of the range")
            << Sessions(QList<ScanEntry>{file("x", maxBytes), file("y", 5)}) << Ticks{"/logs/x", "/logs/y"}
            << QStringList{"/logs/x", "/logs/y"} << maxBytes << true << Ticks{};
    }

    // All four functions get the same list and ticks, so a row also checks that their answers
    // agree with each other, for example that allTicked is true where select all clears.
    void sessionTicks()
    {
        QFETCH(Sessions, sessions);
        QFETCH(Ticks, ticks);
        QFETCH(QStringList, selected);
        QFETCH(qint64, bytes);
        QFETCH(bool, allTicked);
        QFETCH(Ticks, afterSelectAll);

        QCOMPARE(paths(TopSessionSelection::selected(sessions, ticks)), selected);
        QCOMPARE(TopSessionSelection::selectedBytes(sessions, ticks), bytes);
        QCOMPARE(TopSessionSelection::allTicked(sessions, ticks), allTicked);
        QCOMPARE(TopSessionSelection::afterSelectAll(sessions, ticks), afterSelectAll);
    }

    // The set after a toggle differs from the one before by exactly the given path, and removing
    // the last tick leaves an empty set.
    void sessionToggle_data()
    {
        QTest::addColumn<Ticks>("ticks");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Ticks>("after");

        QTest::newRow("ticks") << Ticks{"/a"} << "/b" << Ticks{"/a", "/b"};
        QTest::newRow("unticks") << Ticks{"/a", "/b"} << "/a" << Ticks{"/b"};
        QTest::newRow("last tick") << Ticks{"/a"} << "/a" << Ticks{};
    }

    void sessionToggle()
    {
        QFETCH(Ticks, ticks);
        QFETCH(QString, path);
        QFETCH(Ticks, after);
        QCOMPARE(TopSessionSelection::toggled(ticks, path), after);
    }

    // The three expected columns run in parallel: repos, members and totals at one index describe
    // the same group.
    void worktreeGroups_data()
    {
        QTest::addColumn<QList<WorktreeInfo>>("worktrees");
        QTest::addColumn<QStringList>("repos");
        QTest::addColumn<QList<QStringList>>("members");
        QTest::addColumn<QList<qint64>>("totals");

        // Beta totals 500 because b2 is unmeasured, alpha 100 + 200 = 300 and gamma 50, which
        // gives the order. Inside a group nothing is sorted: a1 stays before the larger a2.
        QTest::newRow("largest repository first, members in the model's order")
            << QList<WorktreeInfo>{worktree("a1", "alpha", 100), worktree("b1", "beta", 500),
                                   worktree("a2", "alpha", 200), worktree("b2", "beta", std::nullopt),
                                   worktree("g1", "gamma", 50)}
            << QStringList{"/work/beta", "/work/alpha", "/work/gamma"}
            << QList<QStringList>{{"b1", "b2"}, {"a1", "a2"}, {"g1"}} << QList<qint64>{500, 300, 50};
        // Alpha has no measured size, so its total is 0 and it comes after beta's single byte. It
        // still gets its group, even though it came first in the input.
        QTest::newRow("unmeasured worktrees add nothing")
            << QList<WorktreeInfo>{worktree("a1", "alpha", std::nullopt), worktree("b1", "beta", 1)}
            << QStringList{"/work/beta", "/work/alpha"} << QList<QStringList>{{"b1"}, {"a1"}}
            << QList<qint64>{1, 0};
        QTest::newRow("no worktrees")
            << QList<WorktreeInfo>{} << QStringList{} << QList<QStringList>{} << QList<qint64>{};
    }

    void worktreeGroups()
    {
        QFETCH(QList<WorktreeInfo>, worktrees);
        QFETCH(QStringList, repos);
        QFETCH(QList<QStringList>, members);
        QFETCH(QList<qint64>, totals);

        // The leading :: is needed because this test function has the same name as the free
        // function and hides it inside the class. Without it the call would find the slot, which
        // takes no arguments, and would not compile.
        const QList<WorktreeRepoGroup> groups = ::worktreeGroups(worktrees);
        QStringList gotRepos;
        QList<QStringList> gotMembers;
        QList<qint64> gotTotals;
        for (const WorktreeRepoGroup& group : groups) {
            gotRepos.append(group.repoPath);
            gotMembers.append(names(group.items));
            gotTotals.append(worktreeTotal(group.items));
        }
        QCOMPARE(gotRepos, repos);
        QCOMPARE(gotMembers, members);
        QCOMPARE(gotTotals, totals);
    }

    void equalTotalsKeepBothGroups()
    {
        // Two repositories of equal totals may come in either order, but both are there, whole.
        const QList<WorktreeRepoGroup> groups = ::worktreeGroups(
            {worktree("a1", "alpha", 10), worktree("b1", "beta", 10), worktree("c1", "gamma", 30)});
        // The size is checked first because first() and at() below need three groups to exist.
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups.first().repoPath, QStringLiteral("/work/gamma"));
        const QSet<QString> rest{groups.at(1).repoPath, groups.at(2).repoPath};
        // The extra parentheses keep the comma inside the braces from being read by the
        // preprocessor as a further macro argument.
        QCOMPARE(rest, (QSet<QString>{"/work/alpha", "/work/beta"}));
    }

    // Covers the two ends of the sum: maxBytes plus 1 stays at maxBytes, and an empty list gives
    // 0.
    void worktreeTotalSaturates()
    {
        QCOMPARE(worktreeTotal({worktree("a", "r", maxBytes), worktree("b", "r", 1)}), maxBytes);
        QCOMPARE(worktreeTotal({}), qint64(0));
    }

    void cardOrder_data()
    {
        QTest::addColumn<QList<WorktreeInfo>>("items");
        QTest::addColumn<QStringList>("order");

        QTest::newRow("largest first")
            << QList<WorktreeInfo>{worktree("s", "r", 1), worktree("l", "r", 9), worktree("m", "r", 5)}
            << QStringList{"l", "m", "s"};
        // An unmeasured size must not be treated as 0 when sorting. The worktree known to be empty
        // comes before u1 and u2, which go last although u1 was first in the input.
        QTest::newRow("0 bytes before unmeasured, unmeasured keep the model's order")
            << QList<WorktreeInfo>{worktree("u1", "r", std::nullopt), worktree("zero", "r", 0),
                                   worktree("u2", "r", std::nullopt), worktree("big", "r", 7)}
            << QStringList{"big", "zero", "u1", "u2"};
        // This row needs a stable sort; one that may swap equal elements could pass or fail by
        // chance.
        QTest::newRow("equal sizes keep the model's order")
            << QList<WorktreeInfo>{worktree("x", "r", 4), worktree("y", "r", 4), worktree("z", "r", 4)}
            << QStringList{"x", "y", "z"};
    }

    void cardOrder()
    {
        QFETCH(QList<WorktreeInfo>, items);
        QFETCH(QStringList, order);
        QCOMPARE(names(worktreeCardOrder(items)), order);
    }

    void barScale_data()
    {
        QTest::addColumn<QList<WorktreeInfo>>("worktrees");
        QTest::addColumn<qint64>("maxSize");
        QTest::addColumn<QList<double>>("fractions");

        // The scale is shared across repositories: 50 of r1 is measured against 200 of r2, giving
        // 0.25. The unmeasured worktree gets 0 rather than a guessed bar.
        QTest::newRow("scaled to the single largest of all")
            << QList<WorktreeInfo>{worktree("a", "r1", 50), worktree("b", "r2", 200),
                                   worktree("c", "r1", std::nullopt)}
            << qint64(200) << QList<double>{0.25, 1.0, 0.0};
        // The largest size is 0 here, so the fraction must be answered without dividing by it.
        QTest::newRow("nothing measured yet: no bars")
            << QList<WorktreeInfo>{worktree("a", "r", std::nullopt), worktree("b", "r", std::nullopt)}
            << qint64(0) << QList<double>{0.0, 0.0};
        // A measured size of 0 also gives a maximum of 0, and 0 / 0 would be NaN instead of the
        // expected 0.0.
        QTest::newRow("largest is empty: no bars")
            << QList<WorktreeInfo>{worktree("a", "r", 0)} << qint64(0) << QList<double>{0.0};
    }

    void barScale()
    {
        QFETCH(QList<WorktreeInfo>, worktrees);
        QFETCH(qint64, maxSize);
        QFETCH(QList<double>, fractions);

        // The fractions below are worked out from the expected maximum, which this line has just
        // shown to equal the computed one.
        QCOMPARE(worktreeMaxSize(worktrees), maxSize);
        QList<double> got;
        for (const WorktreeInfo& info : worktrees)
            got.append(worktreeBarFraction(info, maxSize));
        QCOMPARE(got, fractions);
    }

    void repoName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");

        QTest::newRow("plain") << "/Users/me/src/alpha"
                               << "alpha";
        // Taking everything after the last slash would give an empty name here, so the slash at
        // the end has to be ignored.
        QTest::newRow("trailing slash") << "/Users/me/src/alpha/"
                                        << "alpha";
        // The root has no last component to show, so the slash itself serves as the name.
        QTest::newRow("root") << "/"
                              << "/";
    }

    void repoName()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(worktreeRepoName(path), name);
    }

    void badges_data()
    {
        QTest::addColumn<WorktreeInfo>("info");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("colors");

        // Each kind of loss gets its own badge, here 3 changed files and 2 commits. The order is
        // fixed because both lists are compared in order.
        QTest::newRow("files and commits, files first")
            << worktree("w", "r", 1, 3, 2) << QStringList{"3 个改动没提交", "2 个提交只在这里"}
            << QStringList{"orange", "orange"};
        // A count of 0 gives no badge of its own, so only the commit badge appears, and the green
        // one is left out as soon as there is any risk.
        QTest::newRow("only commits")
            << worktree("w", "r", 1, 0, 1) << QStringList{"1 个提交只在这里"} << QStringList{"orange"};
        QTest::newRow("safe") << worktree("w", "r", 1) << QStringList{"可安全删除"} << QStringList{"green"};
        // The counts are tested for being above 0, not for being different from 0, so -1 and -4
        // show no numbers and end in the green badge.
        QTest::newRow("negative counts are safe")
            << worktree("w", "r", 1, -1, -4) << QStringList{"可安全删除"} << QStringList{"green"};
    }

    void badges()
    {
        QFETCH(WorktreeInfo, info);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, colors);

        QStringList gotTexts;
        QStringList gotColors;
        for (const WorktreeBadge& badge : worktreeBadges(info)) {
            gotTexts.append(badge.text);
            gotColors.append(badge.color);
            // The wording of the tool tip is not fixed here, only that each badge has one.
            QVERIFY(!badge.toolTip.isEmpty());
        }
        QCOMPARE(gotTexts, texts);
        QCOMPARE(gotColors, colors);
    }

    void summaryChips_data()
    {
        QTest::addColumn<QList<WorktreeInfo>>("worktrees");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("colors");

        // "a" and "b" are safe: two worktrees, 1 MB, as "b" has no size. "c" has one changed file
        // and "d" two orphan commits, so they share the risk chip with 2.5 MB. Either kind of loss
        // is enough to move a worktree there.
        QTest::newRow("both kinds, unmeasured counted but adding 0 bytes")
            << QList<WorktreeInfo>{worktree("a", "r", 1'000'000), worktree("b", "r", std::nullopt),
                                   worktree("c", "r", 2'500'000, 1), worktree("d", "r", std::nullopt, 0, 2)}
            << QStringList{"可安全删除 2 个 · 1 MB", "有丢失风险 2 个 · 2.5 MB"}
            << QStringList{"green", "orange"};
        // A kind with no worktrees gets no chip at all, rather than one that counts 0. The rows
        // below do the same for the other kind and for an empty list.
        QTest::newRow("only safe") << QList<WorktreeInfo>{worktree("a", "r", 0)}
                                   << QStringList{"可安全删除 1 个 · 零 KB"} << QStringList{"green"};
        QTest::newRow("only at risk") << QList<WorktreeInfo>{worktree("a", "r", 1000, 5)}
                                      << QStringList{"有丢失风险 1 个 · 1 KB"} << QStringList{"orange"};
        QTest::newRow("none") << QList<WorktreeInfo>{} << QStringList{} << QStringList{};
    }

    void summaryChips()
    {
        QFETCH(QList<WorktreeInfo>, worktrees);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, colors);

        QStringList gotTexts;
        QStringList gotColors;
        for (const WorktreeBadge& chip : worktreeSummaryChips(worktrees)) {
            gotTexts.append(chip.text);
            gotColors.append(chip.color);
        }
        QCOMPARE(gotTexts, texts);
        QCOMPARE(gotColors, colors);
    }

    void deleteWarning_data()
    {
        QTest::addColumn<WorktreeInfo>("info");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("button");

        const QString safe = QStringLiteral(
            "没有没提交的改动,提交也都在分支上。删掉这个工作副本不会丢任何东西——分支本身不会被删。");
        // The text begins with a line break because it is added straight after the warning, as its
        // second line.
        const QString noRemote = QStringLiteral("\n这个仓库没有配远端,也就没有别处的备份。");
        QTest::newRow("safe") << worktree("w", "r", 1) << safe << "删除";
        // A missing remote matters only when something would be lost, so a worktree with nothing
        // to lose gets the same text with or without one.
        QTest::newRow("safe without a remote: no second line")
            << worktree("w", "r", 1, 0, 0, false) << safe << "删除";
        QTest::newRow("files and commits")
            << worktree("w", "r", 1, 3, 2)
            << "删掉之后这些东西找不回来:3 个改了还没提交的文件、2 个只存在于这里的提交(不在任何分支上)。"
            << "强制删除(丢弃未保存工作)";
        QTest::newRow("files and commits without a remote")
            << worktree("w", "r", 1, 3, 2, false)
            << "删掉之后这些东西找不回来:3 个改了还没提交的文件、2 个只存在于这里的提交(不在任何分支上)。" +
                   noRemote
            << "强制删除(丢弃未保存工作)";
        // The part about files disappears together with its separator when the count is 0.
        QTest::newRow("only commits") << worktree("w", "r", 1, 0, 1)
                                      << "删掉之后这些东西找不回来:1 个只存在于这里的提交(不在任何分支上)。"
                                      << "强制删除(丢弃未保存工作)";
        QTest::newRow("only files without a remote")
            << worktree("w", "r", 1, 4, 0, false)
            << "删掉之后这些东西找不回来:4 个改了还没提交的文件。" + noRemote << "强制删除(丢弃未保存工作)";
    }

    void deleteWarning()
    {
        QFETCH(WorktreeInfo, info);
        QFETCH(QString, warning);
        QFETCH(QString, button);
        QCOMPARE(WorktreeRowText::deleteWarning(info), warning);
        QCOMPARE(WorktreeRowText::deleteButtonTitle(info), button);
        // The title names the worktree through repoName, which the helper sets to "w"; the
        // question is the same whether or not work would be lost.
        QCOMPARE(WorktreeRowText::deleteTitle(info), QStringLiteral("删除 worktree w?"));
    }

    // The language is switched inside the test and needs no switching back, since init sets
    // Chinese again before the next one. The same case of 3 files, 2 commits and no remote is in
    // the Chinese table, so both languages can be compared.
    void deleteWarningInEnglish()
    {
        Localization::setLanguage(AppLanguage::english);
        const QString warning = WorktreeRowText::deleteWarning(worktree("w", "r", 1, 3, 2, false));
        QCOMPARE(warning,
                 QStringLiteral("Once it is removed, these cannot be recovered: 3 changed files not yet "
                                "committed, 2 commits that exist only here (on no branch).\nThis "
                                "repository has no remote, so there is no backup anywhere else."));
    }

    void branchChip_data()
    {
        QTest::addColumn<std::optional<QString>>("branch");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");

        QTest::newRow("branch") << std::optional<QString>(QStringLiteral("feature/x")) << "feature/x"
                                << "分支 feature/x 不会被删除,它上面的提交都还在";
        // An absent branch means a detached checkout, which gets a text and a tool tip of its own
        // instead of an empty chip.
        QTest::newRow("detached") << std::optional<QString>() << "无分支"
                                  << "游离检出:HEAD 直接指着某个提交,没有分支拴着它";
    }

    void branchChip()
    {
        QFETCH(std::optional<QString>, branch);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        WorktreeInfo info = worktree("w", "r", 1);
        // The helper gives every worktree a branch, so the row's value has to replace it, also
        // when that value is absent.
        info.branch = branch;
        QCOMPARE(WorktreeRowText::branchChipText(info), text);
        QCOMPARE(WorktreeRowText::branchToolTip(info), toolTip);
    }

    // A worktree row's name line: the badges keep their width, the branch chip gives way first
    // (down to 40 px, or its whole width when narrower), then the name; a line too narrow even for
    // that leaves the name nothing. Widths: the line, the name's and the chip's whole widths, the
    // badges (0 for none), at the row's spacing of 6.
    void worktreeNameLine_data()
    {
        QTest::addColumn<qreal>("line");
        QTest::addColumn<qreal>("name");
        QTest::addColumn<qreal>("chip");
        QTest::addColumn<qreal>("badges");
        QTest::addColumn<qreal>("shownName");
        QTest::addColumn<qreal>("shownChip");

        QTest::newRow("room for both") << 400.0 << 200.0 << 150.0 << 0.0 << 200.0 << 150.0;
        // The chip gets what the name and one gap leave: 300 - 200 - 6 = 94. With no badges, no
        // gap is counted for them.
        QTest::newRow("the chip gives way first") << 300.0 << 200.0 << 150.0 << 0.0 << 200.0 << 94.0;
        // The name and a gap would use up the whole line, so the chip stops at 40 and the name
        // shrinks to 200 - 6 - 40 = 154.
        QTest::newRow("then the name") << 200.0 << 200.0 << 150.0 << 0.0 << 154.0 << 40.0;
        // Badges and their gap take 106 of the 300, leaving 194. The chip falls to 40 and the name
        // gets 194 - 6 - 40 = 148.
        QTest::newRow("badges keep their width") << 300.0 << 200.0 << 150.0 << 100.0 << 148.0 << 40.0;
        QTest::newRow("badges, chip narrowing") << 400.0 << 200.0 << 150.0 << 100.0 << 200.0 << 88.0;
        // The chip's least width is the smaller of 40 and its own width. It keeps its 30 and is
        // not stretched, and the name gets 100 - 6 - 30 = 64.
        QTest::newRow("a short chip stays whole") << 100.0 << 200.0 << 30.0 << 0.0 << 64.0 << 30.0;
        QTest::newRow("a long name, a long chip (540 px row)")
            << 350.0 << 402.0 << 262.0 << 86.0 << 212.0 << 40.0;
        // 30 - 6 - 40 is negative, so the name is held at 0. The chip still reports 40, which is
        // more than the line has.
        QTest::newRow("too narrow for the chip") << 30.0 << 200.0 << 150.0 << 0.0 << 0.0 << 40.0;
        QTest::newRow("no width") << 0.0 << 200.0 << 150.0 << 60.0 << 0.0 << 40.0;
    }
    void worktreeNameLine()
    {
        QFETCH(qreal, line);
        QFETCH(qreal, name);
        QFETCH(qreal, chip);
        QFETCH(qreal, badges);
        QFETCH(qreal, shownName);
        QFETCH(qreal, shownChip);
        const NameLineLayout::Widths widths = NameLineLayout::worktreeNameLine(line, 6, name, chip, badges);
        QCOMPARE(widths.name, shownName);
        QCOMPARE(widths.after, shownChip);
        // What the QML row binds to is the same split.
        const QVariantMap forView = NameLineLayout().worktreeNameLineWidths(line, 6, name, chip, badges);
        // A key missing from the map would read as 0, so the rows that expect a width above 0 also
        // guard the key names that the view relies on.
        QCOMPARE(forView.value(QStringLiteral("name")).toReal(), shownName);
        QCOMPARE(forView.value(QStringLiteral("chip")).toReal(), shownChip);
    }

    // A repository card's header: the symbol and the count and total keep their width beside the
    // flexible space of at least 10; the path gives way first, then the name. Widths at the
    // header's spacing of 8 with a 14 px symbol and an 80 px total (with 4 gaps of 8 and the 10 of
    // the space, 136 px of the line are taken).
    void repositoryHeader_data()
    {
        QTest::addColumn<qreal>("line");
        QTest::addColumn<qreal>("name");
        QTest::addColumn<qreal>("path");
        QTest::addColumn<qreal>("shownName");
        QTest::addColumn<qreal>("shownPath");

        QTest::newRow("room for both") << 600.0 << 120.0 << 200.0 << 120.0 << 200.0;
        // 400 - 136 leaves 264 for both texts. The name keeps its 120 and the path gets the other
        // 144.
        QTest::newRow("the path gives way first") << 400.0 << 120.0 << 200.0 << 120.0 << 144.0;
        // The name alone wants 300 of the 264 available, so it is cut to 264 and the path drops to
        // 0. Unlike the branch chip, the path has no least width.
        QTest::newRow("then the name") << 400.0 << 300.0 << 200.0 << 264.0 << 0.0;
        // The fixed parts already need more than the line, 100 - 136 being negative, so both
        // widths are held at 0.
        QTest::newRow("too narrow") << 100.0 << 300.0 << 200.0 << 0.0 << 0.0;
    }
    void repositoryHeader()
    {
        QFETCH(qreal, line);
        QFETCH(qreal, name);
        QFETCH(qreal, path);
        QFETCH(qreal, shownName);
        QFETCH(qreal, shownPath);
        const NameLineLayout::Widths widths = NameLineLayout::repositoryHeader(line, 8, 14, name, path, 80);
        QCOMPARE(widths.name, shownName);
        QCOMPARE(widths.after, shownPath);
        const QVariantMap forView = NameLineLayout().repositoryHeaderWidths(line, 8, 14, name, path, 80);
        QCOMPARE(forView.value(QStringLiteral("name")).toReal(), shownName);
        QCOMPARE(forView.value(QStringLiteral("path")).toReal(), shownPath);
    }

    // Every coloured capsule of the section keeps a contrast ratio of at least 4.5 between its text
    // and its fill, on the window's background, on a card, and on a row with its hover fill and size
    // bar, in both schemes.
    void capsuleTextContrast_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("fill");

        for (const bool dark : {false, true}) {
            const char* scheme = dark ? "dark" : "light";
            for (const char* name : {"green", "orange"}) {
                // The result of the lookup is an optional that is used without a check, so a name
                // added to this loop has to be one that systemColorFromRawValue knows.
                const QColor tint = systemColor(*systemColorFromRawValue(QLatin1String(name))).resolved(dark);
                // The text colour is worked out from badgeFillOpacity, while the fill it is tested
                // on uses the number 0.18 written here. The two are separate, so a change to the
                // constant does not reach this fill. The summary chip below is built the same way
                // with 0.16.
                QTest::addRow("%s %s badge", scheme, name)
                    << dark
                    << WorktreeChipColor::tintedText(QLatin1String(name), WorktreeChipColor::badgeFillOpacity)
                           .resolved(dark)
                    << withAlpha(tint, 0.18);
                QTest::addRow("%s %s summary chip", scheme, name)
                    << dark
                    << WorktreeChipColor::tintedText(QLatin1String(name),
                                                     WorktreeChipColor::summaryFillOpacity)
                           .resolved(dark)
                    << withAlpha(tint, 0.16);
            }
            QTest::addRow("%s detached branch chip", scheme)
                << dark << WorktreeChipColor::branchChipText(false).resolved(dark)
                << Theme::badgeFill().resolved(dark);
        }
    }
    void capsuleTextContrast()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, text);
        QFETCH(QColor, fill);
        const QColor card = Theme::card().resolved(dark);
        const QColor hover = Theme::rowHover().resolved(dark);
        const QColor bar = withAlpha(systemColor(SystemColor::teal).resolved(dark), 0.1);
        // Each row is checked on ten surfaces: five for the top colour of the window's background
        // and the same five for the bottom colour. The layers are put together from the bottom up,
        // background, card, hover, then bar, because translucent layers give another colour in
        // another order.
        for (const QColor& background : {Theme::bgTop().resolved(dark), Theme::bgBottom().resolved(dark)}) {
            const QColor onCard = composite(card, background);
            for (const QColor& surface : {background, onCard, composite(hover, onCard),
                                          composite(bar, onCard), composite(bar, composite(hover, onCard))}) {
                // The capsule's fill is translucent, so it is first laid over the surface and the
                // text is measured against the mixed colour. 4.5 is also the least ratio WCAG asks
                // of normal-sized text at level AA.
                const double ratio = drawnContrast(text, composite(fill, surface));
                // One data row covers many surfaces and stops at the first that fails, so the
                // message gives the text colour, the mixed fill and the ratio to show which one it
                // was.
                QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3")
                                                      .arg(text.name(), composite(fill, surface).name())
                                                      .arg(ratio)));
            }
        }
    }

    // A colour made readable keeps its hue: darker in the light scheme, lighter in the dark one, and
    // only as far as needed, never black or white.
    void capsuleTextKeepsItsHue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dark");
        QTest::newRow("light green") << "green" << false;
        QTest::newRow("light orange") << "orange" << false;
        QTest::newRow("dark green") << "green" << true;
        QTest::newRow("dark orange") << "orange" << true;
    }
    void capsuleTextKeepsItsHue()
    {
        QFETCH(QString, name);
        QFETCH(bool, dark);
        const QColor tint = systemColor(*systemColorFromRawValue(name)).resolved(dark);
        const QColor text =
            WorktreeChipColor::tintedText(name, WorktreeChipColor::badgeFillOpacity).resolved(dark);
        // Hue runs from 0 to 1 around the colour circle, so 0.02 is about 7 degrees. The plain
        // difference does not allow for the wrap at red, which green and orange are far enough
        // from.
        QVERIFY(std::abs(text.hslHueF() - tint.hslHueF()) < 0.02);
        // The dark scheme also accepts an unchanged lightness, since a tint that reads well enough
        // is left alone. The light scheme demands a strictly darker text, so both tints are
        // expected to need a change there.
        if (dark)
            QVERIFY(text.lightnessF() >= tint.lightnessF() && text.lightnessF() < 0.85);
        else
            QVERIFY(text.lightnessF() < tint.lightnessF() && text.lightnessF() > 0.15);
    }

    // A text that already reads on its fill is left as it is.
    void readableTextIsKept()
    {
        const QColor black(0, 0, 0);
        // Several fills can be given at once. Black is far above 4.5 on both of these light ones,
        // so it has to come back exactly as it went in.
        QCOMPARE(WorktreeChipColor::readableOn(black, {QColor(255, 255, 255), QColor(200, 220, 240)}, false),
                 black);
        // This grey on white has a ratio of only about 3, so it cannot be kept, and the result has
        // to be darker and reach 4.5.
        const QColor grey(150, 150, 150);
        const QColor darker = WorktreeChipColor::readableOn(grey, {QColor(255, 255, 255)}, false);
        QVERIFY(darker.lightnessF() < grey.lightnessF());
        QVERIFY(drawnContrast(darker, QColor(255, 255, 255)) >= 4.5);
    }
};

// The guiless main starts a QCoreApplication, so the tests run without a display; QColor does not
// need one. The moc include after it is required because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestRuleSections)
#include "tst_rulesections.moc"

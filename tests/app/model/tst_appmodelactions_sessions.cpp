// The largest-session list and the removal of session files and of Claude Code project logs, driven
// through AppModel with fixture logs in a temporary home.

#include "AppModelFixture.h"
#include "model/ScanEntryDisplayName.h"
#include "sessions/ClaudeProjects.h"

#include <QSignalSpy>
#include <QtTest>

using namespace AppModelFixture;

namespace {

// The ids are passed to the model and compared exactly as written. In listOfTheRule the Claude id
// with one capital letter gets the Codex list.
const QString claudeRule = QStringLiteral("code.claude-sessions");
const QString codexRule = QStringLiteral("code.codex-sessions");

// Eleven Claude Code logs in two projects ("s1" … "s11", 1100 … 100 bytes: the list of ten leaves out
// the smallest) and three Codex logs.
void writeSessions(const TestSupport::TemporaryHome& home)
{
    // Odd numbers go to alpha (s1, s3, s5, s7, s9, s11) and even ones to beta (s2 to s10). The
    // number runs against the size, so a list ordered from the largest down reads s1, s2, s3 and
    // so on.
    for (int index = 1; index <= 11; ++index) {
        const QString project =
            index % 2 ? QStringLiteral("-Users-me-alpha") : QStringLiteral("-Users-me-beta");
        // The 25 bytes of this line come on top of the filler: s1 holds 25 + 1100 = 1125 bytes and
        // s11 holds 25 + 100 = 125. It is the same in each log, so it does not change their order.
        const QByteArray line = "{\"cwd\":\"/Users/me/work\"}\n";
        TestSupport::writeFile(
            home.filePath(QStringLiteral(".claude/projects/%1/s%2.jsonl").arg(project).arg(index)),
            line + QByteArray((12 - index) * 100, 'c'));
    }
    // Here the size grows with the number (300, 600, 900), so the largest is rollout-3. One arg
    // call fills both places of %1, the day folder and the file name.
    for (int index = 1; index <= 3; ++index)
        makeFile(home, QStringLiteral(".codex/sessions/2024/05/0%1/rollout-%1.jsonl").arg(index),
                 index * 300);
}

// No list and an empty list both give an empty result. Where the difference matters, a test must
// check topSessions() itself.
QStringList fileNames(const std::optional<QList<ScanEntry>>& sessions)
{
    QStringList names;
    if (!sessions)
        return names;
    for (const ScanEntry& entry : *sessions)
        names.append(QFileInfo(entry.url).fileName());
    return names;
}

// Both ends are included, and a gap is made by joining two ranges: claudeNames(2, 3) +
// claudeNames(5, 10) is the list of ten without s1 and s4.
QStringList claudeNames(int first, int last)
{
    QStringList names;
    for (int index = first; index <= last; ++index)
        names.append(QStringLiteral("s%1.jsonl").arg(index));
    return names;
}

const QStringList codexNames{"rollout-3.jsonl", "rollout-2.jsonl", "rollout-1.jsonl"};

// One thread on the global pool while it lives, so background jobs end in the order they started.
struct SingleThreadPool
{
    // The member initialiser runs before the constructor body, so this reads the old limit before
    // it is set to 1. The destructor puts it back, so later tests get the usual pool again.
    int saved = QThreadPool::globalInstance()->maxThreadCount();
    SingleThreadPool() { QThreadPool::globalInstance()->setMaxThreadCount(1); }
    ~SingleThreadPool() { QThreadPool::globalInstance()->setMaxThreadCount(saved); }
};

// A failed check in here returns from this helper only, not from the test that called it. Each
// caller must therefore ask QTest::currentTestFailed() before it dereferences topSessions().
void loadAndWait(AppModel& model, const QString& ruleID)
{
    model.loadTopSessions(ruleID);
    QTRY_VERIFY_WITH_TIMEOUT(!model.isLoadingTopSessions(), 30000);
    QVERIFY(model.topSessions());
}

} // namespace

// The class is declared in a source file, so its generated moc code has to be included at the end
// of this same file. Each slot with a "_data" partner runs once per row of that partner.
class TestAppModelActionsSessions : public QObject
{
    Q_OBJECT

private slots:
    void listOfTheRule_data()
    {
        QTest::addColumn<QString>("ruleID");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("Claude Code") << claudeRule << claudeNames(1, 10);
        QTest::newRow("Codex") << codexRule << codexNames;
        // The Claude list is given for one exact id. Any other id tried here, even an empty one,
        // leads to the Codex logs.
        QTest::newRow("another rule") << "tool.docker" << codexNames;
        QTest::newRow("no rule") << "" << codexNames;
        QTest::newRow("Claude id in other case") << "code.Claude-sessions" << codexNames;
    }

    void listOfTheRule()
    {
        QFETCH(QString, ruleID);
        QFETCH(QStringList, names);

        TestSupport::TemporaryHome home;
        PoolDrain drain;
        writeSessions(home);
        AppModel model;
        QList<bool> animated;
        // Connected before the first load, so a signal sent at its start would be recorded too.
        connect(&model, &AppModel::topSessionsChanged, this, [&] { animated.append(model.animated()); });

        model.loadTopSessions(ruleID);
        // Checked before the event loop runs again: the load has only begun, and no list may be
        // present yet.
        QVERIFY(!model.topSessions());
        QVERIFY(model.isLoadingTopSessions());
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoadingTopSessions(), 30000);
        QCOMPARE(fileNames(model.topSessions()), names);
        // One signal for the whole first load, sent without animation. Since there was no list
        // before, the start of the load announces nothing.
        QCOMPARE(animated, QList<bool>{false});
        QVERIFY(!model.lastSummary());

        // A new load empties the list first.
        model.loadTopSessions(ruleID);
        QVERIFY(!model.topSessions());
        QVERIFY(model.isLoadingTopSessions());
        QTRY_VERIFY_WITH_TIMEOUT(!model.isLoadingTopSessions(), 30000);
        QCOMPARE(fileNames(model.topSessions()), names);
    }

    void overlappingLoadsLastToEndWins()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        writeSessions(home);
        SingleThreadPool pool;
        AppModel model;
        struct Change
        {
            // The state is copied inside the signal, because by the time the test looks at it both
            // loads have ended and the first list is gone.
            QStringList names;
            bool loading;
            bool operator==(const Change&) const = default;
        };
        QList<Change> changes;
        connect(&model, &AppModel::topSessionsChanged, this, [&] {
            changes.append({fileNames(model.topSessions()), model.isLoadingTopSessions()});
        });

        // With one pool thread the Claude job ends before the Codex job, which makes the order of
        // the two changes certain.
        model.loadTopSessions(claudeRule);
        model.loadTopSessions(codexRule);
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 2, 30000);
        // The first to end clears the loading flag; the second's list stays.
        QCOMPARE(changes, (QList<Change>{{claudeNames(1, 10), true}, {codexNames, false}}));
        // The first change was seen with the flag still true, so a listener cannot take
        // topSessionsChanged alone as the sign that loading is over.
        QVERIFY(!model.isLoadingTopSessions());
    }

    void batchRemoval_data()
    {
        QTest::addColumn<bool>("oneVanishes");
        QTest::newRow("both removed") << false;
        QTest::newRow("one already gone") << true;
    }

    void batchRemoval()
    {
        QFETCH(bool, oneVanishes);

        TestSupport::TemporaryHome home;
        PoolDrain drain;
        writeSessions(home);
        AppModel model;
        loadAndWait(model, claudeRule);
        if (QTest::currentTestFailed())
            return;
        QList<bool> animated;
        connect(&model, &AppModel::topSessionsChanged, this, [&] { animated.append(model.animated()); });

        // An empty batch must not touch the list or announce a change. The connection above is
        // made after the load, so only signals of the removals are counted.
        model.deleteSessionFiles({}, claudeRule);
        QVERIFY(animated.isEmpty());

        // Copies are taken now, since the removal takes these rows out of the list at once.
        // Positions 0 and 3 are s1 and s4.
        const ScanEntry first = model.topSessions()->at(0);
        const ScanEntry fourth = model.topSessions()->at(3);
        // The file goes behind the model's back while its row is still listed, so the removal
        // finds one of its two files missing.
        if (oneVanishes)
            QVERIFY(QFile::remove(fourth.url));
        model.deleteSessionFiles({first, fourth}, claudeRule);
        // Both rows leave the list at once, in the spring.
        QCOMPARE(fileNames(model.topSessions()), claudeNames(2, 3) + claudeNames(5, 10));
        QCOMPARE(animated, QList<bool>{true});

        QTRY_VERIFY_WITH_TIMEOUT(model.lastSummary(), 30000);
        // A file that was already gone adds nothing to the freed size and counts as one failure,
        // yet the batch still reports a cleaned summary and not a failed one.
        QCOMPARE(*model.lastSummary(),
                 ActionSummary::cleaned(oneVanishes ? first.size : first.size + fourth.size, true,
                                        oneVanishes ? 1 : 0));
        QVERIFY(!QFileInfo::exists(first.url));
        QVERIFY(!QFileInfo::exists(fourth.url));
        // The rule is rescanned and the list fetched again (now reaching the eleventh log), in the spring.
        QTRY_VERIFY_WITH_TIMEOUT(model.result(claudeRule), 30000);
        // Eleven logs less two leaves nine, which all fit in the list of ten, so s11 appears for
        // the first time. This holds for both data rows, as s4 is gone either way.
        QTRY_COMPARE_WITH_TIMEOUT(fileNames(model.topSessions()), claudeNames(2, 3) + claudeNames(5, 11),
                                  30000);
        // Exactly two signals: one for the rows leaving and one for the refetched list. Emptying
        // the list in between, as loadTopSessions does, would be seen here as a third or as a
        // wrong value.
        QCOMPARE(animated, (QList<bool>{true, true}));
        QVERIFY(!model.isLoadingTopSessions());
    }

    void rowsByPath()
    {
        TestSupport::TemporaryHome home;
        PoolDrain drain;
        writeSessions(home);
        AppModel model;
        loadAndWait(model, claudeRule);
        if (QTest::currentTestFailed())
            return;
        // A copy of the ten rows, so that the positions used below still mean the same files after
        // the list has shrunk.
        const QList<ScanEntry> rows = *model.topSessions();
        QSignalSpy changes(&model, &AppModel::topSessionsChanged);

        // Paths that name no row do nothing.
        model.deleteSessionFileById(home.filePath(QStringLiteral("nothing.jsonl")), claudeRule);
        model.deleteSessionFilesByIds({home.filePath(QStringLiteral("nothing.jsonl"))}, claudeRule);
        // This is the path of a log, not of a project folder, so it matches no project row even
        // though the file exists.
        model.deleteClaudeSessionsById(rows.first().url);
        // That nothing happens can only be shown after giving it time to happen: background jobs
        // finish first, then the results they queued for this thread are delivered.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(changes.count(), 0);
        QVERIFY(!model.lastSummary());

        // Rows 2 and 5 are s3 and s6. The unknown path between them is skipped and not counted as
        // a failure, so the summary below expects 0.
        model.deleteSessionFilesByIds(
            {rows.at(2).url, home.filePath(QStringLiteral("nothing.jsonl")), rows.at(5).url}, claudeRule);
        QCOMPARE(fileNames(model.topSessions()), claudeNames(1, 2) + claudeNames(4, 5) + claudeNames(7, 10));
        QTRY_VERIFY_WITH_TIMEOUT(model.lastSummary(), 30000);
        QCOMPARE(*model.lastSummary(), ActionSummary::cleaned(rows.at(2).size + rows.at(5).size, true, 0));
    }

    void singleRemoval_data()
    {
        QTest::addColumn<QString>("ruleID");
        QTest::addColumn<bool>("vanishes");

        QTest::newRow("Claude Code log") << claudeRule << false;
        QTest::newRow("Claude Code log already gone") << claudeRule << true;
        QTest::newRow("Codex log") << codexRule << false;
        QTest::newRow("Codex log already gone") << codexRule << true;
    }

    void singleRemoval()
    {
        QFETCH(QString, ruleID);
        QFETCH(bool, vanishes);

        TestSupport::TemporaryHome home;
        PoolDrain drain;
        writeSessions(home);
        AppModel model;
        loadAndWait(model, ruleID);
        if (QTest::currentTestFailed())
            return;
        const QStringList before = fileNames(model.topSessions());
        // The second row: s2.jsonl for Claude Code, rollout-2.jsonl for Codex.
        const ScanEntry entry = model.topSessions()->at(1);
        if (vanishes)
            QVERIFY(QFile::remove(entry.url));

        model.deleteSessionFile(entry, ruleID);
        // The row leaves before the outcome is known, so the list is one shorter even when the
        // file has already vanished.
        QCOMPARE(model.topSessions()->size(), before.size() - 1);
        QVERIFY(!fileNames(model.topSessions()).contains(QFileInfo(entry.url).fileName()));
        QTRY_VERIFY_WITH_TIMEOUT(model.lastSummary(), 30000);
        // Unlike a batch, a single removal that fails gives the failure summary with the name of
        // the row. The same kind of summary is used for a Codex log.
        QCOMPARE(*model.lastSummary(), vanishes
                                           ? ActionSummary::claudeSessionsDeleteFailed(displayName(entry))
                                           : ActionSummary::cleaned(entry.size, true, 0));
        QVERIFY(!QFileInfo::exists(entry.url));
        // The rule is rescanned after a failure as well, and the single result shows that no other
        // rule was scanned along with it.
        QTRY_VERIFY_WITH_TIMEOUT(model.result(ruleID), 30000);
        QCOMPARE(model.results().size(), 1);
    }

    void projectLogsRemoval_data()
    {
        QTest::addColumn<bool>("folderGone");
        QTest::newRow("removed") << false;
        QTest::newRow("folder gone") << true;
    }

    void projectLogsRemoval()
    {
        QFETCH(bool, folderGone);

        TestSupport::TemporaryHome home;
        PoolDrain drain;
        writeSessions(home);
        // A file in the project folder that is not a session log. It shows that the removal takes
        // the logs and leaves the rest of the folder.
        const QString keep =
            home.filePath(QStringLiteral(".claude/projects/-Users-me-alpha/memory/notes.md"));
        TestSupport::writeFile(keep, "keep\n");
        // One row per project folder, not per log. The rows are read before the folder may be
        // removed, so the entry for alpha outlives the folder it names.
        const QList<ScanEntry> rows = ClaudeProjects::sessionEntries();
        QCOMPARE(rows.size(), 2);
        const ScanEntry alpha = rows.first();
        QVERIFY(alpha.url.endsWith(QStringLiteral("-Users-me-alpha")));
        if (folderGone)
            QVERIFY(QDir(alpha.url).removeRecursively());
        AppModel model;

        // No list was loaded into this model; removing a project works from the entry alone.
        model.deleteClaudeSessions(alpha);
        QTRY_VERIFY_WITH_TIMEOUT(model.lastSummary(), 30000);
        QCOMPARE(*model.lastSummary(), folderGone
                                           ? ActionSummary::claudeSessionsDeleteFailed(displayName(alpha))
                                           : ActionSummary::cleaned(alpha.size, true, 0));
        QTRY_VERIFY_WITH_TIMEOUT(model.result(claudeRule), 30000);
        QCOMPARE(model.results().size(), 1);
        // A missing folder also gives an empty list, so this check holds for both data rows.
        const QStringList remaining = QDir(alpha.url).entryList({QStringLiteral("*.jsonl")}, QDir::Files);
        QVERIFY(remaining.isEmpty());
        // When the test itself removed the folder, the notes went with it. Otherwise they must
        // have survived the removal.
        QCOMPARE(QFileInfo::exists(keep), !folderGone);
    }

    // A project's removal takes its logs out of the largest sessions at once, in the spring, and the
    // list is fetched again when it ends: no row is left whose file is in the Trash. A list of
    // another rule, shown by then, stays as it is.
    void projectRemovalLeavesTheLargestSessions_data()
    {
        QTest::addColumn<QString>("shownRule");
        QTest::addColumn<QStringList>("atOnce");
        QTest::addColumn<QStringList>("afterwards");

        // Beyond the ten at first: a twelfth log, the smallest, in the project that stays.
        const QStringList beta{"s2.jsonl", "s4.jsonl", "s6.jsonl", "s8.jsonl", "s10.jsonl"};
        QTest::newRow("Claude Code list") << claudeRule << beta << beta + QStringList{"s12.jsonl"};
        QTest::newRow("Codex list") << codexRule << codexNames << codexNames;
    }
    void projectRemovalLeavesTheLargestSessions()
    {
        QFETCH(QString, shownRule);
        QFETCH(QStringList, atOnce);
        QFETCH(QStringList, afterwards);

        TestSupport::TemporaryHome home;
        PoolDrain drain;
        writeSessions(home);
        TestSupport::writeFile(home.filePath(QStringLiteral(".claude/projects/-Users-me-beta/s12.jsonl")),
                               "{}\n");
        ScanEntry alpha;
        for (const ScanEntry& row : ClaudeProjects::sessionEntries()) {
            if (row.url.endsWith(QStringLiteral("/-Users-me-alpha")))
                alpha = row;
        }
        QVERIFY(!alpha.url.isEmpty());
        AppModel model;
        loadAndWait(model, shownRule);
        if (QTest::currentTestFailed())
            return;
        QList<bool> animated;
        connect(&model, &AppModel::topSessionsChanged, this, [&] { animated.append(model.animated()); });

        model.deleteClaudeSessions(alpha);
        // Compared before the event loop runs, so the logs of the project must leave within the
        // call itself. With the Codex list on show nothing may change.
        QCOMPARE(fileNames(model.topSessions()), atOnce);
        QTRY_VERIFY_WITH_TIMEOUT(model.lastSummary(), 30000);
        QCOMPARE(*model.lastSummary(), ActionSummary::cleaned(alpha.size, true, 0));
        // The rescan is that of the Claude rule, even while the Codex list is shown.
        QTRY_VERIFY_WITH_TIMEOUT(model.result(claudeRule), 30000);
        // Lets the refetch of the Claude list land. With the Codex list it gives a mistaken
        // refetch the time to show itself before the list and the signals are checked.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(fileNames(model.topSessions()), afterwards);
        for (const ScanEntry& session : *model.topSessions())
            QVERIFY2(QFileInfo::exists(session.url), qPrintable(session.url));
        if (shownRule == claudeRule)
            QCOMPARE(animated, (QList<bool>{true, true}));
        else
            QVERIFY(animated.isEmpty());
        QVERIFY(!model.isLoadingTopSessions());
    }

    // Every removal of the page goes through the folder recorded when its row was listed: swapped for
    // a link to a folder holding a log of the same name, the removal fails and that log stays.
    void removalsRefuseASwappedFolder_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("session row") << "session";
        QTest::newRow("batch of session rows") << "batch";
        QTest::newRow("project row") << "project";
    }
    void removalsRefuseASwappedFolder()
    {
        QFETCH(QString, operation);

        TestSupport::TemporaryHome home;
        PoolDrain drain;
        writeSessions(home);
        AppModel model;
        loadAndWait(model, claudeRule);
        if (QTest::currentTestFailed())
            return;
        // The rows are taken while the real folders are still in place, because the removal is to
        // hold on to what was recorded at listing time.
        const ScanEntry session = model.topSessions()->at(0); // s1.jsonl, in -Users-me-alpha
        ScanEntry project;
        for (const ScanEntry& row : ClaudeProjects::sessionEntries()) {
            if (row.url.endsWith(QStringLiteral("/-Users-me-alpha")))
                project = row;
        }
        QVERIFY(!project.url.isEmpty());

        // The folder the removal would reach through, and a folder of data named to stand in for it.
        const bool isProject = operation == QLatin1String("project");
        // For a project row the parent is swapped, .claude/projects, since the project folder is
        // itself the thing named by the row. For a session row it is the project folder.
        const QString swapped = isProject ? QFileInfo(project.url).path() : QFileInfo(session.url).path();
        const QString data = home.filePath(QStringLiteral("data"));
        // The lookalike is placed so that the row's old path leads to it through the link. For a
        // project, .claude/projects/-Users-me-alpha/s1.jsonl becomes
        // data/-Users-me-alpha/s1.jsonl.
        const QString lookalike = isProject ? data + QStringLiteral("/-Users-me-alpha/s1.jsonl")
                                            : data + QStringLiteral("/s1.jsonl");
        TestSupport::writeFile(lookalike, "precious\n");
        // The real folder has to move away first, as QFile::link does not replace something that
        // already has that name.
        QVERIFY(QDir().rename(swapped, home.filePath(QStringLiteral("moved"))));
        QVERIFY(QFile::link(data, swapped));

        if (operation == QLatin1String("session"))
            model.deleteSessionFile(session, claudeRule);
        else if (operation == QLatin1String("batch"))
            model.deleteSessionFiles({session}, claudeRule);
        else
            model.deleteClaudeSessions(project);
        QTRY_VERIFY_WITH_TIMEOUT(model.lastSummary(), 30000);
        // A batch reports its one refused file as a count, with nothing freed, while the two
        // single operations name the row that failed.
        const ActionSummary expected =
            operation == QLatin1String("batch") ? ActionSummary::cleaned(0, true, 1)
            : isProject ? ActionSummary::claudeSessionsDeleteFailed(displayName(project))
                        : ActionSummary::claudeSessionsDeleteFailed(displayName(session));
        QCOMPARE(*model.lastSummary(), expected);
        // Read by its own path under data, not through the link, and compared by content, so a
        // replaced or emptied file would be noticed as well.
        QFile kept(lookalike);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("precious\n"));
        // Nothing may have reached the Trash, neither the lookalike nor a log of the folder that
        // was moved.
        QVERIFY(QDir(home.filePath(QStringLiteral(".local/share/Trash/files"))).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(model.result(claudeRule), 30000);
    }
};

// Starts a QCoreApplication without a GUI. Its event loop is still needed, as the QTRY checks wait
// for results of background jobs to arrive.
QTEST_GUILESS_MAIN(TestAppModelActionsSessions)
#include "tst_appmodelactions_sessions.moc"

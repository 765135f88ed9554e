/*
 * Checks CacheScanner against files laid out in a temporary home: what scanRule finds and measures
 * for one rule, and how scan delivers the results of many rules through a QFuture. The single-rule
 * tests write a tree under m_home, call scanRule directly and compare the entries. The scan tests
 * pass the future to collect, which runs this thread's event loop until the finished signal
 * arrives and hands back what was delivered. Where a size can't be written down beforehand, a
 * second measurement is the reference: DirectorySizer for a folder, scanRule for a result that
 * scan delivered.
 */
#include "entries/EntryLabel.h"
#include "rules/BuiltinRules.h"
#include "scan/CacheScanner.h"
#include "sizing/DirectorySizer.h"

#include "TestSupport.h"

#include <QFutureWatcher>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

// The rules made here share everything but id and paths, so a difference between two results comes
// from the patterns.
CleanRule pathRule(const QString& id, const QStringList& paths)
{
    return CleanRule(id, QStringLiteral("测试"), CleanRule::Category::tool, paths, SafetyLevel::safe,
                     QString());
}

// Fetches a rule from BuiltinRules, so the tests run against the definitions the program uses. An
// unknown id isn't reported: it yields a default-constructed rule, whose empty id a caller can
// check, as claudeSessionsComeFromTheProjects does.
CleanRule builtin(const QString& id)
{
    for (const CleanRule& rule : BuiltinRules::all()) {
        if (rule.id == id)
            return rule;
    }
    return {};
}

// Random bytes, so that no file system stores the file sparsely or compressed.
QByteArray noise(int size)
{
    // Leaving the buffer uninitialized is fine because the loop writes each byte. With size 0 the
    // loop doesn't run and the array is empty.
    QByteArray data(size, Qt::Uninitialized);
    for (int index = 0; index < size; ++index)
        data[index] = char(QRandomGenerator::global()->generate());
    return data;
}

// Reads a scan to its end on this thread, as the application does on its UI thread.
struct Collected
{
    // In order of arrival, which need not be the order of the rules; everyRuleDeliveredOnce sorts
    // the ids before it compares them.
    QList<RuleScanResult> results;
    // A count rather than a flag, so that a second finished signal makes a comparison with 1 fail.
    int finishedSignals = 0;
};

// Returns after the finished signal, or after 60 seconds without one. A timeout isn't reported
// here: finishedSignals then stays 0 and the caller's comparison with 1 fails.
Collected collect(const QFuture<RuleScanResult>& future, bool cancelAtOnce = false)
{
    Collected collected;
    QFutureWatcher<RuleScanResult> watcher;
    // The slots are connected before setFuture, so results and the finished state of a future that
    // is already complete are delivered too.
    QObject::connect(&watcher, &QFutureWatcherBase::resultReadyAt, &watcher,
                     [&](int index) { collected.results.append(watcher.resultAt(index)); });
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &watcher, [&] { ++collected.finishedSignals; });
    // Created after the counting lambda is connected. Qt calls slots in the order of connection,
    // so once the spy has seen the signal, finishedSignals already includes it.
    QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
    watcher.setFuture(future);
    // This happens before the event loop has run, so results the future already holds may never
    // reach the watcher. That is why cancellingEndsTheScan allows fewer collected results than
    // resultCount.
    if (cancelAtOnce)
        watcher.cancel();
    // wait looks for a new signal, so calling it after the only one had arrived would use up the
    // whole timeout.
    if (finished.isEmpty())
        finished.wait(60000);
    // Let anything still queued arrive, so a late or doubled delivery would be seen.
    QCoreApplication::processEvents();
    return collected;
}

} // namespace

class TestCacheScanner : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;

private slots:
    // Qt Test runs init and cleanup around each data row, so files written for one row aren't in
    // the home of the next.
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(m_home->isValid());
    }
    void cleanup() { m_home.reset(); }

    // The sizes are multiples of 4096, so the expected figure is the same whether a file's length
    // or its whole 4096-byte blocks are counted.
    void pathRules_data()
    {
        QTest::addColumn<QStringList>("patterns");
        QTest::addColumn<QList<int>>("fileSizes"); // files "f0", "f1", … under ~/c
        QTest::addColumn<QStringList>("expectedOrder");
        QTest::addColumn<QList<qint64>>("expectedSizes");

        QTest::newRow("nothing matches")
            << QStringList{QStringLiteral("~/c/none"), QStringLiteral("~/nowhere/*")} << QList<int>()
            << QStringList() << QList<qint64>();
        // Entries come largest first, whatever the order of the patterns. The file of 0 bytes
        // still gets an entry, in last place.
        QTest::newRow("4096, 8192 and 0 bytes")
            << QStringList{QStringLiteral("~/c/f0"), QStringLiteral("~/c/f1"), QStringLiteral("~/c/f2")}
            << QList<int>{4096, 8192, 0}
            << QStringList{QStringLiteral("f1"), QStringLiteral("f0"), QStringLiteral("f2")}
            << QList<qint64>{8192, 4096, 0};
        // f1 and f0 tie at 4096 bytes, and the patterns name f1 first. Ordering ties by name would
        // put f0 ahead and fail this row.
        QTest::newRow("equal sizes keep pattern order")
            << QStringList{QStringLiteral("~/c/f1"), QStringLiteral("~/c/f0"), QStringLiteral("~/c/f2")}
            << QList<int>{4096, 4096, 8192}
            << QStringList{QStringLiteral("f2"), QStringLiteral("f1"), QStringLiteral("f0")}
            << QList<qint64>{8192, 4096, 4096};
        // A pattern without a match adds no entry at all, not one of size 0.
        QTest::newRow("missing patterns skipped")
            << QStringList{QStringLiteral("~/c/gone"), QStringLiteral("~/c/f0")} << QList<int>{4096}
            << QStringList{QStringLiteral("f0")} << QList<qint64>{4096};
    }
    void pathRules()
    {
        QFETCH(QStringList, patterns);
        QFETCH(QList<int>, fileSizes);
        QFETCH(QStringList, expectedOrder);
        QFETCH(QList<qint64>, expectedSizes);
        for (qsizetype index = 0; index < fileSizes.size(); ++index)
            writeFile(m_home->filePath(QStringLiteral("c/f%1").arg(index)), noise(fileSizes.at(index)));

        const CleanRule rule = pathRule(QStringLiteral("test.paths"), patterns);
        const RuleScanResult result = CacheScanner::scanRule(rule);
        QCOMPARE(result.rule, rule);
        // Entries are compared whole and in order, and those found through path patterns carry no
        // label, hence the nullopt.
        QList<ScanEntry> expected;
        for (qsizetype index = 0; index < expectedOrder.size(); ++index)
            expected.append({m_home->filePath(QStringLiteral("c/") + expectedOrder.at(index)),
                             expectedSizes.at(index), std::nullopt});
        QCOMPARE(result.entries, expected);
        // The total is the sum over the entries, for example 8192 + 4096 + 0 = 12288 in the second
        // row. The qint64 start value keeps the sum in 64 bits.
        QCOMPARE(result.totalSize(), std::accumulate(expectedSizes.begin(), expectedSizes.end(), qint64(0)));
    }

    // A model's size is read from its manifest, not from the files on disk: 10 comes from
    // "config", 9000 from "layers", and either part may be absent. The 4096-byte blob gets no
    // entry of its own and adds to neither size.
    void ollamaModelsFromManifests()
    {
        const QString models = m_home->filePath(QStringLiteral(".ollama/models"));
        writeFile(models + QStringLiteral("/manifests/r/library/small/latest"), R"({"config":{"size":10}})");
        writeFile(models + QStringLiteral("/manifests/r/library/big/latest"),
                  R"({"layers":[{"size":9000}]})");
        writeFile(models + QStringLiteral("/blobs/sha256-x"), noise(4096));

        const RuleScanResult result = CacheScanner::scanRule(builtin(QStringLiteral("tool.ollama")));
        const QList<ScanEntry> expected = {
            {models + QStringLiteral("/manifests/r/library/big/latest"), 9000, std::nullopt},
            {models + QStringLiteral("/manifests/r/library/small/latest"), 10, std::nullopt},
        };
        QCOMPARE(result.entries, expected);
    }

    // Without a usable manifest the rule offers the models folder as one entry, provided that
    // folder exists.
    void ollamaFallsBackToItsPath_data()
    {
        QTest::addColumn<bool>("modelsFolder");
        QTest::addColumn<bool>("unusableManifest");
        QTest::newRow("models folder without manifests") << true << false;
        QTest::newRow("only an unusable manifest") << true << true;
        QTest::newRow("nothing at all") << false << false;
    }
    void ollamaFallsBackToItsPath()
    {
        QFETCH(bool, modelsFolder);
        QFETCH(bool, unusableManifest);
        const QString models = m_home->filePath(QStringLiteral(".ollama/models"));
        if (modelsFolder)
            writeFile(models + QStringLiteral("/blobs/sha256-x"), noise(8192));
        // The broken manifest lies beside the blob, so this row shows that a manifest which can't
        // be parsed counts like none and doesn't hide the folder.
        if (unusableManifest)
            writeFile(models + QStringLiteral("/manifests/r/library/m/latest"), "not json");

        const RuleScanResult result = CacheScanner::scanRule(builtin(QStringLiteral("tool.ollama")));
        // With no models folder there must be no entry, rather than one of size 0.
        if (!modelsFolder) {
            QVERIFY(result.entries.isEmpty());
            return;
        }
        QCOMPARE(result.entries.size(), 1);
        QCOMPARE(result.entries.first().url, models);
        // The folder's total can include more than the blob, so DirectorySizer supplies the exact
        // figure. The lower bound of 8192 then keeps two equal but far too small results from
        // passing.
        QCOMPARE(result.entries.first().size, DirectorySizer::size(models, false));
        QVERIFY(result.entries.first().size >= 8192);
    }

    // Where the temporary folder is shared by all users, the rule offers only the current user's own
    // items; an item's own owner counts, not that of a link's target.
    void temporaryFoldersKeepOwnItems_data()
    {
        QTest::addColumn<QString>("folder"); // "T" (the temporary folder) or "C" (its cache sibling)
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("othersItem");
        QTest::addColumn<bool>("kept");
        QTest::newRow("own folder") << QStringLiteral("T") << QStringLiteral("folder") << false << true;
        QTest::newRow("another user's folder")
            << QStringLiteral("T") << QStringLiteral("folder") << true << false;
        QTest::newRow("another user's file")
            << QStringLiteral("T") << QStringLiteral("file") << true << false;
        QTest::newRow("another user's cache folder")
            << QStringLiteral("C") << QStringLiteral("folder") << true << false;
        QTest::newRow("own link to another user's folder")
            << QStringLiteral("T") << QStringLiteral("link") << false << true;
        QTest::newRow("another user's link to an own folder")
            << QStringLiteral("T") << QStringLiteral("link") << true << false;
    }
    // Puts one item into the chosen folder, gives it or its link target to "nobody", and compares
    // what the rule finds. T/own is there in each row, so a row that expects the item to be
    // dropped still shows that the scan reached T.
    void temporaryFoldersKeepOwnItems()
    {
        QFETCH(QString, folder);
        QFETCH(QString, kind);
        QFETCH(bool, othersItem);
        QFETCH(bool, kept);
        if (::geteuid() != 0)
            QSKIP("Giving a fixture item to another user needs root.");
        const passwd* nobody = ::getpwnam("nobody");
        // If "nobody" were the effective user, changing the owner would change nothing and the
        // rows about other users would prove nothing.
        QVERIFY(nobody && nobody->pw_uid != ::geteuid());

        const QString parent = m_home->filePath(QStringLiteral("var/folders/zz/") + folder);
        const QString item = parent + QStringLiteral("/item");
        const QString target = m_home->filePath(QStringLiteral("target"));
        QVERIFY(QDir().mkpath(parent));
        QVERIFY(QDir().mkpath(target));
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(item));
        else if (kind == QLatin1String("file"))
            writeFile(item, "x");
        else
            QVERIFY(QFile::link(target, item));
        // The link's target belongs to whoever the link does not.
        if (kind == QLatin1String("link") && !othersItem)
            QVERIFY(::lchown(QFile::encodeName(target).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        // lchown changes the owner of a link itself. chown would follow it to the target and leave
        // the link with the current user.
        if (othersItem)
            QVERIFY(::lchown(QFile::encodeName(item).constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        writeFile(m_home->filePath(QStringLiteral("var/folders/zz/T/own")), "y");

        QStringList found;
        for (const ScanEntry& entry :
             CacheScanner::scanRule(builtin(QStringLiteral("sys.tmp-folders"))).entries)
            found.append(entry.url);
        // Both lists are sorted, so this checks which items are found and not their order.
        found.sort();
        QStringList expected{m_home->filePath(QStringLiteral("var/folders/zz/T/own"))};
        if (kept)
            expected.append(item);
        expected.sort();
        QCOMPARE(found, expected);
    }

    void claudeSessionsComeFromTheProjects()
    {
        // Without projects the rule is empty, and its own patterns are never looked at.
        writeFile(m_home->filePath(QStringLiteral("c/f0")), noise(4096));
        // The pattern is pointed at a file that exists, so a scan that did use the rule's paths
        // would return an entry and fail the check.
        CleanRule rule = builtin(QStringLiteral("code.claude-sessions"));
        QVERIFY(!rule.id.isEmpty());
        rule.paths = QStringList{QStringLiteral("~/c/f0")};
        QVERIFY(CacheScanner::scanRule(rule).entries.isEmpty());

        const QString project = m_home->filePath(QStringLiteral(".claude/projects/-w"));
        writeFile(project + QStringLiteral("/s.jsonl"), "{\"cwd\":\"/srv/w\"}\n");
        // The row is the project folder. Its size is the log's 17 bytes, 16 characters of JSON and
        // the newline, and its label is the cwd from the log instead of the folder name "-w".
        const QList<ScanEntry> expected = {{project, 17, EntryLabel::literal(QStringLiteral("/srv/w"))}};
        QCOMPARE(CacheScanner::scanRule(rule).entries, expected);
    }

    // The future is already finished when scan returns, yet a watcher attached afterwards must
    // still get exactly one finished signal.
    void emptyRuleListFinishesWithoutResults()
    {
        const QFuture<RuleScanResult> future = CacheScanner::scan({});
        QVERIFY(future.isFinished());
        const Collected collected = collect(future);
        QVERIFY(collected.results.isEmpty());
        QCOMPARE(collected.finishedSignals, 1);
    }

    void everyRuleDeliveredOnce()
    {
        for (int index = 0; index < 5; ++index)
            writeFile(m_home->filePath(QStringLiteral("c/f%1").arg(index)), noise(4096 * (index + 1)));
        QList<CleanRule> rules;
        QStringList ids;
        // Only f0 to f4 exist, so rules 5, 11, 17 and 23 ask for a missing f5 and must still
        // deliver an empty result. The other files are each shared by four rules.
        for (int index = 0; index < 24; ++index) {
            const QString id = QStringLiteral("test.rule%1").arg(index);
            rules.append(pathRule(id, {QStringLiteral("~/c/f%1").arg(index % 6)}));
            ids.append(id);
        }
        rules.append(builtin(QStringLiteral("tool.ollama")));
        rules.append(builtin(QStringLiteral("code.claude-sessions")));
        ids << QStringLiteral("tool.ollama") << QStringLiteral("code.claude-sessions");

        const Collected collected = collect(CacheScanner::scan(rules));
        QCOMPARE(collected.finishedSignals, 1);
        QStringList delivered;
        for (const RuleScanResult& result : collected.results) {
            delivered.append(result.id());
            // Each result is the rule's own measurement.
            QCOMPARE(result, CacheScanner::scanRule(result.rule));
        }
        // Comparing sorted lists of ids catches a missing result as well as a doubled one, while
        // leaving the order of delivery open.
        std::sort(delivered.begin(), delivered.end());
        std::sort(ids.begin(), ids.end());
        QCOMPARE(delivered, ids);
    }

    void cancellingEndsTheScan()
    {
        // Many rules over a large tree: far more walking than a cancelled scan may do.
        const QString tree = m_home->filePath(QStringLiteral("big"));
        // 40 folders with 100 files each make 4000 files, so 400 full walks would come to 1.6
        // million file visits.
        for (int folder = 0; folder < 40; ++folder) {
            const QString path = tree + QStringLiteral("/d%1").arg(folder);
            QDir().mkpath(path);
            for (int file = 0; file < 100; ++file) {
                QFile item(path + QStringLiteral("/f%1").arg(file));
                QVERIFY(item.open(QIODevice::WriteOnly));
            }
        }
        QList<CleanRule> rules;
        for (int index = 0; index < 400; ++index)
            rules.append(pathRule(QStringLiteral("test.big%1").arg(index), {QStringLiteral("~/big")}));

        QFuture<RuleScanResult> future = CacheScanner::scan(rules);
        const Collected collected = collect(future, true);
        // The walks stop at their next entry and rules not yet started are skipped: only rules that
        // finished before the cancel have results, and none arrives afterwards.
        QVERIFY(future.isFinished());
        QVERIFY(future.isCanceled());
        QCOMPARE(collected.finishedSignals, 1);
        const int atEnd = future.resultCount();
        QVERIFY(atEnd < rules.size());
        QVERIFY(collected.results.size() <= atEnd);
        // Gives a worker that is still running time to add a late result, which the next
        // comparison would show.
        QTest::qWait(50);
        QCOMPARE(future.resultCount(), atEnd);
    }
};

// The QCoreApplication this macro creates is enough: collect needs an event loop, but no test
// needs a GUI.
QTEST_GUILESS_MAIN(TestCacheScanner)
#include "tst_cachescanner.moc"

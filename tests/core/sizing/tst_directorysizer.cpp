/*
 * Measures fixture trees with DirectorySizer and compares the totals, dates and callback reports
 * with values worked out separately from lstat and fstat block counts. Fixtures live in one
 * temporary folder shared by the whole run, so each test, and each data row that builds files,
 * uses its own subfolder name. Expected values are taken before the measurement, while the tree is
 * at rest. Several tests run a shallow and a deep variant, because the sizer first splits roots
 * into subfolders and then hands deeper ones to walks, and both stages must obey the same rules.
 * Cancellation is set through a scope around the call, not through an argument.
 */
#include "DescriptorLimit.h"
#include "TestSupport.h"
#include "sizing/Cancellation.h"
#include "sizing/DirectorySizer.h"
#include "sizing/ParallelMap.h"

#include <QDirIterator>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utime.h>

namespace {

// Uses lstat, so a link is described itself and not its target. The result of the call is not
// checked: for a path that cannot be read the zeroed struct comes back, which gives 0 blocks and
// fails S_ISREG.
struct stat statusOf(const QString& path)
{
    struct stat status = {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

// Space on disk, not file length: st_blocks counts units of 512 bytes whatever the block size of
// the file system. For example 80 blocks give 80 * 512 = 40960.
qint64 allocated(const QString& path)
{
    return qint64(statusOf(path).st_blocks) * 512;
}

// Sets access and modification time alike. lutimes acts on a link itself, which
// newestModificationAcrossTree needs to date a link without touching its target. A failing QVERIFY
// here marks the test as failed but returns only from this helper.
void setModification(const QString& path, qint64 seconds)
{
    const struct timeval times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    QVERIFY(::lutimes(QFile::encodeName(path).constData(), times) == 0);
}

// An independent count: every regular file below `root`, links not followed.
qint64 oracleBytes(const QString& root)
{
    qint64 total = 0;
    // Hidden and System widen the listing to dot files and special entries; the S_ISREG test below
    // then drops folders, links and the rest. The root itself is not listed, so tests use
    // allocated() for a root that is a file. A hard-linked file is added once per name.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const struct stat status = statusOf(path);
        if (S_ISREG(status.st_mode))
            total += qint64(status.st_blocks) * 512;
    }
    return total;
}

// A tree `levels` deep with `breadth` subfolders per folder and a small file in every folder.
void makeTree(const QString& root, int levels, int breadth)
{
    // Written before the level check, so the lowest folders get a file too. `levels` counts the
    // steps below the root: 5 levels with breadth 1 give 6 files, 6 levels with breadth 2 give 1 +
    // 2 + ... + 64 = 127. No folder is made separately; writeFile has to create the missing
    // parents.
    TestSupport::writeFile(root + QStringLiteral("/file.txt"), QByteArray(100, 'x'));
    if (levels == 0)
        return;
    for (int index = 0; index < breadth; ++index)
        makeTree(root + QStringLiteral("/d") + QString::number(index), levels - 1, breadth);
}

QDateTime utc(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
}

} // namespace

// QtTest calls the private slots in the order they are declared, and a slot ending in _data fills
// the table for the slot of the same name. Moving a test above refusedListingStillWalked would
// break the condition that one states.
class TestDirectorySizer : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object and removes its contents when destroyed, so tests need not
    // clean up unless the removal cannot handle what they built.
    QTemporaryDir m_dir{TestSupport::fixtureRoot() + QStringLiteral("/sizer-XXXXXX")};
    QString path(const QString& relative) const { return m_dir.path() + QLatin1Char('/') + relative; }

private slots:
    void initTestCase()
    {
        QDir().mkpath(TestSupport::fixtureRoot());
        QVERIFY(m_dir.isValid());
    }

    // Runs first, before any pool thread exists, because it may fork.
    void refusedListingStillWalked()
    {
        // root/locked cannot be listed; root/open can. As the superuser nothing is refused, so the
        // measurement runs in a child process that has given up its privileges.
        const QString root = path(QStringLiteral("refused"));
        TestSupport::writeFile(root + QStringLiteral("/open/a.bin"), QByteArray(5000, 'a'));
        TestSupport::writeFile(root + QStringLiteral("/locked/b.bin"), QByteArray(5000, 'b'));
        TestSupport::writeFile(root + QStringLiteral("/top.bin"), QByteArray(3000, 'c'));
        const QString lockedAlone = path(QStringLiteral("refused-alone"));
        TestSupport::writeFile(lockedAlone + QStringLiteral("/c.bin"), QByteArray(5000, 'c'));
        // QTemporaryDir makes its folder accessible to the owner only. Without these modes the
        // child, running under another user, could not even reach root, and the test would measure
        // the wrong refusal.
        for (const QString& folder : {m_dir.path(), root, root + QStringLiteral("/open")})
            ::chmod(QFile::encodeName(folder).constData(), 0755);
        ::chmod(QFile::encodeName(root + QStringLiteral("/locked")).constData(), 0);
        ::chmod(QFile::encodeName(lockedAlone).constData(), 0);
        // b.bin is left out because its folder will not open. The sum is taken by the parent,
        // before the child gives up its rights.
        const qint64 expected =
            allocated(root + QStringLiteral("/open/a.bin")) + allocated(root + QStringLiteral("/top.bin"));

        // Packs everything to be checked into four plain integers, bytes of both roots and then
        // the report count of both, so that the same array can cross a pipe as raw memory or be
        // filled directly.
        auto measure = [&](qint64 results[4]) {
            int reports[2] = {0, 0};
            const QList<DirectoryStats> stats =
                DirectorySizer::stats({root, lockedAlone}, false,
                                      [&](qsizetype index, const DirectoryStats&) { ++reports[index]; });
            results[0] = stats.at(0).bytes;
            results[1] = stats.at(1).bytes;
            results[2] = reports[0];
            results[3] = reports[1];
        };

        // No total or count can be -1, so an array that was never filled cannot pass the
        // comparisons.
        qint64 results[4] = {-1, -1, -1, -1};
        if (::geteuid() == 0) {
            int channel[2];
            QVERIFY(::pipe(channel) == 0);
            // The child of a fork has only the calling thread. A lock held by some other thread at
            // that moment would stay locked in the child for good, which is why no pool may be
            // running yet.
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                ::close(channel[0]);
                // The group goes first: once the user id is no longer 0 the process may not change
                // its group. The child leaves through _exit on each path, so it neither runs the
                // rest of the tests nor destroys m_dir, which would delete the parent's fixture.
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(2);
                measure(results);
                // Four 8-byte integers are 32 bytes, few enough for a pipe to take in one piece,
                // so the child can finish before the parent reads.
                const bool written = ::write(channel[1], results, sizeof results) == ssize_t(sizeof results);
                ::_exit(written ? 0 : 3);
            }
            ::close(channel[1]);
            // The parent has closed its own write end by now. If the child dies early, read then
            // meets the end of the pipe and returns 0; with that end still open it would wait
            // forever.
            const ssize_t got = ::read(channel[0], results, sizeof results);
            ::close(channel[0]);
            int status = 0;
            ::waitpid(child, &status, 0);
            QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the unprivileged child failed");
            QCOMPARE(got, ssize_t(sizeof results));
        } else {
            measure(results);
        }
        ::chmod(QFile::encodeName(root + QStringLiteral("/locked")).constData(), 0755);
        ::chmod(QFile::encodeName(lockedAlone).constData(), 0755);

        QCOMPARE(results[0], expected);
        // A root that cannot be listed has a size of 0, yet it is still reported exactly once,
        // like the root that was only partly readable.
        QCOMPARE(results[1], qint64(0));
        QCOMPARE(results[2], qint64(1));
        QCOMPARE(results[3], qint64(1));
    }

    void fileRootCountsAllocatedBlocks()
    {
        // 40960 bytes of data in a file that is logically 10 MB long.
        const QString file = path(QStringLiteral("sparse.bin"));
        TestSupport::writeFile(file, QByteArray(40960, 'z'));
        // Growing the file by truncate adds a hole that needs no blocks. A sizer using the logical
        // length would answer 10485760 instead of 40960. The date is set afterwards because
        // truncate changes it.
        QVERIFY(::truncate(QFile::encodeName(file).constData(), 10 * 1024 * 1024) == 0);
        setModification(file, 1700000000);
        // The expected 40960 is a literal, so it holds only where the data takes exactly 80 blocks
        // of 512 bytes. Elsewhere the test is skipped rather than failed.
        if (statusOf(file).st_blocks != 80)
            QSKIP("this file system does not allocate 80 blocks for the fixture");

        const QList<DirectoryStats> stats = DirectorySizer::stats({file}, false);
        QCOMPARE(stats.size(), 1);
        QCOMPARE(stats.at(0).bytes, qint64(40960));
        QCOMPARE(stats.at(0).newestModification, std::optional<QDateTime>(utc(1700000000)));
        QCOMPARE(DirectorySizer::size(file, false), qint64(40960));
    }

    // Links: a link given as a root is followed; a link inside a tree is neither followed nor counted,
    // whether the splitting meets it or a walk.
    void symbolicLinks_data()
    {
        QTest::addColumn<QString>("below");
        QTest::newRow("met while splitting") << "";
        // Five folders down is past the four levels of a chain that the splitting reaches, so the
        // links at the bottom are left to a walk.
        QTest::newRow("met by a walk") << "/a/b/c/d/e";
    }
    void symbolicLinks()
    {
        QFETCH(QString, below);
        // The length of `below` tells the rows apart: 0 gives links0 and 10 gives links10. Without
        // it the second row would find the links of the first, and QFile::link fails when the name
        // exists.
        const QString base = path(QStringLiteral("links%1").arg(below.size()));
        const QString target = base + QStringLiteral("/target");
        TestSupport::writeFile(target + below + QStringLiteral("/data.bin"), QByteArray(9000, 'd'));
        const QString outside = base + QStringLiteral("/outside");
        // The three data files differ in length, 9000, 7000 and 200000 bytes, so counting the
        // wrong one or one too many shows up in the total.
        TestSupport::writeFile(outside + QStringLiteral("/big.bin"), QByteArray(200000, 'o'));
        const QString tree = base + QStringLiteral("/tree");
        const QString inner = tree + below;
        TestSupport::writeFile(inner + QStringLiteral("/own.bin"), QByteArray(7000, 't'));
        QVERIFY(QFile::link(outside, inner + QStringLiteral("/to-outside")));
        QVERIFY(QFile::link(outside + QStringLiteral("/big.bin"), inner + QStringLiteral("/to-big")));
        const QString rootLink = base + QStringLiteral("/root-link");
        QVERIFY(QFile::link(target, rootLink));
        const QString fileLink = base + QStringLiteral("/file-link");
        QVERIFY(QFile::link(outside + QStringLiteral("/big.bin"), fileLink));

        // One call covers the three cases: a link to a folder as root, a tree holding links, and a
        // link to a file as root. Results come back in the order of the roots.
        const QList<qint64> sizes = DirectorySizer::sizes({rootLink, tree, fileLink}, false);
        QCOMPARE(sizes.at(0), allocated(target + below + QStringLiteral("/data.bin")));
        QCOMPARE(sizes.at(1), allocated(inner + QStringLiteral("/own.bin")));
        QCOMPARE(sizes.at(2), allocated(outside + QStringLiteral("/big.bin")));
    }

    // Hard links count in full wherever they are found, or not at all when only exclusive space counts;
    // either way their time counts.
    void hardLinks_data()
    {
        QTest::addColumn<bool>("exclusiveOnly");
        QTest::addColumn<QString>("below");
        QTest::addColumn<int>("copiesCounted");
        QTest::newRow("every link, splitting") << false << "" << 2;
        QTest::newRow("exclusive only, splitting") << true << "" << 0;
        QTest::newRow("every link, walk") << false << "/a/b/c/d/e" << 2;
        QTest::newRow("exclusive only, walk") << true << "/a/b/c/d/e" << 0;
    }
    void hardLinks()
    {
        QFETCH(bool, exclusiveOnly);
        QFETCH(QString, below);
        QFETCH(int, copiesCounted);
        const QString tree = path(QStringLiteral("hard-%1-%2").arg(exclusiveOnly).arg(below.size()));
        const QString original = tree + below + QStringLiteral("/a/original.bin");
        TestSupport::writeFile(original, QByteArray(12000, 'h'));
        // link() does not create folders, so the second name needs its parent first.
        QDir().mkpath(tree + below + QStringLiteral("/b"));
        QVERIFY(::link(QFile::encodeName(original).constData(),
                       QFile::encodeName(tree + below + QStringLiteral("/b/second.bin")).constData()) == 0);
        // Both names share one inode, so setting the time through one sets it for the other as
        // well.
        setModification(original, 1600000000);

        const QList<DirectoryStats> stats = DirectorySizer::stats({tree}, exclusiveOnly);
        // With 2 the file counts once per name, although the disk holds it once; with 0 the
        // expected size is 0 while the date below must still be found.
        QCOMPARE(stats.at(0).bytes, copiesCounted * allocated(original));
        QCOMPARE(stats.at(0).newestModification, std::optional<QDateTime>(utc(1600000000)));
    }

    void emptyAndMissingRoots_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("create");
        QTest::newRow("empty folder") << "empty" << true;
        QTest::newRow("missing") << "does-not-exist" << false;
        QTest::newRow("empty path") << "" << false;
    }
    void emptyAndMissingRoots()
    {
        QFETCH(QString, relative);
        QFETCH(bool, create);
        // An empty path must reach the sizer as it is. path() would turn it into the fixture
        // folder with a slash, which exists and holds the files of other tests.
        const QString root = relative.isEmpty() ? QString() : path(relative);
        if (create)
            QVERIFY(QDir().mkpath(root));
        QList<qsizetype> reported;
        const QList<DirectoryStats> stats =
            DirectorySizer::stats({root}, false, [&](qsizetype index, const DirectoryStats& value) {
                // QCOMPARE returns only from the lambda, so the index is recorded first and the
                // check after the call still sees the report.
                reported.append(index);
                QCOMPARE(value, DirectoryStats{});
            });
        QCOMPARE(stats, QList<DirectoryStats>{DirectoryStats{}});
        QCOMPARE(reported, QList<qsizetype>{0});
    }

    // Only times after the epoch give a date.
    void filesAtTheEpochGiveNoDate()
    {
        const QString tree = path(QStringLiteral("epoch"));
        TestSupport::writeFile(tree + QStringLiteral("/old.bin"), QByteArray(10, 'e'));
        // Exactly 0 seconds is the boundary: the file still adds its bytes but leaves the date
        // unset.
        setModification(tree + QStringLiteral("/old.bin"), 0);
        const QList<DirectoryStats> stats = DirectorySizer::stats({tree}, false);
        QCOMPARE(stats.at(0).bytes, allocated(tree + QStringLiteral("/old.bin")));
        QVERIFY(!stats.at(0).newestModification.has_value());
    }

    // Every root is reported once, with its returned stats, on the calling thread (where the caller's
    // own descriptors are); roots that need no walk come first, in root order.
    void perRootCallback()
    {
        const QString deepA = path(QStringLiteral("callback/deep-a"));
        const QString flat = path(QStringLiteral("callback/flat"));
        const QString file = path(QStringLiteral("callback/single.bin"));
        const QString missing = path(QStringLiteral("callback/missing"));
        const QString deepB = path(QStringLiteral("callback/deep-b"));
        // Six levels: more than the expansion passes can resolve.
        makeTree(deepA, 6, 2);
        makeTree(deepB, 6, 2);
        // A thousand files but no subfolders: one listing settles this root, so it needs no walk
        // despite its size.
        for (int index = 0; index < 1000; ++index)
            TestSupport::writeFile(flat + QStringLiteral("/f%1").arg(index), QByteArray(10, 'f'));
        TestSupport::writeFile(file, QByteArray(3000, 's'));
        setModification(file, 1500000000);
        // The deep roots sit at both ends, 0 and 4, so reporting simply in root order would put 0
        // first and fail.
        const QStringList roots{deepA, flat, file, missing, deepB};

        const Qt::HANDLE caller = QThread::currentThreadId();
        // These containers have no lock, since the callback is expected on this thread only;
        // onCaller checks that expectation.
        QList<qsizetype> order;
        QList<bool> onCaller;
        QHash<qsizetype, DirectoryStats> reported;
        const QList<DirectoryStats> stats =
            DirectorySizer::stats(roots, false, [&](qsizetype index, const DirectoryStats& value) {
                order.append(index);
                onCaller.append(QThread::currentThreadId() == caller);
                reported.insert(index, value);
            });

        QCOMPARE(order.size(), 5);
        // Indexes 1, 2 and 3 are settled without a walk and come in this order. Roots 0 and 4 may
        // follow in either order, depending on which finishes first, so only the prefix is fixed.
        QCOMPARE(order.mid(0, 3), (QList<qsizetype>{1, 2, 3}));
        QCOMPARE(onCaller, (QList<bool>{true, true, true, true, true}));
        // Five reports with five different indexes mean that no root was reported twice and none
        // was left out.
        QCOMPARE(QSet<qsizetype>(order.begin(), order.end()).size(), 5);
        for (qsizetype index = 0; index < roots.size(); ++index)
            QCOMPARE(reported.value(index), stats.at(index));

        QCOMPARE(stats.at(0).bytes, oracleBytes(deepA));
        QCOMPARE(stats.at(1).bytes, oracleBytes(flat));
        QCOMPARE(stats.at(2).bytes, allocated(file));
        QCOMPARE(stats.at(2).newestModification, std::optional<QDateTime>(utc(1500000000)));
        QCOMPARE(stats.at(3), DirectoryStats{});
        QCOMPARE(stats.at(4).bytes, oracleBytes(deepB));
        // Guards against an agreement on nothing: an unbuilt fixture would give 0 from the oracle
        // and from the sizer alike.
        QVERIFY(stats.at(0).bytes > 0);

        // The same totals without a callback.
        QCOMPARE(DirectorySizer::stats(roots, false), stats);
    }

    void newestModificationAcrossTree()
    {
        const QString tree = path(QStringLiteral("newest"));
        // A single chain with 7 files, the last one six folders down, where newestFile points. The
        // newest date therefore has to come up from the deepest folder.
        makeTree(tree, 6, 1);
        QDirIterator it(tree, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            setModification(it.next(), 1000000000);
        const QString newestFile = tree + QStringLiteral("/d0/d0/d0/d0/d0/d0/file.txt");
        setModification(newestFile, 1800000000);
        // A link dated later is not a regular file and does not count.
        QVERIFY(QFile::link(newestFile, tree + QStringLiteral("/link")));
        // This dates the link alone. Had it been followed, newestFile would become 1900000000 and
        // the expected date would be wrong.
        setModification(tree + QStringLiteral("/link"), 1900000000);
        const QList<DirectoryStats> stats = DirectorySizer::stats({tree}, false);
        QCOMPARE(stats.at(0).newestModification, std::optional<QDateTime>(utc(1800000000)));
        QCOMPARE(stats.at(0).bytes, oracleBytes(tree));
    }

    // Every regular file below a root counts, however deep: here far beyond the longest path the system
    // takes (the tree is built and measured through descriptors), with names that are not UTF-8, with
    // few descriptors to spare (a walk holding one per level would run out), and with exclusive-only
    // measurement still leaving out a hard-linked file while it sets the date.
    void deepTreesCountEveryFile_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<bool>("fileAtEachLevel");
        QTest::addColumn<QByteArray>("folderName");
        QTest::addColumn<bool>("hardLinked");
        QTest::newRow("3,000 levels, one file at the bottom") << 3000 << false << QByteArray("d") << false;
        QTest::newRow("3,000 levels, a file on every level") << 3000 << true << QByteArray("d") << false;
        QTest::newRow("40 levels of names that are not UTF-8")
            << 40 << true << QByteArray("\xff\xfe-\xc3\x28") << false;
        QTest::newRow("3,000 levels, hard-linked file, exclusive only")
            << 3000 << false << QByteArray("d") << true;
    }
    void deepTreesCountEveryFile()
    {
        QFETCH(int, levels);
        QFETCH(bool, fileAtEachLevel);
        QFETCH(QByteArray, folderName);
        QFETCH(bool, hardLinked);
        const QString root = path(QStringLiteral("deep-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
        QVERIFY(QDir().mkpath(root));
        // Kept as raw bytes and passed straight to the system calls, because a name that is not
        // UTF-8 may not survive a conversion to QString and back.
        const QByteArray fileName = folderName + ".bin";
        constexpr qint64 bottomTime = 1700000000;
        qint64 expected = 0;
        int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        // `fd` is the folder of the current level, 0 being the root, and each step works relative
        // to it, so no long path is ever passed. With 3000 levels the loop body runs 3001 times;
        // the last pass writes the bottom file and leaves before making another folder.
        for (int level = 0; level <= levels; ++level) {
            if (fileAtEachLevel || level == levels) {
                const int file = ::openat(fd, fileName.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                QVERIFY(file >= 0);
                const QByteArray data(level == levels ? 20000 : 100, 'x');
                QCOMPARE(::write(file, data.constData(), size_t(data.size())), ssize_t(data.size()));
                // The second entry is the modification time. Only the bottom file gets bottomTime
                // and the others are 10 seconds older, so the right date proves that the
                // measurement got all the way down.
                const timespec times[2] = {{time_t(bottomTime - 10), 0},
                                           {time_t(level == levels ? bottomTime : bottomTime - 10), 0}};
                QVERIFY(::futimens(file, times) == 0);
                struct stat status;
                QVERIFY(::fstat(file, &status) == 0);
                ::close(file);
                // The row with a hard link measures exclusive space only and has no other file, so
                // `expected` stays 0 there. In the other rows each file written adds its blocks.
                if (level == levels && hardLinked)
                    QVERIFY(::linkat(fd, fileName.constData(), fd, "second-link", 0) == 0);
                else
                    expected += qint64(status.st_blocks) * 512;
            }
            if (level == levels)
                break;
            QVERIFY(::mkdirat(fd, folderName.constData(), 0755) == 0);
            // The child is opened before the parent is closed, as openat needs the parent. At most
            // two folders are open at a time, however deep the tree gets.
            const int next = ::openat(fd, folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = next;
            QVERIFY(fd >= 0);
        }
        ::close(fd);

        // Lowered only around the measurement, and restored before a process is started. The tree
        // has up to 3000 levels, far more than 256 descriptors could cover at one per level.
        DescriptorLimit descriptors(256);
        QVERIFY(descriptors.lowered());
        const QList<DirectoryStats> stats = DirectorySizer::stats({root}, hardLinked);
        descriptors.restore();
        // Qt's own recursive removal would not cope with paths this long.
        QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), root});

        // Compared only after the tree is gone, because a failing QCOMPARE leaves the method at
        // once.
        QCOMPARE(stats.at(0).bytes, expected);
        QCOMPARE(stats.at(0).newestModification, std::optional<QDateTime>(utc(bottomTime)));
    }

    // A cancelled job's walks stop at their first entry, on every thread; what the splitting counted
    // stays. Each chain below has files on six levels, of which the splitting reaches four.
    void cancellationGivesPartialTotals_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("running") << false;
        QTest::newRow("cancelled") << true;
    }
    void cancellationGivesPartialTotals()
    {
        QFETCH(bool, cancelled);
        QStringList roots;
        QList<qint64> splitPart;
        QList<qint64> whole;
        for (int chain = 0; chain < 3; ++chain) {
            const QString root = path(QStringLiteral("cancel-%1/chain-%2").arg(cancelled).arg(chain));
            makeTree(root, 5, 1);
            roots.append(root);
            qint64 firstFour = 0;
            QString level = root;
            // Adds the files at depths 0 to 3. With blocks of 4096 bytes that is 4 * 4096 = 16384
            // for the splitting, against 6 * 4096 = 24576 for the whole chain.
            for (int depth = 0; depth < 4; ++depth) {
                firstFour += allocated(level + QStringLiteral("/file.txt"));
                level += QStringLiteral("/d0");
            }
            splitPart.append(firstFour);
            whole.append(oracleBytes(root));
        }

        const Cancellation::Flag flag = Cancellation::makeFlag();
        // Set before the call starts, so the result does not depend on timing: each walk finds the
        // flag already raised.
        flag->store(cancelled);
        QList<qint64> sizes;
        {
            // Makes the flag current for this thread until the block ends. `sizes` is declared
            // outside so that it outlives the scope, and the last check confirms that no flag
            // stays behind.
            Cancellation::Scope scope(flag);
            sizes = DirectorySizer::sizes(roots, false);
        }
        QCOMPARE(sizes, cancelled ? splitPart : whole);
        QVERIFY(!Cancellation::current());
    }

    // A subfolder swapped back and forth, while the tree is sized, for a link to a large folder outside
    // that has the same subfolders: no folder is opened through the link, whether the splitting or a
    // walk meets it, so a size never exceeds the tree's own bytes. The folders below it are more than
    // the splitting's target on most machines, so both meet it.
    void folderSwappedForLinkIsNotFollowed()
    {
        const QString base = path(QStringLiteral("swap"));
        const QString tree = base + QStringLiteral("/tree");
        const QString outside = base + QStringLiteral("/outside");
        TestSupport::writeFile(tree + QStringLiteral("/top.bin"), QByteArray(3000, 't'));
        for (int outer = 0; outer < 8; ++outer) {
            for (int inner = 0; inner < 8; ++inner) {
                const QString leaf = QStringLiteral("/d%1/e%2").arg(outer).arg(inner);
                TestSupport::writeFile(tree + QStringLiteral("/sub") + leaf + QStringLiteral("/own.bin"),
                                       QByteArray(100, 'o'));
                // Each of the 64 outside files holds 1 MiB against 100 bytes in the tree, and the
                // subfolder names match, so a path through the link would resolve. Following it
                // even once would push the total past `own`.
                TestSupport::writeFile(outside + leaf + QStringLiteral("/big.bin"),
                                       QByteArray(1024 * 1024, 'b'));
            }
        }
        const qint64 own = oracleBytes(tree);
        QVERIFY(oracleBytes(outside) > own);
        QCOMPARE(DirectorySizer::size(tree, false), own);

        const QByteArray sub = QFile::encodeName(tree + QStringLiteral("/sub"));
        const QByteArray parked = QFile::encodeName(base + QStringLiteral("/parked"));
        const QByteArray target = QFile::encodeName(outside);
        std::atomic<bool> stop{false};
        std::atomic<int> swaps{0};
        // Each round moves the real folder away, puts the link in its place, then undoes both. The
        // link must go before the folder returns, since a folder cannot be renamed onto a link.
        // `stop` is read only between rounds, so a normal end leaves the tree complete.
        std::thread swapper([&] {
            while (!stop.load()) {
                if (::rename(sub.constData(), parked.constData()) != 0)
                    break;
                const bool linked = ::symlink(target.constData(), sub.constData()) == 0;
                ::usleep(100);
                if (linked)
                    ::unlink(sub.constData());
                if (::rename(parked.constData(), sub.constData()) != 0)
                    break;
                swaps.fetch_add(1);
                ::usleep(100);
            }
        });
        qint64 largest = 0;
        // A round may catch the tree while sub is a link or missing and measure less than `own`.
        // Only the upper bound is certain, so the largest result is kept.
        for (int round = 0; round < 60; ++round)
            largest = std::max(largest, DirectorySizer::size(tree, false));
        stop.store(true);
        // Joined before any check: a failing check returns, and destroying a std::thread that is
        // still joinable ends the program.
        swapper.join();

        // Without one full swap the test would have measured an undisturbed tree and proved
        // nothing.
        QVERIFY(swaps.load() > 0);
        QVERIFY2(largest <= own,
                 qPrintable(QStringLiteral("measured %1 bytes, the tree holds %2").arg(largest).arg(own)));
        QCOMPARE(DirectorySizer::size(tree, false), own);
    }

    // Many callers size at once, as the scanner's rule jobs do, from plain threads or from the transforms
    // of a parallel map (whose walks then run one at a time): every total is right and every root is
    // reported on its caller's thread.
    void concurrentCallers_data()
    {
        QTest::addColumn<bool>("fromParallelMap");
        QTest::newRow("plain threads") << false;
        QTest::newRow("parallel map transforms") << true;
    }
    void concurrentCallers()
    {
        QFETCH(bool, fromParallelMap);
        QStringList roots;
        QList<qint64> expected;
        for (int index = 0; index < 12; ++index) {
            const QString root = path(QStringLiteral("callers-%1/root-%2").arg(fromParallelMap).arg(index));
            // Depth runs through 3, 4, 5 and breadth through 2, 3, so the callers finish at
            // different times. Index 0 gives 15 files, index 5 gives 364.
            makeTree(root, 3 + index % 3, 2 + index % 2);
            roots.append(root);
            expected.append(oracleBytes(root));
        }

        struct Outcome
        {
            qint64 bytes = -1;
            bool reportedOnCaller = false;
        };
        const auto measure = [](const QString& root) {
            Outcome outcome;
            const Qt::HANDLE caller = QThread::currentThreadId();
            const QList<DirectoryStats> stats =
                DirectorySizer::stats({root, root}, false, [&](qsizetype, const DirectoryStats&) {
                    outcome.reportedOnCaller = QThread::currentThreadId() == caller;
                });
            // The same root is given twice and both answers must agree. If they differ, -2 is
            // stored, which no expected size can equal. Checks are left to the main thread, after
            // the callers are done.
            outcome.bytes = stats.at(0).bytes == stats.at(1).bytes ? stats.at(0).bytes : -2;
            return outcome;
        };
        // Sized in advance, so that each thread assigns to an element of its own and the list
        // never grows while they run.
        QList<Outcome> outcomes(roots.size());
        if (fromParallelMap) {
            outcomes = ParallelMap::run(roots, {}, measure);
        } else {
            std::vector<std::thread> callers;
            // `index` is captured by value because the loop changes it while the threads run; the
            // rest is shared by reference and stays alive until the joins below.
            for (qsizetype index = 0; index < roots.size(); ++index)
                callers.emplace_back([&, index] { outcomes[index] = measure(roots.at(index)); });
            for (std::thread& caller : callers)
                caller.join();
        }
        for (qsizetype index = 0; index < roots.size(); ++index) {
            QCOMPARE(outcomes.at(index).bytes, expected.at(index));
            QVERIFY(outcomes.at(index).reportedOnCaller);
        }
    }

    void cancellationScopesNest()
    {
        QVERIFY(!Cancellation::isCancelled());
        const Cancellation::Flag outer = Cancellation::makeFlag();
        const Cancellation::Flag inner = Cancellation::makeFlag();
        // Only the inner flag is raised, so isCancelled() has to change on entering the inner
        // scope and change back on leaving it.
        inner->store(true);
        {
            Cancellation::Scope outerScope(outer);
            QCOMPARE(Cancellation::current(), outer);
            {
                Cancellation::Scope innerScope(inner);
                QVERIFY(Cancellation::isCancelled());
            }
            // Leaving the inner scope must bring back the outer flag, not clear the current one;
            // otherwise a nested job would cut off the cancellation of the job around it.
            QCOMPARE(Cancellation::current(), outer);
            QVERIFY(!Cancellation::isCancelled());
        }
        QVERIFY(!Cancellation::current());
    }
};

// Supplies main() with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestDirectorySizer)
#include "tst_directorysizer.moc"

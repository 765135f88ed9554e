/*
 * Runs Cleaner against real files, links and mounts and checks three things each time: what the
 * result reports, what is gone, and what must still be there. Most tests build a TemporaryHome,
 * which points HOME at a fresh folder, fill it, call clean(), moveToTrash() or removeItem(), and
 * then look at the disk. Cases that need a full disk, a foreign file system or missing permissions
 * are set up with tmpfs or bind mounts and a child process running as "nobody", and are skipped
 * where mounting is refused. Calls that might hang run on a thread with a time limit.
 */
#include "BlockingReads.h"
#include "DescriptorLimit.h"
#include "Mounts.h"
#include "TestSupport.h"
#include "Unprivileged.h"
#include "clean/Cleaner.h"
#include "scan/CacheScanner.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

// Lets the enum be stored in a table column and taken out again by QFETCH.
Q_DECLARE_METATYPE(CleanMethod)

namespace {

bool exists(const QString& path)
{
    // QFileInfo::exists() follows links and is false for a dangling one, so the link test is
    // needed to see the link itself.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

ScanEntry entry(const QString& path, qint64 size)
{
    // Entries made by hand leave the third field empty; swappedParentIsRefused takes its entries
    // from the scanner instead.
    return ScanEntry{path, size, std::nullopt};
}

// Adds both removal methods as the rows of a table.
void addMethodRows()
{
    // The column name has to match the variable name in each QFETCH(CleanMethod, method).
    QTest::addColumn<CleanMethod>("method");
    QTest::newRow("delete") << CleanMethod::delete_;
    QTest::newRow("trash") << CleanMethod::trash;
}

// The names of the items in the home Trash.
QStringList trashed(const TestSupport::TemporaryHome& home)
{
    // A Trash folder that was never created lists as empty, so callers need not make one first.
    // QDir::System is what brings dangling links into the list.
    return QDir(home.filePath(QStringLiteral(".local/share/Trash/files")))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Every item below `root` that is not a folder, relative to it and sorted (links are not followed).
QStringList allFiles(const QString& root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // isDir() follows links, so a link to a folder has to be recognised first or it would be
        // left out as a folder. The cut removes the root and its slash: root "/h" and path
        // "/h/a/b" give "a/b".
        if (info.isSymLink() || !info.isDir())
            found << path.mid(root.size() + 1);
    }
    // The iterator promises no order, and callers compare with a fixed list.
    found.sort();
    return found;
}

// Hands `root` and everything below it to the user "nobody".
bool giveTreeToNobody(const QString& root)
{
    // The iterator below yields what lies inside the root but not the root, which therefore goes
    // first.
    if (!Unprivileged::giveToNobody(root))
        return false;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (!Unprivileged::giveToNobody(it.next()))
            return false;
    }
    return true;
}

// Runs `work` on a thread of its own; false when it is still running after `timeoutMs` (it is then
// left behind, and the test fails).
bool endsWithin(const std::function<void()>& work, int timeoutMs)
{
    QThread* thread = QThread::create(work);
    thread->start();
    // A QThread must not be destroyed while it runs, so on a timeout the object is deliberately
    // not deleted.
    if (!thread->wait(QDeadlineTimer(timeoutMs)))
        return false;
    delete thread;
    return true;
}

// Fills the file system holding `folder`: with files until no inode is left, or with data until no
// block is left.
void fill(const QString& folder, bool inodes)
{
    // A failed check in this helper returns from the helper, not from the test that called it.
    QVERIFY(QDir().mkpath(folder));
    const QByteArray base = QFile::encodeName(folder);
    if (inodes) {
        // The loop has no bound of its own: it ends at the first file that can't be created.
        // O_EXCL makes sure that each success is a new file and so uses up another inode.
        for (int index = 0;; ++index) {
            const int fd = ::open(base + "/f" + QByteArray::number(index),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0) {
                // Any other reason than a full file system would mean that the fixture isn't what
                // the test needs.
                QCOMPARE(errno, ENOSPC);
                return;
            }
            ::close(fd);
        }
    }
    const int fd = ::open(base + "/data", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    const QByteArray block(4096, 'x');
    // A short write still counts as progress; the loop ends when not a single byte more fits.
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // Kept before close(), which may overwrite errno.
    const int code = errno;
    ::close(fd);
    QCOMPARE(code, ENOSPC);
}

using TestSupport::Mounts;

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the rows for
// the slot with the same name without the ending. Rows run one after another, each with fixtures
// of its own, so no test depends on what another left behind.
class TestCleaner : public QObject
{
    Q_OBJECT

private slots:
    void emptyList()
    {
        // With nothing to do the result equals a default-made one, for a real run as well as for a
        // dry one.
        QCOMPARE(Cleaner::clean({}, CleanMethod::delete_), CleanResult{});
        QCOMPARE(Cleaner::clean({}, CleanMethod::trash, true), CleanResult{});
    }

    void dryRunTouchesNothing_data() { addMethodRows(); }
    void dryRunTouchesNothing()
    {
        QFETCH(CleanMethod, method);
        TestSupport::TemporaryHome home;
        const QStringList paths{home.filePath("a.txt"), home.filePath("folder"), home.filePath("missing")};
        TestSupport::writeFile(paths.at(0), "a");
        TestSupport::writeFile(paths.at(1) + "/inner.txt", "b");
        const CleanResult result = Cleaner::clean(
            {entry(paths.at(0), 10), entry(paths.at(1), 20), entry(paths.at(2), 30)}, method, true);
        // The missing path is reported as removed too, and the total is the sum of the given
        // sizes: 10 + 20 + 30 = 60. So a dry run tells what was asked for, not what a real run
        // would manage.
        QCOMPARE(result.removed, paths);
        QCOMPARE(result.freedBytes, qint64(60));
        QVERIFY(result.failures.isEmpty());
        QVERIFY(exists(paths.at(0)));
        QVERIFY(exists(paths.at(1) + "/inner.txt"));
        QVERIFY(trashed(home).isEmpty());
    }

    // A missing entry is one failure with the system's reason; the others are still removed.
    void missingEntryIsOneFailure_data() { addMethodRows(); }
    void missingEntryIsOneFailure()
    {
        QFETCH(CleanMethod, method);
        TestSupport::TemporaryHome home;
        const QString before = home.filePath("before.txt");
        // The parent folder is missing as well, and the expected message is still the bare system
        // reason without a path in front.
        const QString missing = home.filePath("gone/nothing.txt");
        const QString after = home.filePath("after");
        TestSupport::writeFile(before, "x");
        TestSupport::writeFile(after + "/deep/file.txt", "y");
        const CleanResult result =
            Cleaner::clean({entry(before, 1), entry(missing, 100), entry(after, 2)}, method);
        QCOMPARE(result.removed, (QList<QString>{before, after}));
        // 1 + 2 = 3: the 100 of the failed entry isn't counted. The missing entry stands in the
        // middle of the list to show that the work goes on after a failure.
        QCOMPARE(result.freedBytes, qint64(3));
        QCOMPARE(result.failures.size(), 1);
        QCOMPARE(result.failures.at(0).url, missing);
        QCOMPARE(result.failures.at(0).message, qt_error_string(ENOENT));
        QVERIFY(!exists(before));
        QVERIFY(!exists(after));
    }

    void sameEntryTwice_data() { addMethodRows(); }
    void sameEntryTwice()
    {
        QFETCH(CleanMethod, method);
        TestSupport::TemporaryHome home;
        const QString folder = home.filePath("twice");
        TestSupport::writeFile(folder + "/f.bin", "data");
        const CleanResult result = Cleaner::clean({entry(folder, 40), entry(folder, 40)}, method);
        // The first turn removes the folder and the second finds nothing, so the same path appears
        // once as removed and once as failed, and its 40 bytes count once, not as 80.
        QCOMPARE(result.removed, QList<QString>{folder});
        QCOMPARE(result.freedBytes, qint64(40));
        QCOMPARE(result.failures.size(), 1);
        QCOMPARE(result.failures.at(0).url, folder);
        QVERIFY(!result.failures.at(0).message.isEmpty());
    }

    // Removing a folder removes a file entry inside it too: that entry has vanished by its turn.
    void entryVanishedMidClean()
    {
        TestSupport::TemporaryHome home;
        const QString folder = home.filePath("cache");
        const QString inside = folder + "/item.bin";
        const QString other = home.filePath("other.bin");
        TestSupport::writeFile(inside, "1");
        TestSupport::writeFile(other, "2");
        const CleanResult result =
            Cleaner::clean({entry(folder, 5), entry(inside, 7), entry(other, 11)}, CleanMethod::delete_);
        QCOMPARE(result.removed, (QList<QString>{folder, other}));
        // 5 + 11 = 16: the 7 of the inner file is left out, although the file did go, because its
        // own turn failed.
        QCOMPARE(result.freedBytes, qint64(16));
        QCOMPARE(result.failures, (QList<CleanResult::Failure>{{inside, qt_error_string(ENOENT)}}));
    }

    // A fresh home has no ~/.local/share: the folder must still land in the home Trash, not in a
    // "files" folder below the working folder.
    void trashOfFolder()
    {
        TestSupport::TemporaryHome home;
        // Makes sure that the fixture really starts without the folder, since the test means
        // nothing otherwise.
        QVERIFY(!QFileInfo::exists(home.filePath(".local/share")));
        const QString work = home.filePath("work");
        QDir().mkpath(work);
        const QString previous = QDir::currentPath();
        // The working folder is moved into the fixture so that a stray "files" folder would show
        // up there.
        QVERIFY(QDir::setCurrent(work));

        const QString folder = home.filePath("project/node_modules");
        TestSupport::writeFile(folder + "/pkg/index.js", "module.exports = 1;\n");
        const CleanResult result = Cleaner::clean({entry(folder, 123456)}, CleanMethod::trash);
        // Put back before the checks: a failing check returns at once and would leave the process
        // standing in a folder that is about to be removed.
        QDir::setCurrent(previous);

        QCOMPARE(result.removed, QList<QString>{folder});
        QCOMPARE(result.freedBytes, qint64(123456));
        QVERIFY(result.failures.isEmpty());
        QVERIFY(!exists(folder));
        QVERIFY(!exists(work + "/files"));
        QCOMPARE(trashed(home), QStringList{"node_modules"});
        // The Trash keeps the item below files and its record below info, both under the item's
        // own name.
        QVERIFY(QFileInfo::exists(home.filePath(".local/share/Trash/files/node_modules/pkg/index.js")));
        QVERIFY(QFileInfo::exists(home.filePath(".local/share/Trash/info/node_modules.trashinfo")));
    }

    // When no home Trash can be made, the move fails and the item stays where it was.
    void trashUnavailable()
    {
        TestSupport::TemporaryHome home;
        // A plain file where a folder is needed: nothing can be created below .local, and so no
        // Trash either.
        TestSupport::writeFile(home.filePath(".local"), "not a folder");
        const QString work = home.filePath("work");
        QDir().mkpath(work);
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work));
        const QString folder = home.filePath("cache");
        TestSupport::writeFile(folder + "/data.bin", "data");
        const CleanResult result = Cleaner::clean({entry(folder, 4)}, CleanMethod::trash);
        QDir::setCurrent(previous);

        QVERIFY(result.removed.isEmpty());
        QCOMPARE(result.freedBytes, qint64(0));
        QCOMPARE(result.failures.size(), 1);
        QVERIFY(!result.failures.at(0).message.isEmpty());
        QVERIFY(QFileInfo::exists(folder + "/data.bin"));
        // Nothing is left behind: not in the working folder, not anywhere else in the home.
        QVERIFY(QDir(work).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        // allFiles() leaves out folders, so the empty work folder doesn't appear; the blocking
        // file and the untouched item are all that is listed.
        QCOMPARE(allFiles(home.path()), (QStringList{".local", "cache/data.bin"}));
    }

    // A Trash that cannot take the item: the move ends at once with the reason, naming the part of the
    // Trash at fault; the item stays where it was and nothing is left in the Trash or the working folder.
    void trashFailureLeavesNothingBehind_data()
    {
        // "broken" picks the fixture built in the test below, "faultyPart" is the path below the
        // Trash that the message must name, and "code" is the errno whose text must follow it.
        QTest::addColumn<QString>("broken");
        QTest::addColumn<QString>("faultyPart");
        QTest::addColumn<int>("code");
        QTest::newRow("info is a plain file") << "info is a file"
                                              << "info" << ENOTDIR;
        QTest::newRow("info without write permission") << "info read-only"
                                                       << "info" << EACCES;
        QTest::newRow("no inodes left") << "no inodes"
                                        << "info" << ENOSPC;
        // With no inode left the info file can't be created, so the folder is named; with no block
        // left it can be created but not written, so here the file itself is named.
        QTest::newRow("disk full") << "disk full"
                                   << "info/item.bin.trashinfo" << ENOSPC;
    }
    void trashFailureLeavesNothingBehind()
    {
        QFETCH(QString, broken);
        QFETCH(QString, faultyPart);
        QFETCH(int, code);
        TestSupport::TemporaryHome home;
        // Declared after the home so that it is destroyed first: the volume has to be unmounted
        // before the home's folder is removed.
        Mounts mounts;
        QString homePath = home.path();
        if (broken == "no inodes" || broken == "disk full") {
            // A small file system of its own holds the home, the Trash and the item.
            const QString volume = home.filePath("volume");
            QVERIFY(QDir().mkpath(volume));
            // Small limits keep fill() short. Empty files take up inodes but no data, so in the
            // first case the 32 inodes run out long before the 1 MiB; in the second, 64 KiB hold
            // only sixteen blocks of 4096 bytes.
            const QString options = broken == "no inodes" ? "size=1m,nr_inodes=32" : "size=64k";
            if (const std::optional<QString> refused =
                    mounts.mount({"-t", "tmpfs", "-o", options, "tmpfs", volume}))
                QSKIP(qPrintable("mounting is not permitted here: " + *refused));
            homePath = volume + "/home";
            // The Trash is expected below this new home, on the small volume. TemporaryHome puts
            // the earlier HOME back at the end, whatever is set here.
            qputenv("HOME", QFile::encodeName(homePath));
        }
        const QString trash = homePath + "/.local/share/Trash";
        const QString item = homePath + "/cache/item.bin";
        const QString work = homePath + "/work";
        // The Trash folders, the item and the working folder have to exist before the volume is
        // filled, because nothing can be created on it afterwards.
        QVERIFY(QDir().mkpath(trash + "/files"));
        QVERIFY(QDir().mkpath(work));
        TestSupport::writeFile(item, "item");
        if (broken == "info is a file")
            TestSupport::writeFile(trash + "/info", "not a folder");
        else
            QVERIFY(QDir().mkpath(trash + "/info"));

        // Permission bits don't stop root, so under root the attempt has to run as another user
        // for the read-only folder to have an effect.
        const bool asNobody = broken == "info read-only" && ::geteuid() == 0;
        if (broken == "info read-only") {
            // "nobody" needs to own the whole home, whose top folder is closed to other users;
            // otherwise the attempt would fail on the way to the item and not at the info folder.
            if (asNobody)
                QVERIFY(giveTreeToNobody(home.path()));
            // 0500 allows listing and entering the folder but not creating anything in it.
            QVERIFY(::chmod(QFile::encodeName(trash + "/info").constData(), 0500) == 0);
        }
        // Filling comes last, after everything else on the volume has been made.
        if (broken == "no inodes")
            fill(homePath + "/fill", true);
        if (broken == "disk full")
            fill(homePath + "/fill", false);

        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work));
        // The outcome is packed into bytes because that is all a child process can hand back
        // through Unprivileged::run. The prefix keeps success and failure apart even when the
        // message is empty.
        const auto attempt = [&item] {
            QString message;
            const bool moved = Cleaner::moveToTrash(item, &message);
            return QByteArray(moved ? "moved:" : "stayed:") + message.toUtf8();
        };
        std::optional<QByteArray> outcome;
        // A child that takes too long gives no value, which the check below reports; a thread that
        // takes too long gives a text that can't equal the expected one.
        if (asNobody)
            outcome = Unprivileged::run(attempt, 10000);
        else if (!endsWithin([&] { outcome = attempt(); }, 10000))
            outcome = QByteArray("still running");
        QDir::setCurrent(previous);
        // The folder is made writable again so that the fixture can be removed.
        if (broken == "info read-only")
            ::chmod(QFile::encodeName(trash + "/info").constData(), 0700);

        QVERIFY2(outcome, "the attempt as nobody did not end");
        // For the first row this is "stayed:", the Trash path, "/info: " and the system's text for
        // ENOTDIR. The whole text is compared, so the path and the reason both have to be right.
        const QString expected = "stayed:" + trash + "/" + faultyPart + ": " + qt_error_string(code);
        QCOMPARE(QString::fromUtf8(*outcome), expected);
        QFile stayed(item);
        QVERIFY(stayed.open(QIODevice::ReadOnly));
        QCOMPARE(stayed.readAll(), QByteArray("item"));
        QVERIFY(QDir(trash + "/files")
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        // In the row where info is a plain file there is no folder to look into.
        if (QFileInfo(trash + "/info").isDir())
            QVERIFY(QDir(trash + "/info")
                        .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        QVERIFY(QDir(work).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }

    // What the Trash records about an item lets it be put back: the complete path, percent-encoded
    // (a line break cannot split the info file), and the deletion time. A dangling link is moved as a
    // link; an item on another file system goes to the Trash at the top of that file system, with its
    // path relative to that top.
    void trashRecordsWhereTheItemWas_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("line break, space, percent sign and accent in the name")
            << "file" << QString::fromUtf8("a\nb c%d \u00e9.log");
        QTest::newRow("dangling link") << "dangling link"
                                       << "dangling";
        QTest::newRow("item on another file system") << "other file system"
                                                     << "cache.bin";
    }
    void trashRecordsWhereTheItemWas()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        TestSupport::TemporaryHome home;
        Mounts mounts;
        QString folder = home.filePath("cache");
        QString trash = home.filePath(".local/share/Trash");
        // What the record must hold in front of the name: the full folder path for the home Trash,
        // replaced below by a relative one for the other file system.
        QString recordedPrefix = folder + "/";
        if (kind == "other file system") {
            const QString volume = home.filePath("volume");
            QVERIFY(QDir().mkpath(volume));
            if (const std::optional<QString> refused =
                    mounts.mount({"-t", "tmpfs", "-o", "size=1m", "tmpfs", volume}))
                QSKIP(qPrintable("mounting is not permitted here: " + *refused));
            folder = volume + "/cache";
            // The Trash at the top of a volume carries the user id in its name, so for user 1000
            // it is ".Trash-1000".
            trash = volume + "/.Trash-" + QString::number(::geteuid());
            recordedPrefix = "cache/";
        }
        const QString item = folder + "/" + name;
        if (kind == "dangling link") {
            QVERIFY(QDir().mkpath(folder));
            // The target is never created, so code that follows the link would find nothing to
            // move.
            QVERIFY(QFile::link(home.filePath("nowhere"), item));
        } else {
            TestSupport::writeFile(item, "item");
        }

        QString message;
        bool moved = false;
        QVERIFY2(endsWithin([&] { moved = Cleaner::moveToTrash(item, &message); }, 10000),
                 "the move did not end");
        QVERIFY2(moved, qPrintable(message));
        QVERIFY(!exists(item));
        const QString landed = trash + "/files/" + name;
        if (kind == "dangling link") {
            // Both the kind and the target are checked: the link has to arrive unchanged, not as a
            // copy of something else.
            QVERIFY(QFileInfo(landed).isSymLink());
            QCOMPARE(QFileInfo(landed).symLinkTarget(), home.filePath("nowhere"));
        } else {
            QFile file(landed);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("item"));
        }

        QFile info(trash + "/info/" + name + ".trashinfo");
        QVERIFY(info.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = info.readAll().split('\n');
        // Three lines, each ended by a line break, split into four pieces, the last one empty. A
        // raw line break in the recorded name would make it five.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), QByteArray("[Trash Info]"));
        QVERIFY(lines.at(1).startsWith("Path="));
        // Skips the five characters of "Path=".
        const QByteArray path = lines.at(1).mid(5);
        QVERIFY2(!path.contains(' ') && !path.contains('\n'), path.constData());
        // Decoding has to give back the exact bytes of the name; in the row for the other file
        // system that is "cache/cache.bin".
        QCOMPARE(QByteArray::fromPercentEncoding(path), QFile::encodeName(recordedPrefix + name));
        // Date and time are joined by a "T", down to the second, with nothing after them.
        QVERIFY2(QRegularExpression("^DeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")
                     .match(QString::fromLatin1(lines.at(2)))
                     .hasMatch(),
                 lines.at(2).constData());
        QVERIFY(lines.at(3).isEmpty());
    }

    // A name too long for the Trash's info file is refused at once and the item stays.
    void trashOfOverlongName()
    {
        TestSupport::TemporaryHome home;
        // 250 characters are a valid folder name on their own, but with the ten of ".trashinfo"
        // the record's name would have 260, beyond the usual limit of 255.
        const QString folder = home.filePath(QString(250, QLatin1Char('p')));
        TestSupport::writeFile(folder + "/session.jsonl", "{}\n");
        const CleanResult result = Cleaner::clean({entry(folder, 3)}, CleanMethod::trash);
        QVERIFY(result.removed.isEmpty());
        QCOMPARE(result.failures.size(), 1);
        QVERIFY(!result.failures.at(0).message.isEmpty());
        QVERIFY(QFileInfo::exists(folder + "/session.jsonl"));
    }

    // An entry that is a link to a folder: the link goes, the folder stays whole.
    void linkEntryLeavesTargetIntact_data() { addMethodRows(); }
    void linkEntryLeavesTargetIntact()
    {
        QFETCH(CleanMethod, method);
        TestSupport::TemporaryHome home;
        const QString target = home.filePath("precious");
        TestSupport::writeFile(target + "/keep/data.txt", "keep me");
        const QString link = home.filePath("cache-link");
        QVERIFY(QFile::link(target, link));

        // With a slash at the end the system resolves the path to the folder behind the link, so
        // this spelling is the one that could reach the target's contents. Both have to remove
        // just the link.
        for (const QString& given : {link, link + "/"}) {
            // The first pass took the link away, so the second makes it anew. With the trash
            // method the name is then already taken in the Trash, and the move has to cope with
            // that.
            if (!exists(link))
                QVERIFY(QFile::link(target, link));
            const CleanResult result = Cleaner::clean({entry(given, 9)}, method);
            // The result repeats the path as it was given, slash included.
            QCOMPARE(result.removed, QList<QString>{given});
            QVERIFY(result.failures.isEmpty());
            QVERIFY(!exists(link));
            QVERIFY(QFileInfo::exists(target + "/keep/data.txt"));
        }
    }

    // A folder holding links to an outside folder and file: the links go with the folder, the
    // outside items stay whole.
    void innerLinksLeaveOutsideIntact_data() { addMethodRows(); }
    void innerLinksLeaveOutsideIntact()
    {
        QFETCH(CleanMethod, method);
        TestSupport::TemporaryHome home;
        const QString outside = home.filePath("outside");
        TestSupport::writeFile(outside + "/sub/data.txt", "keep me");
        TestSupport::writeFile(home.filePath("lonely.txt"), "keep me too");
        const QString folder = home.filePath("cache");
        TestSupport::writeFile(folder + "/own.txt", "remove me");
        QVERIFY(QFile::link(outside, folder + "/to-outside"));
        QVERIFY(QDir().mkpath(folder + "/nested/deeper"));
        // A second link further down shows that links are left unfollowed at every depth, not just
        // directly below the entry.
        QVERIFY(QFile::link(outside, folder + "/nested/deeper/to-outside-again"));
        QVERIFY(QFile::link(home.filePath("lonely.txt"), folder + "/to-file"));

        const CleanResult result = Cleaner::clean({entry(folder, 3)}, method);
        QCOMPARE(result.removed, QList<QString>{folder});
        QVERIFY(result.failures.isEmpty());
        QVERIFY(!exists(folder));
        QVERIFY(QFileInfo::exists(outside + "/sub/data.txt"));
        QVERIFY(QFileInfo::exists(home.filePath("lonely.txt")));
    }

    // Another file system mounted inside an entry is never entered: what lies below the mount point
    // stays, the rest of the entry goes, and the failure names the mount point.
    void mountInsideEntryStaysWhole_data()
    {
        // "depth" is the number of folders between the entry and the mount point; the row with 100
        // shows that the check and the path in the message hold far below the top.
        QTest::addColumn<bool>("bind");
        QTest::addColumn<int>("depth");
        QTest::newRow("bind mount of an outside folder") << true << 0;
        QTest::newRow("tmpfs") << false << 0;
        QTest::newRow("bind mount 100 levels down") << true << 100;
    }
    void mountInsideEntryStaysWhole()
    {
        QFETCH(bool, bind);
        QFETCH(int, depth);
        TestSupport::TemporaryHome home;
        Mounts mounts;
        const QString outside = home.filePath("outside");
        const QString entryPath = home.filePath("cache");
        QString point = entryPath;
        // Depth 0 gives cache/mnt, depth 2 would give cache/d/d/mnt.
        for (int level = 0; level < depth; ++level)
            point += "/d";
        point += "/mnt";
        QVERIFY(QDir().mkpath(point));
        QVERIFY(QDir().mkpath(outside));
        // These two lie beside the mount and have to go, which shows that a mount doesn't stop the
        // rest of the removal.
        TestSupport::writeFile(entryPath + "/own.txt", "remove me");
        TestSupport::writeFile(entryPath + "/nested/own.txt", "remove me");
        // A bind mount within one file system has the same device number as its surroundings, so
        // comparing device numbers alone would not notice it; the tmpfs row covers the case where
        // they differ.
        const std::optional<QString> refused =
            bind ? mounts.mount({QStringLiteral("--bind"), outside, point})
                 : mounts.mount({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                 QStringLiteral("size=1m"), QStringLiteral("tmpfs"), point});
        if (refused)
            QSKIP(qPrintable(QStringLiteral("mounting is not permitted here: ") + *refused));
        // Written after mounting, so the files land in the mounted file system and, for the bind
        // mount, appear in the outside folder too.
        TestSupport::writeFile(point + "/a.txt", "keep me");
        TestSupport::writeFile(point + "/sub/b.txt", "keep me too");

        const CleanResult result = Cleaner::clean({entry(entryPath, 5)}, CleanMethod::delete_);
        // The entry counts as failed even though part of it is gone, because the folders leading
        // to the mount point remain.
        QVERIFY(result.removed.isEmpty());
        QCOMPARE(result.failures.size(), 1);
        QCOMPARE(result.failures.at(0).url, entryPath);
        QCOMPARE(result.failures.at(0).message, point + ": " + qt_error_string(EXDEV));
        QVERIFY(QFileInfo::exists(point + "/a.txt"));
        QVERIFY(QFileInfo::exists(point + "/sub/b.txt"));
        QVERIFY(!exists(entryPath + "/own.txt"));
        QVERIFY(!exists(entryPath + "/nested"));
        if (bind) {
            // Looks at the files by their other path as well, which doesn't depend on the mount.
            QVERIFY(QFileInfo::exists(outside + "/a.txt"));
            QVERIFY(QFileInfo::exists(outside + "/sub/b.txt"));
        }
    }

    // An entry that is itself a mount point is refused whole.
    void entryThatIsAMountPointIsRefused()
    {
        TestSupport::TemporaryHome home;
        Mounts mounts;
        const QString outside = home.filePath("outside");
        const QString entryPath = home.filePath("cache");
        TestSupport::writeFile(outside + "/a.txt", "keep me");
        QVERIFY(QDir().mkpath(entryPath));
        if (const std::optional<QString> refused =
                mounts.mount({QStringLiteral("--bind"), outside, entryPath}))
            QSKIP(qPrintable(QStringLiteral("mounting is not permitted here: ") + *refused));
        const CleanResult result = Cleaner::clean({entry(entryPath, 5)}, CleanMethod::delete_);
        // The message is the bare reason: the entry itself is the mount point, so there is no
        // inner path to name, unlike in the test above.
        QCOMPARE(result.failures, (QList<CleanResult::Failure>{{entryPath, qt_error_string(EXDEV)}}));
        QVERIFY(QFileInfo::exists(outside + "/a.txt"));
    }

    // The folder holding a scanned entry is swapped for a link to another folder between scan and
    // clean: the clean refuses the entry, and neither the link's target nor the folder moved away loses
    // anything. Without a swap the same entry goes.
    void swappedParentIsRefused_data()
    {
        QTest::addColumn<CleanMethod>("method");
        QTest::addColumn<bool>("swapped");
        QTest::newRow("delete, parent swapped for a link") << CleanMethod::delete_ << true;
        QTest::newRow("trash, parent swapped for a link") << CleanMethod::trash << true;
        QTest::newRow("delete, parent unchanged") << CleanMethod::delete_ << false;
        QTest::newRow("trash, parent unchanged") << CleanMethod::trash << false;
    }
    void swappedParentIsRefused()
    {
        QFETCH(CleanMethod, method);
        QFETCH(bool, swapped);
        TestSupport::TemporaryHome home;
        const QString cache = home.filePath("cache");
        const QString precious = home.filePath("precious");
        TestSupport::writeFile(cache + "/pkg/index.js", "module.exports = 1;\n");
        // This folder has a "pkg" too, so after the swap the scanned path still leads to
        // something, and a clean that trusted the path alone would take the wrong folder.
        TestSupport::writeFile(precious + "/pkg/keep.txt", "keep me");
        const CleanRule rule(QStringLiteral("test.cache"), QStringLiteral("测试"), CleanRule::Category::tool,
                             {QStringLiteral("~/cache/*")}, SafetyLevel::safe, QString());
        // The entries have to come from a real scan made before the swap, since the refusal rests
        // on a difference between then and now. The pattern's "~" leads into the temporary home.
        const QList<ScanEntry> scanned = CacheScanner::scanRule(rule).entries;
        QCOMPARE(scanned.size(), 1);
        QCOMPARE(scanned.at(0).url, cache + "/pkg");

        if (swapped) {
            // The original folder is moved, not deleted, so that the test can show that it wasn't
            // touched either.
            QVERIFY(QDir().rename(cache, home.filePath("moved")));
            QVERIFY(QFile::link(precious, cache));
        }
        const CleanResult result = Cleaner::clean(scanned, method);
        if (swapped) {
            QVERIFY(result.removed.isEmpty());
            // The message names the swapped parent, not the entry, followed by the system's text
            // for ESTALE.
            QCOMPARE(result.failures,
                     (QList<CleanResult::Failure>{{cache + "/pkg", cache + ": " + qt_error_string(ESTALE)}}));
            QVERIFY(QFileInfo::exists(precious + "/pkg/keep.txt"));
            QVERIFY(QFileInfo::exists(home.filePath("moved/pkg/index.js")));
            QVERIFY(trashed(home).isEmpty());
        } else {
            // The unchanged rows show that the check doesn't refuse ordinary entries.
            QCOMPARE(result.removed, QList<QString>{cache + "/pkg"});
            QVERIFY(result.failures.isEmpty());
            QVERIFY(!exists(cache + "/pkg"));
            QVERIFY(QFileInfo::exists(precious + "/pkg/keep.txt"));
        }
    }

    // A tree far deeper than any call stack allows is removed on a thread with a small stack (the
    // default for secondary threads on macOS), and the walk never holds more than a bounded number of
    // folders open.
    void deepTreeOnASmallStack_data()
    {
        // The first row tests depth alone; the second makes the walk remove a file beside the
        // subfolder at each level.
        QTest::addColumn<int>("levels");
        QTest::addColumn<bool>("fileAtEachLevel");
        QTest::newRow("100,000 empty levels") << 100000 << false;
        QTest::newRow("10,000 levels with a file each") << 10000 << true;
    }
    void deepTreeOnASmallStack()
    {
        QFETCH(int, levels);
        QFETCH(bool, fileAtEachLevel);
        TestSupport::TemporaryHome home;
        const QString top = home.filePath("deep");
        // Built through descriptors: the deepest paths are far beyond PATH_MAX.
        QVERIFY(QDir().mkpath(top));
        int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        // Each step creates and opens the next folder relative to the current one and then closes
        // the current one, so at most two of these descriptors are open. Each level adds the two
        // bytes of "/d", so 100,000 levels make a path of about 200,000 bytes.
        for (int level = 0; level < levels && fd >= 0; ++level) {
            if (fileAtEachLevel) {
                const int file = ::openat(fd, "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                QVERIFY(file >= 0);
                ::close(file);
            }
            QVERIFY(::mkdirat(fd, "d", 0755) == 0);
            const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = next;
        }
        QVERIFY(fd >= 0);
        ::close(fd);

        // Few descriptors, as on macOS by default: a walk holding one per level would run out.
        DescriptorLimit descriptors(256);
        // Without the lower limit the test would pass without proving anything about open folders.
        QVERIFY(descriptors.lowered());
        bool removed = false;
        QString message;
        std::unique_ptr<QThread> thread(
            QThread::create([&] { removed = Cleaner::removeItem(top, &message); }));
        // The stack size takes effect only if it is set before start().
        thread->setStackSize(BlockingReads::smallStack);
        thread->start();
        // The thread writes to the two variables above by reference; they are read after this wait
        // has succeeded.
        const bool ended = thread->wait(QDeadlineTimer(120000));
        // Put back before the checks, which may return early, and before another process is
        // started.
        descriptors.restore();
        QVERIFY(ended);
        if (exists(top)) // Qt's own recursive removal would not cope with what is left.
            QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), top});
        QVERIFY2(removed, qPrintable(message));
        QVERIFY(!exists(top));
    }

    void removeItemKinds()
    {
        TestSupport::TemporaryHome home;
        const QString file = home.filePath("plain.txt");
        TestSupport::writeFile(file, "x");
        const QString dangling = home.filePath("dangling");
        QVERIFY(QFile::link(home.filePath("nowhere"), dangling));
        const QString emptyFolder = home.filePath("empty");
        QDir().mkpath(emptyFolder);
        const QString hidden = home.filePath("hidden");
        // Both the inner folder and its file have names that begin with a dot, which a listing
        // without hidden items would miss, leaving the folder not empty.
        TestSupport::writeFile(hidden + "/.dot/.file", "x");

        QString message;
        for (const QString& path : {file, dangling, emptyFolder, hidden}) {
            QVERIFY2(Cleaner::removeItem(path, &message), qPrintable(path + ": " + message));
            QVERIFY(!exists(path));
        }
        // The file went in the loop above, so a second removal has to fail with the system's
        // reason.
        QVERIFY(!Cleaner::removeItem(file, &message));
        QCOMPARE(message, qt_error_string(ENOENT));
        // An empty path has to be refused, not taken for the working folder.
        QVERIFY(!Cleaner::removeItem(QString(), &message));
    }
};

// Runs the tests with a core application, so no display is needed. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCleaner)
#include "tst_cleaner.moc"

#include "Mounts.h"
#include "TestSupport.h"
#include "clean/TreeRemover.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using TestSupport::Mounts;

bool exists(const QString& path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// Creates `count` empty files in `folder`, with names of `nameLength` characters (long names make one
// read of the listing hold few of them).
bool makeFiles(const QString& folder, int count, int nameLength)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool made = true;
    for (int index = 0; index < count && made; ++index) {
        QByteArray name = QByteArray::number(index);
        name = name.rightJustified(nameLength, 'n');
        const int file = ::openat(fd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        made = file >= 0;
        if (made)
            ::close(file);
    }
    ::close(fd);
    return made;
}

// Removes the item `name` of `folder` with TreeRemover; the error, and the path below it that stayed.
int removeBelow(const QString& folder, const QString& name, QByteArray* failedBelow, qsizetype namesRead)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int code = TreeRemover::remove(fd, QFile::encodeName(name), failedBelow, namesRead);
    ::close(fd);
    return code;
}

// Everything below `root`, relative to it and sorted (links are not followed).
QStringList allItems(const QString& root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next().mid(root.size() + 1);
    found.sort();
    return found;
}

} // namespace

class TestTreeRemover : public QObject
{
    Q_OBJECT

private slots:
    // A folder's listing is read in batches and removed in the order of the inodes. Whatever the size of
    // a batch, every name goes: in one wide folder, and in a tree deeper than the folders held open, whose
    // shallower folders are closed on the way down and listed again from their beginning on the way up.
    // A mount inside stays, is named, and is not tried again when its folder is listed again.
    void everyNameGoes_data()
    {
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("filesPerLevel");
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<qsizetype>("namesRead");
        QTest::addColumn<bool>("mountAtTop");
        QTest::newRow("20,000 names in one folder, read at once")
            << 1 << 20000 << 8 << TreeRemover::namesPerRead << false;
        QTest::newRow("20,000 names in one folder, one read a batch")
            << 1 << 20000 << 8 << qsizetype(1) << false;
        QTest::newRow("3,000 long names in one folder, 200 a batch")
            << 1 << 3000 << 200 << qsizetype(200) << false;
        QTest::newRow("80 levels of 300 long names, one read a batch")
            << 80 << 300 << 200 << qsizetype(1) << false;
        QTest::newRow("80 levels of 300 long names, a mount at the top")
            << 80 << 300 << 200 << qsizetype(1) << true;
    }
    void everyNameGoes()
    {
        QFETCH(int, levels);
        QFETCH(int, filesPerLevel);
        QFETCH(int, nameLength);
        QFETCH(qsizetype, namesRead);
        QFETCH(bool, mountAtTop);
        TestSupport::TemporaryHome home;
        Mounts mounts;
        const QString top = home.filePath("cache");
        QString folder = top;
        for (int level = 0; level < levels; ++level) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(makeFiles(folder, filesPerLevel, nameLength));
            folder += "/d";
        }
        const QString point = top + "/mnt";
        if (mountAtTop) {
            QVERIFY(QDir().mkpath(point));
            if (const std::optional<QString> refused =
                    mounts.mount({"-t", "tmpfs", "-o", "size=1m", "tmpfs", point}))
                QSKIP(qPrintable("mounting is not permitted here: " + *refused));
            TestSupport::writeFile(point + "/keep.txt", "keep me");
        }

        QByteArray below;
        const int code = removeBelow(home.path(), "cache", &below, namesRead);
        if (mountAtTop) {
            QCOMPARE(code, EXDEV);
            QCOMPARE(below, QByteArray("mnt"));
            QCOMPARE(allItems(top), (QStringList{"mnt", "mnt/keep.txt"}));
        } else {
            QCOMPARE(code, 0);
            QVERIFY2(below.isEmpty(), below.constData());
            QVERIFY(!exists(top));
        }
    }

    // An item changes its kind after its folder was listed and before the walk reaches it: a file becomes
    // a folder (a run of files leaves it to the walk, which removes it as a folder), a folder becomes a
    // file, or a folder becomes a link to a folder outside (the link goes, the folder it points to stays
    // whole). The change exchanges the item with one outside the tree as soon as the first name of its
    // folder is removed; an item already gone by then stays unchanged. The walk takes a folder's children
    // in the order of their inodes, so of the folders only those that come after three quarters of the
    // other names are changed: the walk is never inside one while it changes. A file changes at once or
    // not at all for the run that unlinks it.
    void itemChangesKindAfterListing_data()
    {
        QTest::addColumn<QString>("listedAs");
        QTest::addColumn<QString>("becomes");
        QTest::addColumn<QString>("others");
        QTest::newRow("file becomes a folder, in a run of files") << "file"
                                                                  << "folder"
                                                                  << "files";
        QTest::newRow("folder becomes a file") << "folder"
                                               << "file"
                                               << "folders";
        QTest::newRow("folder becomes a link to an outside folder") << "folder"
                                                                    << "link"
                                                                    << "folders";
    }
    void itemChangesKindAfterListing()
    {
        QFETCH(QString, listedAs);
        QFETCH(QString, becomes);
        QFETCH(QString, others);
        TestSupport::TemporaryHome home;
        const QString outside = home.filePath("outside");
        TestSupport::writeFile(outside + "/precious.txt", "keep me");
        const QString swaps = home.filePath("swaps");
        QVERIFY(QDir().mkpath(swaps));
        const QString top = home.filePath("cache");
        QVERIFY(QDir().mkpath(top));
        // Enough other names that the walk is still busy with them when the items change: files, which
        // go to runs, or folders of a few files each, which the walk and the threads it hands them to
        // take in their turn.
        if (others == "files") {
            QVERIFY(makeFiles(top, 30000, 8));
        } else {
            for (int index = 0; index < 3000; ++index) {
                const QString folder = top + "/o" + QString::number(index);
                QVERIFY(QDir().mkpath(folder));
                QVERIFY(makeFiles(folder, 6, 8));
            }
        }
        std::vector<ino_t> otherInodes;
        for (const QString& name : QDir(top).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            struct stat status;
            QVERIFY(::lstat(QFile::encodeName(top + "/" + name).constData(), &status) == 0);
            otherInodes.push_back(status.st_ino);
        }
        const size_t quarter = otherInodes.size() * 3 / 4;
        std::nth_element(otherInodes.begin(), otherInodes.begin() + qsizetype(quarter), otherInodes.end());
        const ino_t late = otherInodes[quarter];

        QList<QByteArray> items;
        QList<QByteArray> replacements;
        for (int index = 0; index < 16; ++index) {
            const QString item = top + "/item" + QString::number(index);
            const QString replacement = swaps + "/r" + QString::number(index);
            if (listedAs == "file")
                TestSupport::writeFile(item, "file");
            else
                TestSupport::writeFile(item + "/inner.txt", "inner");
            if (becomes == "folder")
                TestSupport::writeFile(replacement + "/inner.txt", "inner");
            else if (becomes == "file")
                TestSupport::writeFile(replacement, "file");
            else
                QVERIFY(QFile::link(outside, replacement));
            struct stat status;
            QVERIFY(::lstat(QFile::encodeName(item).constData(), &status) == 0);
            if (listedAs == "file" || status.st_ino > late) {
                items.append(QFile::encodeName(item));
                replacements.append(QFile::encodeName(replacement));
            }
        }
        if (items.isEmpty())
            QSKIP("every item lies early in the walk's order on this file system");

        const int watch = ::inotify_init1(IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(top).constData(), IN_DELETE) >= 0);
        int changed = 0;
        std::unique_ptr<QThread> changer(QThread::create([&] {
            pollfd event{watch, POLLIN, 0};
            if (::poll(&event, 1, 60000) != 1)
                return;
            for (qsizetype index = 0; index < items.size(); ++index) {
                if (::renameat2(AT_FDCWD, items.at(index).constData(), AT_FDCWD,
                                replacements.at(index).constData(), RENAME_EXCHANGE) == 0)
                    ++changed;
            }
        }));
        changer->start();
        QByteArray below;
        const int code = removeBelow(home.path(), "cache", &below, TreeRemover::namesPerRead);
        QVERIFY(changer->wait(QDeadlineTimer(60000)));
        ::close(watch);

        QCOMPARE(code, 0);
        QVERIFY2(below.isEmpty(), below.constData());
        QVERIFY(!exists(top));
        QCOMPARE(allItems(outside), QStringList{"precious.txt"});
        if (changed == 0)
            QSKIP("the walk had passed every item before it could be changed");
    }
};

QTEST_GUILESS_MAIN(TestTreeRemover)
#include "tst_treeremover.moc"

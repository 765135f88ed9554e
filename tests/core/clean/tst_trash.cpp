#include "Mounts.h"
#include "TestSupport.h"
#include "clean/Cleaner.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

#include <cerrno>
#include <climits>
#include <unistd.h>

namespace {

constexpr auto allEntries = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

bool exists(const QString& path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

bool isEmptyOrMissing(const QString& folder)
{
    return !QFileInfo(folder).isDir() || QDir(folder).isEmpty(allEntries);
}

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The "Path=" line of an info file, decoded.
QByteArray recordedPath(const QString& infoFile)
{
    QFile file(infoFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("Path="))
            return QByteArray::fromPercentEncoding(line.mid(5));
    }
    return {};
}

QString userTrashName()
{
    return QStringLiteral(".Trash-") + QString::number(::geteuid());
}

} // namespace

class TestTrash : public QObject
{
    Q_OBJECT

private slots:
    // A mount point at or below an item never goes to the Trash: the item stays whole, the mounted
    // folder stays reachable where it was, and the failure names the mount point (the entry itself when
    // it is one). A mount beside the entry whose name only begins like it does not stop the move.
    void mountsAreNeverTrashed_data()
    {
        QTest::addColumn<QString>("entry"); // below the home; the item trashed
        QTest::addColumn<QString>("point"); // below the home; where "outside" is mounted
        QTest::addColumn<QString>("link");  // below the home; a link to "real", or empty
        QTest::addColumn<bool>("tmpfs");    // a fresh tmpfs instead of a bind mount of "outside"
        QTest::addColumn<QString>("named"); // below the home; the mount point the failure names
        QTest::newRow("bind mount right below") << "cache"
                                                << "cache/mnt"
                                                << "" << false << "cache/mnt";
        QTest::newRow("tmpfs deep below") << "cache"
                                          << "cache/a/b/c/mnt"
                                          << "" << true << "cache/a/b/c/mnt";
        QTest::newRow("names with spaces") << "my cache"
                                           << "my cache/mnt point"
                                           << "" << false << "my cache/mnt point";
        QTest::newRow("entry reached through a link") << "clink/cache"
                                                      << "real/cache/mnt"
                                                      << "clink" << false << "clink/cache/mnt";
        QTest::newRow("entry is a bind mount") << "cache"
                                               << "cache"
                                               << "" << false << "cache";
        QTest::newRow("entry is a tmpfs") << "cache"
                                          << "cache"
                                          << "" << true << "cache";
        QTest::newRow("mount beside, name alike") << "cache"
                                                  << "cache2/mnt"
                                                  << "" << false << "";
    }
    void mountsAreNeverTrashed()
    {
        QFETCH(QString, entry);
        QFETCH(QString, point);
        QFETCH(QString, link);
        QFETCH(bool, tmpfs);
        QFETCH(QString, named);
        TestSupport::TemporaryHome home;
        TestSupport::Mounts mounts;
        const QString outside = home.filePath("outside");
        TestSupport::writeFile(outside + "/keep.txt", "keep me");
        if (!link.isEmpty()) {
            QVERIFY(QDir().mkpath(home.filePath("real")));
            QVERIFY(QFile::link(home.filePath("real"), home.filePath(link)));
        }
        const QString entryPath = home.filePath(entry);
        const QString pointPath = home.filePath(point);
        TestSupport::writeFile(entryPath + "/own.txt", "own");
        QVERIFY(QDir().mkpath(pointPath));
        const std::optional<QString> refused =
            tmpfs ? mounts.mount({"-t", "tmpfs", "-o", "size=1m", "tmpfs", pointPath})
                  : mounts.mount({"--bind", outside, pointPath});
        if (refused)
            QSKIP(qPrintable("mounting is not permitted here: " + *refused));
        TestSupport::writeFile(pointPath + "/inside.txt", "inside");

        QString message;
        const bool moved = Cleaner::moveToTrash(entryPath, &message);
        const QString trash = home.filePath(".local/share/Trash");
        QCOMPARE(readAll(outside + "/keep.txt"), QStringLiteral("keep me"));
        if (named.isEmpty()) {
            QVERIFY2(moved, qPrintable(message));
            QVERIFY(!exists(entryPath));
            QVERIFY(QFileInfo::exists(trash + "/files/" + QFileInfo(entry).fileName() + "/own.txt"));
            QCOMPARE(readAll(pointPath + "/inside.txt"), QStringLiteral("inside"));
            return;
        }
        QVERIFY(!moved);
        QCOMPARE(message, home.filePath(named) + ": " + qt_error_string(EXDEV));
        if (point != entry) // else the mount hides it
            QCOMPARE(readAll(entryPath + "/own.txt"), QStringLiteral("own"));
        QCOMPARE(readAll(pointPath + "/inside.txt"), QStringLiteral("inside"));
        QVERIFY(isEmptyOrMissing(trash + "/files"));
        QVERIFY(isEmptyOrMissing(trash + "/info"));
    }

    // An item on another file system than the home goes to the Trash at the top folder of that file
    // system, where it is mounted, and its info file records the path from there; also when the item is
    // reached through a link into a subfolder of that file system.
    void volumeTrashAtTheTopFolder_data()
    {
        QTest::addColumn<QString>("folder"); // below the home; the folder holding the item
        QTest::newRow("subfolder of the volume") << "vol/sub";
        QTest::newRow("through a link to a subfolder") << "vlink";
        QTest::newRow("through a link to the volume") << "vtop/sub";
    }
    void volumeTrashAtTheTopFolder()
    {
        QFETCH(QString, folder);
        TestSupport::TemporaryHome home;
        TestSupport::Mounts mounts;
        const QString volume = home.filePath("vol");
        QVERIFY(QDir().mkpath(volume));
        if (const std::optional<QString> refused =
                mounts.mount({"-t", "tmpfs", "-o", "size=1m", "tmpfs", volume}))
            QSKIP(qPrintable("mounting is not permitted here: " + *refused));
        QVERIFY(QDir().mkpath(volume + "/sub"));
        QVERIFY(QFile::link(volume + "/sub", home.filePath("vlink")));
        QVERIFY(QFile::link(volume, home.filePath("vtop")));
        const QString item = home.filePath(folder) + "/cache";
        TestSupport::writeFile(item + "/data.bin", "data");

        QString message;
        QVERIFY2(Cleaner::moveToTrash(item, &message), qPrintable(message));
        const QString trash = volume + "/" + userTrashName();
        QVERIFY(!exists(volume + "/sub/cache"));
        QCOMPARE(readAll(trash + "/files/cache/data.bin"), QStringLiteral("data"));
        QCOMPARE(recordedPath(trash + "/info/cache.trashinfo"), QByteArray("sub/cache"));
        QVERIFY(!exists(volume + "/sub/" + userTrashName()));
        QVERIFY(isEmptyOrMissing(home.filePath(".local/share/Trash/files")));
    }

    // Once "name" and "name.2" … "name.100" are taken, the item still goes, under a name made unique by
    // the time and a random part (a long name shortened so that its info file fits); nothing already
    // in the Trash is touched.
    void namesBeyondTheNumberedOnes_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("taken");        // "name" and name.2 … name.<taken> are in the Trash
        QTest::addColumn<QString>("expected"); // the name it gets, as a pattern
        QTest::newRow("numbered names left") << QByteArray("cache") << 5 << "cache\\.6";
        QTest::newRow("every numbered name taken")
            << QByteArray("cache") << 100 << "cache\\.\\d+-[0-9a-f]{8}";
        const QByteArray longName(NAME_MAX - 18, 'n');
        QTest::newRow("every numbered name of a long name taken")
            << longName << 100 << QString(NAME_MAX - 10 - 21, QLatin1Char('n')) + "\\.\\d+-[0-9a-f]{8}";
        // "é" is two bytes; the shortened name keeps it whole.
        const QByteArray wide = QByteArray(NAME_MAX - 10 - 21 - 1, 'w') + "\xc3\xa9" + "tail";
        QTest::newRow("a long name shortened at a character boundary")
            << wide << 100 << QString(NAME_MAX - 10 - 21 - 1, QLatin1Char('w')) + "\\.\\d+-[0-9a-f]{8}";
    }
    void namesBeyondTheNumberedOnes()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, taken);
        QFETCH(QString, expected);
        TestSupport::TemporaryHome home;
        const QString trash = home.filePath(".local/share/Trash");
        QVERIFY(QDir().mkpath(trash + "/files"));
        QVERIFY(QDir().mkpath(trash + "/info"));
        QStringList before;
        for (int number = 1; number <= taken; ++number) {
            const QString inTrash =
                QFile::decodeName(number == 1 ? name : name + '.' + QByteArray::number(number));
            TestSupport::writeFile(trash + "/files/" + inTrash, "old");
            TestSupport::writeFile(trash + "/info/" + inTrash + ".trashinfo", "[Trash Info]\n");
            before << inTrash;
        }
        const QString item = home.filePath("project/") + QFile::decodeName(name);
        TestSupport::writeFile(item + "/data.bin", "new");

        QString message;
        QVERIFY2(Cleaner::moveToTrash(item, &message), qPrintable(message));
        QVERIFY(!exists(item));
        QStringList added = QDir(trash + "/files").entryList(allEntries);
        for (const QString& old : std::as_const(before)) {
            QVERIFY(added.removeOne(old));
            QCOMPARE(readAll(trash + "/files/" + old), QStringLiteral("old"));
        }
        QCOMPARE(added.size(), 1);
        const QString landed = added.at(0);
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(expected)).match(landed).hasMatch(),
                 qPrintable(landed));
        QVERIFY(QFile::encodeName(landed + ".trashinfo").size() <= NAME_MAX);
        QCOMPARE(readAll(trash + "/files/" + landed + "/data.bin"), QStringLiteral("new"));
        QCOMPARE(recordedPath(trash + "/info/" + landed + ".trashinfo"), QFile::encodeName(item));
    }
};

QTEST_GUILESS_MAIN(TestTrash)
#include "tst_trash.moc"

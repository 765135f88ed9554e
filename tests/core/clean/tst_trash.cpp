#include "Mounts.h"
#include "TestSupport.h"
#include "clean/Cleaner.h"
#include "clean/FileSystemBoundary.h"
#include "clean/Trash.h"
#include "system/Descriptor.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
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

// Bind-mounts `source` on `target` with the system call itself (fast enough to race a move): 0, or
// the error.
int bindMount(const QString& source, const QString& target)
{
    return ::mount(QFile::encodeName(source).constData(), QFile::encodeName(target).constData(), nullptr,
                   MS_BIND, nullptr) == 0
               ? 0
               : errno;
}

// Takes away every mount at or below `root`, deepest first, wherever a move has taken it: each round
// of a test, and once more when the test ends, also when it fails.
class MountsBelow
{
public:
    explicit MountsBelow(const QString& root) : m_root(QFile::encodeName(root)) {}
    ~MountsBelow() { unmountAll(); }
    MountsBelow(const MountsBelow&) = delete;
    MountsBelow& operator=(const MountsBelow&) = delete;

    void unmountAll() const
    {
        for (int pass = 0; pass < 8; ++pass) {
            QList<QByteArray> points;
            for (const QByteArray& point :
                 FileSystemBoundary::mountPoints(nullptr).value_or(QList<QByteArray>())) {
                if (point == m_root || point.startsWith(m_root + '/'))
                    points.append(point);
            }
            if (points.isEmpty())
                return;
            std::sort(points.begin(), points.end(),
                      [](const QByteArray& a, const QByteArray& b) { return a.size() > b.size(); });
            for (const QByteArray& point : std::as_const(points))
                ::umount2(point.constData(), MNT_DETACH);
        }
    }

private:
    QByteArray m_root;
};

// Holds whoever opens a file in `folder` (a permission event of fanotify) until the action armed for
// the next such open has run on the hold's own thread; every other open goes on at once. Needs root
// and a kernel that allows permission events.
class OpenHold
{
public:
    explicit OpenHold(const QString& folder)
    {
        m_group = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC | FAN_NONBLOCK, O_RDONLY | O_CLOEXEC);
        if (m_group < 0) {
            m_error = errno;
            return;
        }
        if (::fanotify_mark(m_group, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD,
                            QFile::encodeName(folder).constData()) != 0) {
            m_error = errno;
            return;
        }
        m_thread = std::thread([this] { answer(); });
    }
    ~OpenHold()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_group >= 0)
            ::close(m_group);
    }
    OpenHold(const OpenHold&) = delete;
    OpenHold& operator=(const OpenHold&) = delete;

    // 0, or why opens cannot be held here.
    int error() const { return m_error; }
    // Runs `action` at the next open of a file in the folder, before that open goes on; an empty
    // action disarms.
    void arm(std::function<void()> action)
    {
        const std::lock_guard guard(m_lock);
        m_action = std::move(action);
    }

private:
    void answer()
    {
        while (!m_stop) {
            pollfd readable{m_group, POLLIN, 0};
            if (::poll(&readable, 1, 20) <= 0)
                continue;
            alignas(fanotify_event_metadata) char buffer[4096];
            ssize_t length = ::read(m_group, buffer, sizeof buffer);
            if (length <= 0)
                continue;
            for (auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
                 FAN_EVENT_OK(event, length); event = FAN_EVENT_NEXT(event, length)) {
                if ((event->mask & FAN_OPEN_PERM) != 0) {
                    std::function<void()> action;
                    {
                        const std::lock_guard guard(m_lock);
                        action = std::exchange(m_action, {});
                    }
                    if (action)
                        action();
                    const fanotify_response response{event->fd, FAN_ALLOW};
                    (void)!::write(m_group, &response, sizeof response);
                }
                if (event->fd >= 0)
                    ::close(event->fd);
            }
        }
    }

    int m_group = -1;
    int m_error = 0;
    std::atomic<bool> m_stop = false;
    std::mutex m_lock;
    std::function<void()> m_action;
    std::thread m_thread;
};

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

    void mountMadeWhileMoving_data()
    {
        QTest::addColumn<QString>("when");  // "before", "moving" or "moving, way back taken"
        QTest::addColumn<QString>("point"); // below the item; where "outside" is mounted
        QTest::newRow("made before the move") << "before"
                                              << "mnt";
        QTest::newRow("made while moving") << "moving"
                                           << "mnt";
        QTest::newRow("made deep below while moving") << "moving"
                                                      << "a/b/mnt";
        QTest::newRow("made while moving, the way back then taken") << "moving, way back taken"
                                                                    << "mnt";
    }
    // A mount made inside an item while it moves to the Trash is never carried into it. Round after
    // round a helper thread bind-mounts a folder inside a fresh item at the moment the Trash creates
    // the item's info file: after the check before the move, before the move itself. The item goes
    // back to where it was with the mount live, its info file goes, and the failure is the very
    // refusal that the check before the move gives (the first row mounts before the move). When a
    // folder is made at the item's place as soon as it is free, the way back is taken: the item stays
    // in the Trash with its info file rather than be lost, and the failure says where it is and why it
    // could not go back (the way back is tried at once, so some rounds still find it free).
    void mountMadeWhileMoving()
    {
        QFETCH(QString, when);
        QFETCH(QString, point);
        TestSupport::TemporaryHome home;
        const MountsBelow mounts(home.path());
        const QString outside = home.filePath("outside");
        TestSupport::writeFile(outside + "/keep.txt", "keep me");
        const QString trash = home.filePath(".local/share/Trash");
        QVERIFY(QDir().mkpath(trash + "/files"));
        QVERIFY(QDir().mkpath(trash + "/info"));
        QVERIFY(QDir().mkpath(home.filePath("probe")));
        if (const int refused = bindMount(outside, home.filePath("probe")))
            QSKIP(qPrintable("mounting is not permitted here: " + qt_error_string(refused)));
        mounts.unmountAll();
        OpenHold hold(trash + "/info");
        if (hold.error() != 0)
            QSKIP(qPrintable("opens cannot be held here: " + qt_error_string(hold.error())));
        const QString project = home.filePath("project");
        QVERIFY(QDir().mkpath(project));
        const Descriptor projectFd(::open(QFile::encodeName(project).constData(), O_PATH | O_DIRECTORY));
        QVERIFY(projectFd.isValid());
        const bool wayBackTaken = when == QLatin1String("moving, way back taken");

        constexpr int rounds = 30;
        QStringList keptInTrash;
        for (int round = 0; round < rounds; ++round) {
            const QString name = "cache-" + QString::number(round);
            const QString item = project + "/" + name;
            const QString target = item + "/" + point;
            TestSupport::writeFile(item + "/own.txt", "own");
            QVERIFY(QDir().mkpath(target));
            std::atomic<int> mounted = -1;
            std::atomic<bool> moving = false, done = false, taken = false;
            // Makes a folder at the item's place the moment the item has left it.
            std::thread taker;
            if (wayBackTaken)
                taker = std::thread([&] {
                    while (!done && !taken) {
                        if (moving &&
                            ::mkdirat(projectFd.get(), QFile::encodeName(name).constData(), 0700) == 0)
                            taken = true;
                    }
                });
            if (when == QLatin1String("before"))
                mounted = bindMount(outside, target);
            else
                hold.arm([&] {
                    mounted = bindMount(outside, target);
                    moving = true;
                });

            QString message;
            const bool moved = Cleaner::moveToTrash(item, &message);
            hold.arm({});
            done = true;
            if (taker.joinable())
                taker.join();

            QCOMPARE(mounted.load(), 0);
            QVERIFY2(!moved, "an item holding a live mount went to the Trash");
            const QString landed = trash + "/files/" + name;
            if (taken) {
                keptInTrash << name;
                QCOMPARE(message, landed + "/" + point + ": " + qt_error_string(EXDEV) + "; " + item + ": " +
                                      qt_error_string(EEXIST));
                QCOMPARE(readAll(landed + "/own.txt"), QStringLiteral("own"));
                QCOMPARE(readAll(landed + "/" + point + "/keep.txt"), QStringLiteral("keep me"));
                QCOMPARE(recordedPath(trash + "/info/" + name + ".trashinfo"), QFile::encodeName(item));
                QVERIFY(QDir(item).isEmpty(allEntries));
            } else {
                QCOMPARE(message, target + ": " + qt_error_string(EXDEV));
                QCOMPARE(readAll(item + "/own.txt"), QStringLiteral("own"));
                QCOMPARE(readAll(target + "/keep.txt"), QStringLiteral("keep me"));
                QVERIFY(!exists(landed));
            }
            mounts.unmountAll();
            QCOMPARE(readAll(outside + "/keep.txt"), QStringLiteral("keep me"));
        }
        // No info file without its item, no item without its info file.
        keptInTrash.sort();
        QStringList infoFiles;
        for (const QString& kept : std::as_const(keptInTrash))
            infoFiles << kept + ".trashinfo";
        QCOMPARE(QDir(trash + "/files").entryList(allEntries, QDir::Name), keptInTrash);
        QCOMPARE(QDir(trash + "/info").entryList(allEntries, QDir::Name), infoFiles);
        if (wayBackTaken)
            QVERIFY2(!keptInTrash.isEmpty(), "no round found the way back taken");
    }

    // A folder whose name ends in " (deleted)", as the system writes the path of a folder removed
    // while open, is a folder like any other: an item in it goes to the Trash.
    void folderNamedLikeARemovedOne_data()
    {
        QTest::addColumn<QString>("folder"); // below the home; the folder holding the item
        QTest::newRow("old (deleted)") << "old (deleted)";
        QTest::newRow("below another one") << "x (deleted)/old (deleted)";
        QTest::newRow("nothing before the space") << " (deleted)";
    }
    void folderNamedLikeARemovedOne()
    {
        QFETCH(QString, folder);
        TestSupport::TemporaryHome home;
        const QString item = home.filePath(folder) + "/cache";
        TestSupport::writeFile(item + "/data.bin", "data");

        QString message;
        QVERIFY2(Cleaner::moveToTrash(item, &message), qPrintable(message));
        const QString trash = home.filePath(".local/share/Trash");
        QVERIFY(!exists(item));
        QCOMPARE(readAll(trash + "/files/cache/data.bin"), QStringLiteral("data"));
        QCOMPARE(recordedPath(trash + "/info/cache.trashinfo"), QFile::encodeName(item));
    }

    // Where an open folder lies is told by the folder itself: the path it has now (also after a move,
    // and for a name that ends like a removed folder's path), and nothing for a folder removed since it
    // was opened or one that something was mounted over. An item of a removed folder cannot be trashed.
    void realPathOfAnOpenFolder_data()
    {
        QTest::addColumn<QString>("folder"); // below the home; opened
        QTest::addColumn<QString>("change"); // what happens after opening
        QTest::addColumn<QString>("path");   // below the home; empty: nothing
        QTest::addColumn<int>("code");       // errno when nothing
        QTest::newRow("unchanged") << "dir"
                                   << ""
                                   << "dir" << 0;
        QTest::newRow("named like a removed one") << "old (deleted)"
                                                  << ""
                                                  << "old (deleted)" << 0;
        QTest::newRow("moved") << "dir"
                               << "moved"
                               << "elsewhere/dir" << 0;
        QTest::newRow("removed") << "dir"
                                 << "removed"
                                 << "" << ENOENT;
        QTest::newRow("removed, named like a removed one") << "old (deleted)"
                                                           << "removed"
                                                           << "" << ENOENT;
        QTest::newRow("mounted over") << "dir"
                                      << "mounted over"
                                      << "" << ESTALE;
    }
    void realPathOfAnOpenFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, change);
        QFETCH(QString, path);
        QFETCH(int, code);
        TestSupport::TemporaryHome home;
        const MountsBelow mounts(home.path());
        const QString opened = home.filePath(folder);
        QVERIFY(QDir().mkpath(opened));
        QVERIFY(QDir().mkpath(home.filePath("elsewhere")));
        const Descriptor fd(::open(QFile::encodeName(opened).constData(), O_PATH | O_DIRECTORY));
        QVERIFY(fd.isValid());
        if (change == QLatin1String("moved"))
            QVERIFY(QDir().rename(opened, home.filePath("elsewhere/dir")));
        if (change == QLatin1String("removed"))
            QVERIFY(QDir().rmdir(opened));
        if (change == QLatin1String("mounted over")) {
            if (const int refused = bindMount(home.filePath("elsewhere"), opened))
                QSKIP(qPrintable("mounting is not permitted here: " + qt_error_string(refused)));
        }

        errno = 0;
        const std::optional<QByteArray> real = FileSystemBoundary::realPathOf(fd.get());
        if (path.isEmpty()) {
            QVERIFY(!real);
            QCOMPARE(errno, code);
        } else {
            QVERIFY2(real, qPrintable(qt_error_string(errno)));
            QCOMPARE(*real, QFile::encodeName(home.filePath(path)));
        }
        if (change == QLatin1String("removed")) {
            QString message;
            QVERIFY(!Trash::moveItem(fd.get(), "cache", QFile::encodeName(opened + "/cache"), &message));
            QCOMPARE(message, qt_error_string(ENOENT));
            QVERIFY(isEmptyOrMissing(home.filePath(".local/share/Trash/files")));
            QVERIFY(isEmptyOrMissing(home.filePath(".local/share/Trash/info")));
        }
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

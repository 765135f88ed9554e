#include "TestSupport.h"
#include "sizing/DirectorySizer.h"

#include <QDirIterator>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// What the sizer's threads take over from the process when they start. This process holds its record
// locks and the write end of a pipe before anything in it is sized, so the threads start, at the first
// sizing, with these in the process.
class TestSizerThreads : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir{TestSupport::fixtureRoot() + QStringLiteral("/sizer-threads-XXXXXX")};
    QString m_tree;
    qint64 m_treeBytes = 0;
    int m_pipe[2] = {-1, -1};
    // Descriptors through which this process holds its locks (kept open: closing one would drop them).
    QList<int> m_locks;

    // Four chains of nine folders with a file in each: the splitting lists the first levels, the walks
    // the deeper ones.
    static QString level(int chain, int depth)
    {
        QString relative = QStringLiteral("/chain-%1").arg(chain);
        for (int index = 1; index <= depth; ++index)
            relative += QStringLiteral("/l%1").arg(index);
        return relative;
    }

    // True when a child process finds the lock of `type` that this process holds on `path`.
    static bool lockSeenFromChild(const QString& path, short type)
    {
        const QByteArray name = QFile::encodeName(path);
        const pid_t parent = ::getpid();
        const pid_t child = ::fork();
        if (child < 0)
            return false;
        if (child == 0) {
            const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            struct flock query = {};
            query.l_type = F_WRLCK;
            query.l_whence = SEEK_SET;
            if (fd < 0 || ::fcntl(fd, F_GETLK, &query) != 0)
                ::_exit(2);
            ::_exit(query.l_type == type && query.l_pid == parent ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private slots:
    void initTestCase()
    {
        QDir().mkpath(TestSupport::fixtureRoot());
        QVERIFY(m_dir.isValid());
        m_tree = m_dir.path() + QStringLiteral("/tree");
        for (int chain = 0; chain < 4; ++chain) {
            for (int depth = 0; depth <= 9; ++depth)
                TestSupport::writeFile(m_tree + level(chain, depth) + QStringLiteral("/file.bin"),
                                       QByteArray(700, 'f'));
        }
        QDirIterator it(m_tree, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            struct stat status;
            QVERIFY(::lstat(QFile::encodeName(it.next()).constData(), &status) == 0);
            m_treeBytes += qint64(status.st_blocks) * 512;
        }

        QVERIFY(::pipe(m_pipe) == 0);
        for (const int fd : m_pipe)
            QVERIFY(::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0);
        const struct
        {
            QString path;
            short type;
        } locks[] = {
            {m_tree + level(0, 1), F_RDLCK},
            {m_tree + level(1, 7), F_RDLCK},
            {m_tree + level(2, 5) + QStringLiteral("/file.bin"), F_WRLCK},
        };
        for (const auto& lock : locks) {
            const int fd = ::open(QFile::encodeName(lock.path).constData(),
                                  (lock.type == F_WRLCK ? O_RDWR : O_RDONLY) | O_CLOEXEC);
            QVERIFY(fd >= 0);
            struct flock request = {};
            request.l_type = lock.type;
            request.l_whence = SEEK_SET;
            QVERIFY(::fcntl(fd, F_SETLK, &request) == 0);
            m_locks.append(fd);
        }
    }

    void cleanupTestCase()
    {
        for (const int fd : std::as_const(m_locks))
            ::close(fd);
        for (const int fd : m_pipe) {
            if (fd >= 0)
                ::close(fd);
        }
    }

    // POSIX record locks belong to the process (on Linux, to the descriptor table that took them): the
    // sizer's threads open and close the locked folders (and could close copies of the process's
    // descriptors) without releasing a lock the process holds, whether the splitting or a walk meets
    // the folder.
    void recordLocksOutliveSizing_data()
    {
        QTest::addColumn<QString>("locked");
        QTest::addColumn<int>("type");
        QTest::newRow("folder met while splitting") << level(0, 1) << int(F_RDLCK);
        QTest::newRow("folder met by a walk") << level(1, 7) << int(F_RDLCK);
        QTest::newRow("file in the tree") << level(2, 5) + QStringLiteral("/file.bin") << int(F_WRLCK);
    }
    void recordLocksOutliveSizing()
    {
        QFETCH(QString, locked);
        QFETCH(int, type);
#if !defined(__linux__)
        // Elsewhere the threads share the process's table, and closing any descriptor of a file there
        // releases the process's locks on it.
        if (type == F_RDLCK)
            QSKIP("only Linux gives a thread a descriptor table of its own");
#endif
        QVERIFY(lockSeenFromChild(m_tree + locked, short(type)));
        QCOMPARE(DirectorySizer::size(m_tree, false), m_treeBytes);
        QVERIFY(lockSeenFromChild(m_tree + locked, short(type)));
    }

    // The threads hold none of the process's descriptors: once the process closes a pipe's write end,
    // its reader sees the end of the output although the threads live on.
    void pipeEndsWhenTheProcessClosesIt()
    {
        QCOMPARE(DirectorySizer::size(m_tree, false), m_treeBytes);
        ::close(m_pipe[1]);
        m_pipe[1] = -1;
        pollfd reader = {m_pipe[0], POLLIN, 0};
        QCOMPARE(::poll(&reader, 1, 5000), 1);
        char byte = 0;
        QCOMPARE(::read(m_pipe[0], &byte, 1), ssize_t(0));
        QCOMPARE(DirectorySizer::size(m_tree, false), m_treeBytes);
    }
};

QTEST_GUILESS_MAIN(TestSizerThreads)
#include "tst_sizerthreads.moc"

/*
 * Runs small shell scripts through the command runner and checks what comes back: the text of
 * standard output on success, an empty optional on failure. The tests cover exit codes, text
 * encoding, the output cap, the time limit, children that outlive or leave the tool, and parallel
 * calls, then the search for a binary among candidates. Each test, and each row of a data-driven
 * one, gets a fresh temporary home in init(), where its scripts and pid files are written. Scripts
 * that sleep or write without end are bounded by the runner, so elapsed time is part of what is
 * checked.
 */
#include "system/CommandRunner.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QtTest>

#include <optional>
#include <signal.h>
#include <thread>
#include <vector>

using namespace TestSupport;

namespace {

// True while the process runs (a zombie waiting to be reaped has ended).
bool isRunning(pid_t pid)
{
    // Signal 0 delivers nothing and only asks whether the process can be signalled; any error
    // counts as ended.
    if (::kill(pid, 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // The process answered just before, so without a readable stat file it is taken to be running.
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The line reads like "123 (yes) Z 1 ...", and the name in brackets may itself contain a
    // bracket, so the last one is the reliable mark. Here it is at position 8, and the state
    // letter follows two further on, at 10.
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) != "Z";
}

} // namespace

class TestCommandRunner : public QObject
{
    Q_OBJECT

private:
    // Writes the script into the current home and returns its full path. A second call with the
    // same name in one test would replace the first script.
    QString script(const QString& name, const QByteArray& body)
    {
        const QString path = m_home->filePath(QStringLiteral("bin/") + name);
        writeScript(path, body);
        return path;
    }

    // Replaced before and dropped after each row, so scripts and pid files from one row cannot
    // reach the next.
    std::unique_ptr<TemporaryHome> m_home;

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(m_home->isValid());
    }
    void cleanup() { m_home.reset(); }

    void runsTool_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("arguments");
        // An empty optional stands for a failed call; an optional holding an empty string is a
        // success without output. The rows keep the two apart.
        QTest::addColumn<std::optional<QString>>("expected");

        QTest::newRow("ok, exit 0") << QByteArray("echo ok\n") << QStringList()
                                    << std::optional<QString>(QStringLiteral("ok\n"));
        QTest::newRow("no trailing newline")
            << QByteArray("printf ok\n") << QStringList() << std::optional<QString>(QStringLiteral("ok"));
        // Text already written does not rescue a call whose tool exits with an error.
        QTest::newRow("stderr and exit 1") << QByteArray("echo partial\necho broken >&2\nexit 1\n")
                                           << QStringList() << std::optional<QString>();
        QTest::newRow("stderr only, exit 0 gives empty text")
            << QByteArray("echo noise >&2\n") << QStringList() << std::optional<QString>(QString());
        QTest::newRow("empty output, exit 0")
            << QByteArray("exit 0\n") << QStringList() << std::optional<QString>(QString());
        // The doubled backslash leaves the octal escape to the shell's printf, which then writes
        // the raw byte. Output that is not valid UTF-8 fails the call instead of being repaired.
        QTest::newRow("invalid UTF-8")
            << QByteArray("printf 'a\\377b'\n") << QStringList() << std::optional<QString>();
        // The last byte announces a two-byte character whose second byte never comes, which must
        // be noticed at the end of the output.
        QTest::newRow("UTF-8 cut off at the end")
            << QByteArray("printf 'a\\303'\n") << QStringList() << std::optional<QString>();
        QTest::newRow("valid UTF-8") << QByteArray("printf '\\344\\270\\255'\n") << QStringList()
                                     << std::optional<QString>(QStringLiteral("中"));
        // The script prints each argument in brackets. A shell in between would split the words,
        // expand $HOME and the star or cut at the semicolon; the last argument is empty and must
        // still arrive as [].
        QTest::newRow("arguments reach the tool as they are, no shell")
            << QByteArray("for a in \"$@\"; do printf '[%s]' \"$a\"; done\n")
            << QStringList{QStringLiteral("two words"), QStringLiteral("$HOME"), QStringLiteral("*"),
                           QStringLiteral("a;b"), QString()}
            << std::optional<QString>(QStringLiteral("[two words][$HOME][*][a;b][]"));
        QTest::newRow("signal exit") << QByteArray("echo x\nkill -KILL $$\n") << QStringList()
                                     << std::optional<QString>();
    }
    void runsTool()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, arguments);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(CommandRunner::run(script(QStringLiteral("tool"), body), arguments, 10), expected);
    }

    void readsOutputLargerThanAPipe()
    {
        // 1 MiB: far more than a pipe holds, so the output must be read while the tool runs.
        const QString tool = script(QStringLiteral("big"), "head -c 1048576 /dev/zero | tr '\\0' 'x'\n");
        const std::optional<QString> output = CommandRunner::run(tool, {}, 30);
        QVERIFY(output);
        // tr turned the zero bytes into letters, so one character stands for one byte and the
        // length shows that nothing was lost.
        QCOMPARE(output->size(), 1048576);
        QVERIFY(output->startsWith(QStringLiteral("xxxx")));
    }

    // The output kept is capped: up to the cap the call gives the text, past it the call fails.
    void outputLimit_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<QString>>("expected");
        // The cap is inclusive: 4096 bytes pass with a cap of 4096, and the next row fails with
        // 4097.
        QTest::newRow("exactly at the cap") << QByteArray("head -c 4096 /dev/zero | tr '\\0' x\n")
                                            << std::optional<QString>(QString(4096, QLatin1Char('x')));
        QTest::newRow("one byte past the cap")
            << QByteArray("head -c 4097 /dev/zero | tr '\\0' x\n") << std::optional<QString>();
        QTest::newRow("far past the cap, then exit 0")
            << QByteArray("head -c 1048576 /dev/zero\n") << std::optional<QString>();
    }
    void outputLimit()
    {
        QFETCH(QByteArray, body);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(CommandRunner::run(script(QStringLiteral("tool"), body), {}, 30, 4096), expected);
    }

    // A tool that writes without end is ended once it passes the cap, long before its time limit, and
    // the call fails; so does one whose child writes (the whole process group is ended).
    void endlessOutputEndsTheTool_data()
    {
        QTest::addColumn<QByteArray>("body");
        // exec replaces the shell with yes under the same process id, so the id written beforehand
        // is that of the writer.
        QTest::newRow("the tool writes") << QByteArray("echo $$ > \"$1\"\nexec yes\n");
        // $! is the id of the background child. The shell stays in wait, so ending the tool alone
        // would leave the writer running.
        QTest::newRow("its child writes") << QByteArray("yes &\necho $! > \"$1\"\nwait\n");
    }
    void endlessOutputEndsTheTool()
    {
        QFETCH(QByteArray, body);
        const QString pidFile = m_home->filePath(QStringLiteral("writer.pid"));
        constexpr double timeLimit = 120;
        QElapsedTimer timer;
        timer.start();
        const std::optional<QString> output =
            CommandRunner::run(script(QStringLiteral("endless"), body), {pidFile}, timeLimit, 1024 * 1024);
        QVERIFY2(timer.elapsed() < qint64(timeLimit * 1000), "the tool ran to its time limit");
        QCOMPARE(output, std::optional<QString>());

        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const pid_t writer = pid_t(file.readAll().trimmed().toInt());
        // An empty or unreadable pid file gives 0, and kill() would take 0 as the caller's own
        // process group.
        QVERIFY(writer > 1);
        // Tried repeatedly, as the writer may need a moment to disappear after the call has
        // returned.
        QTRY_VERIFY2(!isRunning(writer), "the writer still runs");
    }

    void cannotStart_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("createPlainFile");
        QTest::newRow("missing") << QStringLiteral("bin/none") << false;
        QTest::newRow("not executable") << QStringLiteral("bin/plain") << true;
        QTest::newRow("a folder") << QStringLiteral("bin") << false;
    }
    void cannotStart()
    {
        QFETCH(QString, relative);
        QFETCH(bool, createPlainFile);
        // Needed for the row that names the folder itself; it also means that the missing tool is
        // looked for in a folder that exists.
        QDir().mkpath(m_home->filePath(QStringLiteral("bin")));
        // The content would run as a script, so only the missing execute permission stands in the
        // way.
        if (createPlainFile)
            writeFile(m_home->filePath(relative), "#!/bin/sh\necho ok\n");
        QCOMPARE(CommandRunner::run(m_home->filePath(relative), {}, 5), std::optional<QString>());
        QCOMPARE(CommandRunner::run(QString(), {}, 5), std::optional<QString>());
    }

    // The limit bounds the whole call: whatever the tool does, the call ends within the limit plus
    // the termination grace, long before the tool would have ended by itself.
    void timeLimitBoundsTheCall_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<QString>>("expected");

        QTest::newRow("sleeper") << QByteArray("echo started\nsleep 30\n") << std::optional<QString>();
        // An empty trap makes the shell ignore SIGTERM, so only the SIGKILL after the grace period
        // ends it.
        QTest::newRow("ignores SIGTERM")
            << QByteArray("trap '' TERM\necho started\nsleep 30\necho late\n") << std::optional<QString>();
        // Closing standard output gives the reader its end of file at once, but that must not be
        // taken for the end of the tool.
        QTest::newRow("closes its output and keeps running")
            << QByteArray("exec >&-\nsleep 30\n") << std::optional<QString>();
        // The sleep runs in the background because a shell runs a trap only after its foreground
        // command ends, whereas wait is interrupted at once. The tool then exits with 0 within the
        // grace period, so its text counts although the limit had passed.
        QTest::newRow("catches SIGTERM and exits 0 with what it wrote")
            << QByteArray("trap 'echo caught; exit 0' TERM\necho before\nsleep 30 &\nwait\n")
            << std::optional<QString>(QStringLiteral("before\ncaught\n"));
        // The child inherits the output and keeps the pipe open for 30 seconds. The tool's own
        // exit status decides the result, and what was written until then is returned.
        QTest::newRow("exits 0 but a background child holds the output")
            << QByteArray("sleep 30 &\necho started\nexit 0\n")
            << std::optional<QString>(QStringLiteral("started\n"));
    }
    void timeLimitBoundsTheCall()
    {
        QFETCH(QByteArray, body);
        QFETCH(std::optional<QString>, expected);
        const QString tool = script(QStringLiteral("slow"), body);
        // The limit, the grace between SIGTERM and SIGKILL, and a margin for a loaded machine.
        constexpr double limitSeconds = 0.3;
        constexpr qint64 graceMs = 2000;
        constexpr qint64 marginMs = 1000;
        // 300 + 2000 + 1000 = 3300 ms, far below the 30 seconds that the scripts would sleep.
        constexpr qint64 boundMs = qint64(limitSeconds * 1000) + graceMs + marginMs;
        QElapsedTimer timer;
        timer.start();
        const std::optional<QString> output = CommandRunner::run(tool, {}, limitSeconds);
        QVERIFY2(timer.elapsed() < boundMs, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(output, expected);
    }

    void childInAnotherSessionDoesNotHoldTheCall()
    {
        // The grandchild leaves the tool's process group, so no signal reaches it; the call still ends
        // once the group has been killed, without waiting for the pipe to close.
        const QString pidFile = m_home->filePath(QStringLiteral("escaped.pid"));
        // setsid puts the inner shell into a new session and so into a new process group. It notes
        // its id in the file named by its first argument, and exec keeps that id for the sleep.
        const QString tool = script(QStringLiteral("escape"),
                                    "setsid sh -c 'echo $$ > \"$1\"; exec sleep 30' sh \"$1\" &\nsleep 30\n");
        QElapsedTimer timer;
        timer.start();
        const std::optional<QString> output = CommandRunner::run(tool, {pidFile}, 0.3);
        // Taken before the cleanup below, so that only the call itself is measured.
        const qint64 elapsed = timer.elapsed();

        QFile file(pidFile);
        if (file.open(QIODevice::ReadOnly)) {
            const int pid = file.readAll().trimmed().toInt();
            // No signal from the runner reaches this process, so the test ends it, and does so
            // before the checks, as a failing one would return and leave it sleeping.
            if (pid > 1)
                ::kill(pid, SIGKILL);
        }
        // Half of the 30 seconds the grandchild sleeps: a call that waited for the pipe to close
        // could not stay below it.
        QVERIFY2(elapsed < 15000, qPrintable(QString::number(elapsed)));
        QCOMPARE(output, std::optional<QString>());
    }

    void manyCallsAtOnce()
    {
        const QString tool = script(QStringLiteral("echoer"), "echo \"$1\"\n");
        constexpr int count = 12;
        // Given its full size beforehand, so each thread writes only its own element and no lock
        // is needed. The results are read after all threads have been joined.
        std::vector<std::optional<QString>> outputs(count);
        std::vector<std::thread> threads;
        for (int index = 0; index < count; ++index)
            threads.emplace_back([&, index] {
                outputs[size_t(index)] = CommandRunner::run(tool, {QString::number(index)}, 20);
            });
        for (std::thread& thread : threads)
            thread.join();
        for (int index = 0; index < count; ++index)
            QCOMPARE(outputs[size_t(index)],
                     std::optional<QString>(QString::number(index) + QLatin1Char('\n')));
    }

    void findBinary_data()
    {
        // A leading ~ is left for findBinary to resolve, while the word HOME is a placeholder that
        // the test replaces with the temporary home's path.
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<QStringList>("executables");
        QTest::addColumn<QStringList>("plainFiles");
        QTest::addColumn<QString>("expected"); // relative to home; empty for none

        QTest::newRow("tilde first wins over an existing second")
            << QStringList{QStringLiteral("~/.local/bin/tool"), QStringLiteral("HOME/opt/tool")}
            << QStringList{QStringLiteral(".local/bin/tool"), QStringLiteral("opt/tool")} << QStringList()
            << QStringLiteral(".local/bin/tool");
        QTest::newRow("non-executable first is passed over")
            << QStringList{QStringLiteral("~/.local/bin/tool"), QStringLiteral("HOME/opt/tool")}
            << QStringList{QStringLiteral("opt/tool")} << QStringList{QStringLiteral(".local/bin/tool")}
            << QStringLiteral("opt/tool");
        QTest::newRow("only non-executable files")
            << QStringList{QStringLiteral("~/.local/bin/tool"), QStringLiteral("HOME/opt/tool")}
            << QStringList() << QStringList{QStringLiteral(".local/bin/tool"), QStringLiteral("opt/tool")}
            << QString();
        // The script inside opt makes it an existing folder. Folders usually carry execute
        // permission too, so checking that permission alone would accept it.
        QTest::newRow("a folder is not a tool")
            << QStringList{QStringLiteral("~/opt"), QStringLiteral("~/bin/tool")}
            << QStringList{QStringLiteral("opt/inner"), QStringLiteral("bin/tool")} << QStringList()
            << QStringLiteral("bin/tool");
        QTest::newRow("nothing there") << QStringList{QStringLiteral("~/none"), QStringLiteral("HOME/none")}
                                       << QStringList() << QStringList() << QString();
        QTest::newRow("no candidates") << QStringList() << QStringList() << QStringList() << QString();
    }
    void findBinary()
    {
        QFETCH(QStringList, candidates);
        QFETCH(QStringList, executables);
        QFETCH(QStringList, plainFiles);
        QFETCH(QString, expected);
        for (const QString& relative : executables)
            writeScript(m_home->filePath(relative), "exit 0\n");
        for (const QString& relative : plainFiles)
            writeFile(m_home->filePath(relative), "exit 0\n");
        for (QString& candidate : candidates)
            candidate.replace(QStringLiteral("HOME"), m_home->path());

        const std::optional<QString> found = CommandRunner::findBinary(candidates);
        // Handled apart because an empty expected path would otherwise be resolved to the home
        // folder itself.
        if (expected.isEmpty())
            QCOMPARE(found, std::optional<QString>());
        else
            QCOMPARE(found, std::optional<QString>(m_home->filePath(expected)));
    }
};

QTEST_GUILESS_MAIN(TestCommandRunner)
#include "tst_commandrunner.moc"

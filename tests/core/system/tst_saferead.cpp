/*
 * Checks that file reads respect a size limit and do not wait on a named pipe, first in
 * SafeFileRead and then through the readers of simulators, sessions, models and worktrees. Each
 * row gets a fresh home folder from init(), and the readers look for their files under it. In the
 * later tests a kind string ties the steps together: kindPath() places the file, readKind() runs
 * the matching reader, and the described() overloads turn its result into text that a table row
 * can hold. Calls that may meet a pipe go through BlockingReads, so a reader that waits for a
 * writer fails its test.
 */
#include "devices/OllamaModelLister.h"
#include "devices/SimulatorDeviceName.h"
#include "sessions/AgentSessions.h"
#include "sessions/ClaudeProjects.h"
#include "system/SafeFileRead.h"
#include "worktrees/WorktreeDiscovery.h"

#include "BlockingReads.h"
#include "TestSupport.h"

#include <QtTest>

#include <functional>
#include <optional>
#include <sys/time.h>

using namespace TestSupport;

namespace {

// Sets access and modification time together, in whole seconds, and on a link itself instead of
// its target. A failed QVERIFY is recorded but leaves only this helper, so the calling test runs
// on.
void setModified(const QString& path, qint64 secondsSinceEpoch)
{
    const timeval times[2] = {{time_t(secondsSinceEpoch), 0}, {time_t(secondsSinceEpoch), 0}};
    QVERIFY(::lutimes(QFile::encodeName(path).constData(), times) == 0);
}

// What a reader gave, as one comparable text.
QString described(const std::optional<QString>& value)
{
    return value ? *value : QStringLiteral("(none)");
}

// Gives the size of each row, followed by a space and the label text if there is one. Two rows of
// 100 and 7 without labels read "rows: 100, 7", and an empty list reads "rows: ".
QString described(const QList<ScanEntry>& rows)
{
    QStringList parts;
    for (const ScanEntry& row : rows)
        parts.append(QString::number(row.size) +
                     (row.label ? QLatin1Char(' ') + row.label->text() : QString()));
    return QStringLiteral("rows: ") + parts.join(QStringLiteral(", "));
}

// Keeps the absence of a list, "(none)", apart from a list without rows, "rows: ".
QString described(const std::optional<QList<ScanEntry>>& rows)
{
    return rows ? described(*rows) : QStringLiteral("(none)");
}

QString described(const QStringList& texts)
{
    return QStringLiteral("texts: ") + texts.join(QStringLiteral(", "));
}

QString described(const QList<WorktreeInfo>& worktrees)
{
    QStringList names;
    for (const WorktreeInfo& info : worktrees)
        names.append(info.repoName);
    return QStringLiteral("worktrees: ") + names.join(QStringLiteral(", "));
}

// The size given inside is what the lister reports, not the length of this text: it comes back as
// the 100 in "rows: 100, 7".
const QByteArray manifestJson = R"({"config":{"size":100}})";

} // namespace

class TestSafeRead : public QObject
{
    Q_OBJECT

private:
    // Replaced in init() before each data row and dropped in cleanup(), so a pipe or folder made
    // for one row cannot be found by the next. home() may be called only between the two.
    std::unique_ptr<TemporaryHome> m_home;

    QString home(const QString& relative) const { return m_home->filePath(relative); }

    // Where each kind of file lies, relative to the home folder.
    static QString kindPath(const QString& kind)
    {
        if (kind == QLatin1String("device property list"))
            return QStringLiteral("Library/Developer/CoreSimulator/Devices/DEVICE/device.plist");
        // Two kinds share this one log, because two different readers take it in.
        if (kind == QLatin1String("newest Claude Code log") || kind == QLatin1String("Claude Code seed"))
            return QStringLiteral(".claude/projects/-work-app/new.jsonl");
        if (kind == QLatin1String("Codex session log"))
            return QStringLiteral(".codex/sessions/2025/05/14/rollout.jsonl");
        if (kind == QLatin1String("Ollama manifest"))
            return QStringLiteral(".ollama/models/manifests/registry.ollama.ai/library/big/latest");
        if (kind == QLatin1String("worktree pointer file"))
            return QStringLiteral(".codex/worktrees/a1/proj/.git");
        // Serves "Codex database", the one kind not named above. A new kind needs its own branch
        // both here and in readKind(), or it ends up at this path.
        return QStringLiteral(".codex/state_5.sqlite");
    }

    // The files every kind is found beside: one sound file of its kind where the kind has a list.
    void writeNeighbours()
    {
        // The text is 20 bytes long with its newline, which is the figure expected as "rows: 20"
        // when the newest log is a pipe.
        writeFile(home(QStringLiteral(".claude/projects/-work-app/old.jsonl")), "{\"cwd\":\"/work/app\"}\n");
        // Backdated so that new.jsonl, made later with the current time, is clearly the newest log
        // of the project. Without this the two times could be too close to decide the order.
        setModified(home(QStringLiteral(".claude/projects/-work-app/old.jsonl")), 1'600'000'000);
        writeFile(home(QStringLiteral(".codex/sessions/2025/05/14/other.jsonl")), "{\"cwd\":\"/w\"}\n");
        writeFile(home(QStringLiteral(".ollama/models/manifests/registry.ollama.ai/library/small/latest")),
                  R"({"config":{"size":7}})");
    }

    // Runs the reader of `kind` and describes what it gave.
    static QString readKind(const QString& kind)
    {
        // The readers search below QDir::homePath(), while the fixtures are written through
        // home(). Both have to name the same folder, which is what TemporaryHome provides.
        if (kind == QLatin1String("device property list"))
            return described(SimulatorDeviceName::read(
                QDir::homePath() + QStringLiteral("/Library/Developer/CoreSimulator/Devices/DEVICE")));
        if (kind == QLatin1String("newest Claude Code log"))
            return described(ClaudeProjects::sessionEntries());
        if (kind == QLatin1String("Claude Code seed"))
            return described(ClaudeProjects::workspaceSeeds());
        // Only the number of sessions is compared. The limit of 10 lies above the two files that a
        // row can place, so it cannot hide one of them.
        if (kind == QLatin1String("Codex session log"))
            return QString::number(AgentSessions::largestCodexSessions(10).size()) +
                   QStringLiteral(" sessions");
        if (kind == QLatin1String("Ollama manifest"))
            return described(
                OllamaModelLister::entries(QDir::homePath() + QStringLiteral("/.ollama/models")));
        if (kind == QLatin1String("worktree pointer file"))
            return described(WorktreeDiscovery::discoverAll());
        return described(WorktreeDiscovery::codexSessionSeeds());
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(m_home->isValid());
    }
    void cleanup() { m_home.reset(); }

    // The kind is a short recipe that whole() decodes: "file N" is a file of N bytes, "link X" is
    // a symbolic link to a separate target, and "missing" creates nothing. All rows are read with
    // a limit of 16 bytes.
    void whole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("refuseLinks");
        QTest::addColumn<std::optional<QByteArray>>("expected");

        const std::optional<QByteArray> none;
        const std::optional<QByteArray> eight("12345678");
        QTest::newRow("regular file below the limit") << QStringLiteral("file 8") << false << eight;
        QTest::newRow("regular file at the limit")
            << QStringLiteral("file 16") << false << std::optional<QByteArray>(QByteArray(16, 'x'));
        // A file past the limit is refused as a whole, not cut: 17 bytes against 16 give no value.
        QTest::newRow("one byte past the limit") << QStringLiteral("file 17") << false << none;
        // Reading nothing from an empty file is a success, so a value holding no bytes is
        // expected, unlike the missing file below.
        QTest::newRow("empty file") << QStringLiteral("file 0") << false << std::optional<QByteArray>("");
        QTest::newRow("missing") << QStringLiteral("missing") << false << none;
        QTest::newRow("folder") << QStringLiteral("folder") << false << none;
        QTest::newRow("named pipe") << QStringLiteral("fifo") << false << none;
        // Reached through a link to /dev/null. Links are followed in this row, so the refusal must
        // come from what the link leads to.
        QTest::newRow("device") << QStringLiteral("device") << false << none;
        QTest::newRow("link to a file, followed") << QStringLiteral("link file") << false << eight;
        // Differs from the row above only in refuseLinks, so the link alone decides the outcome.
        QTest::newRow("link to a file, refused") << QStringLiteral("link file") << true << none;
        QTest::newRow("link to a named pipe") << QStringLiteral("link fifo") << false << none;
        QTest::newRow("dangling link") << QStringLiteral("link missing") << false << none;
    }
    void whole()
    {
        QFETCH(QString, kind);
        QFETCH(bool, refuseLinks);
        QFETCH(std::optional<QByteArray>, expected);

        const QString path = home(QStringLiteral("item"));
        const QString target = home(QStringLiteral("target"));
        // mid(5) skips the five characters of "file ", so "file 17" gives 17 bytes. Size 8 gets
        // the digits that the expected value holds.
        if (kind.startsWith(QLatin1String("file ")))
            writeFile(path, kind == QLatin1String("file 8") ? QByteArray("12345678")
                                                            : QByteArray(kind.mid(5).toInt(), 'x'));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (kind == QLatin1String("fifo"))
            QVERIFY(BlockingReads::makeFifo(path));
        else if (kind == QLatin1String("device"))
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        // For the link kinds the object is made at target, and path becomes the link to it. "link
        // missing" matches neither branch, so its link is left dangling.
        if (kind == QLatin1String("link file"))
            writeFile(target, "12345678");
        else if (kind == QLatin1String("link fifo"))
            QVERIFY(BlockingReads::makeFifo(target));
        if (kind.startsWith(QLatin1String("link ")))
            QVERIFY(QFile::link(target, path));

        const SafeFileRead::Links links =
            refuseLinks ? SafeFileRead::Links::refuse : SafeFileRead::Links::follow;
        // Starts with a value that no row expects, so a read that never ran cannot pass for one
        // that gave nothing.
        std::optional<QByteArray> data = QByteArray("not read");
        // When path is only a link, the pipe to be watched is the target behind it.
        QVERIFY(BlockingReads::endsWithoutBlocking([&] { data = SafeFileRead::whole(path, 16, links); },
                                                   kind == QLatin1String("link fifo") ? target : path));
        QCOMPARE(data, expected);
    }

    void head_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<std::optional<QByteArray>>("expected");
        // Unlike whole(), head() cuts at its limit instead of refusing: with a limit of 4, ten
        // bytes give "0123". A file shorter than the limit is no failure.
        QTest::newRow("longer file: its beginning")
            << QStringLiteral("long") << std::optional<QByteArray>("0123");
        QTest::newRow("shorter file: all of it")
            << QStringLiteral("short") << std::optional<QByteArray>("01");
        QTest::newRow("named pipe") << QStringLiteral("fifo") << std::optional<QByteArray>();
        QTest::newRow("folder") << QStringLiteral("folder") << std::optional<QByteArray>();
    }
    void head()
    {
        QFETCH(QString, kind);
        QFETCH(std::optional<QByteArray>, expected);
        const QString path = home(QStringLiteral("item"));
        if (kind == QLatin1String("long"))
            writeFile(path, "0123456789");
        else if (kind == QLatin1String("short"))
            writeFile(path, "01");
        else if (kind == QLatin1String("fifo"))
            QVERIFY(BlockingReads::makeFifo(path));
        else
            QVERIFY(QDir().mkpath(path));
        std::optional<QByteArray> data = QByteArray("not read");
        QVERIFY(BlockingReads::endsWithoutBlocking([&] { data = SafeFileRead::head(path, 4); }, path));
        QCOMPARE(data, expected);
    }

    // Each file the program reads for itself, replaced by a named pipe: the reader gives what it gives
    // for a missing file, and returns at once instead of waiting for a writer.
    void namedPipeInPlaceOfEachKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("device property list")
            << QStringLiteral("device property list") << QStringLiteral("(none)");
        // The older log still counts toward the project; the newest gives no working directory.
        QTest::newRow("newest Claude Code log")
            << QStringLiteral("newest Claude Code log") << QStringLiteral("rows: 20");
        QTest::newRow("Claude Code seed") << QStringLiteral("Claude Code seed") << QStringLiteral("texts: ");
        // Only other.jsonl, written by writeNeighbours(), is counted; the pipe beside it does not
        // become a second session.
        QTest::newRow("Codex session log")
            << QStringLiteral("Codex session log") << QStringLiteral("1 sessions");
        // The 7 belongs to the neighbouring manifest, so one unreadable manifest must not cost the
        // rest of the list.
        QTest::newRow("Ollama manifest") << QStringLiteral("Ollama manifest") << QStringLiteral("rows: 7");
        QTest::newRow("worktree pointer file")
            << QStringLiteral("worktree pointer file") << QStringLiteral("worktrees: ");
        QTest::newRow("Codex database") << QStringLiteral("Codex database") << QStringLiteral("texts: ");
    }
    void namedPipeInPlaceOfEachKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        writeNeighbours();
        const QString fifo = home(kindPath(kind));
        // The folder must exist before a pipe can be made in it, and for the property list and the
        // worktree pointer no neighbour has created it.
        QVERIFY(QDir().mkpath(QFileInfo(fifo).absolutePath()));
        QVERIFY(BlockingReads::makeFifo(fifo));

        // Stays empty if the reader never runs, which no row expects, since each expected text has
        // some content.
        QString result;
        QVERIFY2(BlockingReads::endsWithoutBlocking([&] { result = readKind(kind); }, fifo),
                 "the reader waited on the named pipe");
        QCOMPARE(result, expected);
    }

    // Each kind that is read whole, larger than its limit: not taken in, as if it were unreadable;
    // at its limit it is still read.
    void oversizedFileOfEachKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("expected");
        // Taken from the readers' own constants, so the rows follow when a limit changes. Each
        // kind gets a pair of rows, at the limit and one byte above it, to pin down the exact
        // boundary.
        const qint64 plist = SimulatorDeviceName::plistByteLimit;
        const qint64 manifest = OllamaModelLister::manifestByteLimit;
        const qint64 pointer = WorktreeDiscovery::pointerFileByteLimit;
        QTest::newRow("device property list at its limit")
            << QStringLiteral("device property list") << plist << QStringLiteral("Big");
        QTest::newRow("device property list past its limit")
            << QStringLiteral("device property list") << plist + 1 << QStringLiteral("(none)");
        // At the limit both manifests are listed. With one more byte the padded one drops out and
        // the neighbour's 7 remains.
        QTest::newRow("Ollama manifest at its limit")
            << QStringLiteral("Ollama manifest") << manifest << QStringLiteral("rows: 100, 7");
        QTest::newRow("Ollama manifest past its limit")
            << QStringLiteral("Ollama manifest") << manifest + 1 << QStringLiteral("rows: 7");
        QTest::newRow("worktree pointer file at its limit")
            << QStringLiteral("worktree pointer file") << pointer << QStringLiteral("worktrees: proj");
        QTest::newRow("worktree pointer file past its limit")
            << QStringLiteral("worktree pointer file") << pointer + 1 << QStringLiteral("worktrees: ");
    }
    void oversizedFileOfEachKind()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, size);
        QFETCH(QString, expected);
        writeNeighbours();
        QByteArray contents;
        QByteArray tail;
        // Each format is split into a beginning and a tail so that the padding falls between them.
        // Here it lands between the closing dict and plist tags, which keeps the XML well formed
        // and means that a read cut short would lose the end of the document.
        if (kind == QLatin1String("device property list")) {
            contents = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                       "<key>name</key><string>Big</string></dict>";
            tail = "</plist>\n";
        } else if (kind == QLatin1String("Ollama manifest")) {
            contents = manifestJson;
        } else {
            // The path contains the temporary home folder, so its length varies from run to run.
            // The padding is worked out from the actual length and absorbs the difference.
            contents = "gitdir: " + home(QStringLiteral("repo/.git/worktrees/proj")).toUtf8();
            tail = "\n";
        }
        // Padded with white space, which every one of these formats allows.
        contents += QByteArray(size - contents.size() - tail.size(), ' ') + tail;
        // Makes sure the file tests the intended boundary. If a limit were lower than the length
        // of the unpadded text, the negative count would add no spaces and this comparison would
        // fail.
        QCOMPARE(qint64(contents.size()), size);
        writeFile(home(kindPath(kind)), contents);
        // Called directly, without BlockingReads, because the file is a regular one and there is
        // no writer to wait for.
        QCOMPARE(readKind(kind), expected);
    }
};

QTEST_GUILESS_MAIN(TestSafeRead)
#include "tst_saferead.moc"

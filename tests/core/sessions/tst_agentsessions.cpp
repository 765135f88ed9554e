/*
 * Checks AgentSessions on logs written below a temporary home: how a session's label is made,
 * which logs the Claude and Codex lists contain and in what order, and what removing a row moves
 * to the trash. The helpers claude and codex turn a relative name into a path below each agent's
 * root, where a test writes its logs before it asks for a list. The removal tests pass on the very
 * row they got from the list, because a row stands for the log as it was found and not just for a
 * path. Several tests add decoys that a looser search would list, or a looser removal would take.
 */
#include "entries/EntryLabel.h"
#include "sessions/AgentSessions.h"
#include "sessions/SessionFiles.h"

#include "RawNames.h"
#include "TestSupport.h"

#include <QTimeZone>
#include <QtTest>

#include <cerrno>
#include <optional>
#include <sys/time.h>

using namespace TestSupport;

namespace {

// Sets access and modification time alike, in whole seconds since the epoch, so the time zone of
// the QDateTime doesn't matter. A failing QVERIFY marks the test as failed but returns only from
// this helper, so the caller goes on.
void setModified(const QString& path, const QDateTime& when)
{
    const time_t seconds = time_t(when.toSecsSinceEpoch());
    timeval times[2] = {{seconds, 0}, {seconds, 0}};
    QVERIFY(::utimes(QFile::encodeName(path).constData(), times) == 0);
}

// Makes a log of an exact size that still starts with a readable cwd. For "/w" and 100 the JSON
// line takes 13 bytes and 87 spaces follow. A line longer than size isn't cut, and cwd isn't
// escaped, so it must hold no quotes or backslashes.
QByteArray logOf(const QString& cwd, int size)
{
    QByteArray line = "{\"cwd\":\"" + cwd.toUtf8() + "\"}\n";
    return line.leftJustified(size, ' ');
}

// An entry without a label gives a null string, so a missing label shows up as a failed comparison
// and an empty optional is never dereferenced.
QString labelOf(const ScanEntry& entry)
{
    return entry.label ? entry.label->text() : QString();
}

} // namespace

class TestAgentSessions : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;

    // The first part of the relative name is the project folder, and the logs lie directly inside
    // it.
    QString claude(const QString& relative) const
    {
        return m_home->filePath(QStringLiteral(".claude/projects/") + relative);
    }
    QString codex(const QString& relative) const
    {
        return m_home->filePath(QStringLiteral(".codex/sessions/") + relative);
    }
    // Keeps the order of the rows, so comparing the result with a list of paths also checks the
    // ranking.
    QStringList urls(const QList<ScanEntry>& rows) const
    {
        QStringList list;
        for (const ScanEntry& row : rows)
            list.append(row.url);
        return list;
    }

private slots:
    // Runs before each data row, but after the _data function has filled the table. A _data
    // function therefore can't use m_home.
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(m_home->isValid());
    }
    void cleanup() { m_home.reset(); }

    void sessionLabel_data()
    {
        // The home path isn't known while the table is filled, so a placeholder is stored and the
        // test replaces it.
        QTest::addColumn<std::optional<QString>>("cwd"); // "HOME" stands for the home path
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<std::optional<QDateTime>>("modified");
        QTest::addColumn<QString>("expected");

        const QDateTime march7 = QDateTime(QDate(2025, 3, 7), QTime(15, 4, 5), QTimeZone::utc());
        // Shortly after midnight in a zone nine hours east of UTC: still the previous day in UTC.
        const QDateTime eastMidnight = QDateTime(QDate(2025, 3, 8), QTime(0, 20), QTimeZone(9 * 3600));
        QTest::newRow("cwd below home and date")
            << std::optional<QString>(QStringLiteral("HOME/code/app")) << QStringLiteral("abc.jsonl")
            << std::optional<QDateTime>(march7) << QStringLiteral("~/code/app · 2025-03-07");
        QTest::newRow("cwd is home") << std::optional<QString>(QStringLiteral("HOME"))
                                     << QStringLiteral("abc.jsonl") << std::optional<QDateTime>(march7)
                                     << QStringLiteral("~ · 2025-03-07");
        QTest::newRow("cwd outside home")
            << std::optional<QString>(QStringLiteral("/opt/x")) << QStringLiteral("abc.jsonl")
            << std::optional<QDateTime>(march7) << QStringLiteral("/opt/x · 2025-03-07");
        // Only the last extension goes: "rollout-2025.01.jsonl" becomes "rollout-2025.01". Cutting
        // at the first dot would leave "rollout-2025".
        QTest::newRow("no cwd: file name without extension")
            << std::optional<QString>() << QStringLiteral("rollout-2025.01.jsonl")
            << std::optional<QDateTime>(march7) << QStringLiteral("rollout-2025.01 · 2025-03-07");
        // Without a date the separator is dropped as well.
        QTest::newRow("no date: first part alone") << std::optional<QString>() << QStringLiteral("abc.jsonl")
                                                   << std::optional<QDateTime>() << QStringLiteral("abc");
        // 00:20 on 8 March, nine hours east, is 15:20 on 7 March in UTC, and the label shows the
        // UTC day.
        QTest::newRow("UTC day east of UTC")
            << std::optional<QString>(QStringLiteral("/w")) << QStringLiteral("a.jsonl")
            << std::optional<QDateTime>(eastMidnight) << QStringLiteral("/w · 2025-03-07");
    }
    void sessionLabel()
    {
        QFETCH(std::optional<QString>, cwd);
        QFETCH(QString, fileName);
        QFETCH(std::optional<QDateTime>, modified);
        QFETCH(QString, expected);
        if (cwd)
            cwd->replace(QStringLiteral("HOME"), m_home->path());
        QCOMPARE(AgentSessions::sessionLabel(cwd, fileName, modified), expected);
    }

    // Neither agent's folder exists in a fresh home, and that must give an empty list.
    void missingRoots()
    {
        QVERIFY(AgentSessions::largestClaudeSessions(10).isEmpty());
        QVERIFY(AgentSessions::largestCodexSessions(10).isEmpty());
    }

    void claudeSessions_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("count");
        QTest::newRow("limit 10, three files") << 10 << 3;
        QTest::newRow("limit 2") << 2 << 2;
        QTest::newRow("limit 0") << 0 << 0;
    }
    // Three logs qualify, with 300, 200 and 100 bytes. The others must be left out: an empty log,
    // an upper-case suffix, a log in a subfolder of a project, a log outside any project and a
    // folder named like a log. The decoys with content have 900 bytes, so one let in by mistake
    // would take first place and fail even the row with limit 2.
    void claudeSessions()
    {
        QFETCH(int, limit);
        QFETCH(int, count);
        const QString app = m_home->filePath(QStringLiteral("code/app"));
        const QDateTime day = QDateTime(QDate(2025, 3, 7), QTime(12, 0), QTimeZone::utc());
        writeFile(claude(QStringLiteral("p1/big.jsonl")), logOf(app, 300));
        // The content isn't JSON and so has no cwd, which makes the label fall back to the file
        // name.
        writeFile(claude(QStringLiteral("p1/nocwd.jsonl")), QByteArray(100, 'x'));
        writeFile(claude(QStringLiteral("p1/empty.jsonl")));
        writeFile(claude(QStringLiteral("p1/CAPS.JSONL")), QByteArray(900, 'x'));
        writeFile(claude(QStringLiteral("p1/sub/deep.jsonl")), QByteArray(900, 'x'));
        writeFile(claude(QStringLiteral("p2/mid.jsonl")), logOf(QStringLiteral("/opt/tools"), 200));
        writeFile(claude(QStringLiteral("stray.jsonl")), QByteArray(900, 'x'));
        QDir().mkpath(claude(QStringLiteral("p2/folder.jsonl")));
        // Done after the writing, since a write would set the modification time to now. Only the
        // three listed logs need a fixed day for their labels.
        for (const char* file : {"p1/big.jsonl", "p1/nocwd.jsonl", "p2/mid.jsonl"})
            setModified(claude(QString::fromLatin1(file)), day);

        const QList<ScanEntry> all = {
            {claude(QStringLiteral("p1/big.jsonl")), 300,
             EntryLabel::literal(QStringLiteral("~/code/app · 2025-03-07"))},
            {claude(QStringLiteral("p2/mid.jsonl")), 200,
             EntryLabel::literal(QStringLiteral("/opt/tools · 2025-03-07"))},
            {claude(QStringLiteral("p1/nocwd.jsonl")), 100,
             EntryLabel::literal(QStringLiteral("nocwd · 2025-03-07"))},
        };
        // The limit keeps the largest logs, not the first ones found: with 2, those of 300 and 200
        // bytes remain.
        QCOMPARE(AgentSessions::largestClaudeSessions(limit), all.mid(0, count));
    }

    // All five logs have 40 bytes, so size can't order them. The reference is what
    // SessionFiles::children returns, so the test assumes no alphabetical order.
    void equalSizesKeepListingOrder()
    {
        for (const char* name : {"a", "b", "c", "d", "e"})
            writeFile(claude(QStringLiteral("p/%1.jsonl").arg(QLatin1String(name))), QByteArray(40, 'x'));
        const QStringList listing =
            SessionFiles::children(claude(QStringLiteral("p"))).value_or(QStringList());
        // A listing that failed has become an empty list through value_or, and this check reports
        // it before the comparison below.
        QCOMPARE(listing.size(), 5);
        QCOMPARE(urls(AgentSessions::largestClaudeSessions(10)), listing);
    }

    // Logs count at any depth, directly in the root and in hidden folders too. Left out are the
    // upper-case suffix, the empty log, the text file and the folder "dir.jsonl". The 900-byte
    // decoys would outrank the 500-byte log if they were let in.
    void codexSessionsAtAnyDepth()
    {
        const QDateTime day = QDateTime(QDate(2024, 12, 31), QTime(23, 59), QTimeZone::utc());
        writeFile(codex(QStringLiteral("2024/12/31/rollout-a.jsonl")),
                  logOf(QStringLiteral("/srv/repo"), 500));
        writeFile(codex(QStringLiteral("top.jsonl")), QByteArray(50, 'x'));
        writeFile(codex(QStringLiteral(".hidden/h.jsonl")), QByteArray(70, 'x'));
        writeFile(codex(QStringLiteral("2024/12/31/rollout-b.JSONL")), QByteArray(900, 'x'));
        writeFile(codex(QStringLiteral("2024/12/31/empty.jsonl")));
        writeFile(codex(QStringLiteral("2024/notes.txt")), QByteArray(900, 'x'));
        QDir().mkpath(codex(QStringLiteral("2024/dir.jsonl/inner")));
        setModified(codex(QStringLiteral("2024/12/31/rollout-a.jsonl")), day);

        const QList<ScanEntry> rows = AgentSessions::largestCodexSessions(10);
        QCOMPARE(urls(rows),
                 (QStringList{codex(QStringLiteral("2024/12/31/rollout-a.jsonl")),
                              codex(QStringLiteral(".hidden/h.jsonl")), codex(QStringLiteral("top.jsonl"))}));
        QCOMPARE(rows.first().size, 500);
        QCOMPARE(labelOf(rows.first()), QStringLiteral("/srv/repo · 2024-12-31"));
        // This log keeps the time at which it was written, so its label is checked only up to the
        // separator.
        QVERIFY(labelOf(rows.last()).startsWith(QStringLiteral("top · ")));
    }

    void remove()
    {
        const QString file = claude(QStringLiteral("p/s.jsonl"));
        writeFile(file, "{}\n");
        const QList<ScanEntry> rows = AgentSessions::largestClaudeSessions(10);
        QCOMPARE(urls(rows), QStringList{file});
        QVERIFY(AgentSessions::remove(rows.first()));
        QVERIFY(!QFileInfo::exists(file));
        // Removing means moving: the log has to turn up in the trash under its own name.
        QVERIFY(QFileInfo::exists(m_home->filePath(QStringLiteral(".local/share/Trash/files/s.jsonl"))));
        // The log is gone by now, so using the same row again must report failure.
        QVERIFY(!AgentSessions::remove(rows.first()));
    }

    // A session row is removed through the folder recorded when it was listed: when another folder
    // has taken that folder's place (a link to a folder holding a log of the same name, or a folder
    // moved in), the removal is refused as stale and that log stays.
    void removeThroughTheListedFolder_data()
    {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QString>("log"); // below the agent's root
        QTest::addColumn<QString>("swap");
        QTest::addColumn<bool>("moved");
        QTest::newRow("Claude Code, unchanged") << "claude"
                                                << "-p/s.jsonl"
                                                << "none" << true;
        QTest::newRow("Claude Code, project swapped for a link") << "claude"
                                                                 << "-p/s.jsonl"
                                                                 << "link" << false;
        QTest::newRow("Claude Code, another project moved in") << "claude"
                                                               << "-p/s.jsonl"
                                                               << "folder" << false;
        QTest::newRow("Codex, unchanged") << "codex"
                                          << "2024/05/s.jsonl"
                                          << "none" << true;
        QTest::newRow("Codex, day folder swapped for a link") << "codex"
                                                              << "2024/05/s.jsonl"
                                                              << "link" << false;
        QTest::newRow("Codex, another folder moved in") << "codex"
                                                        << "2024/05/s.jsonl"
                                                        << "folder" << false;
    }
    // The order matters: the row is listed first, then the folder is exchanged, then the old row
    // is removed. The path in the row leads to an existing file after the swap as well, so a
    // removal that trusted the path alone would take the wrong log.
    void removeThroughTheListedFolder()
    {
        QFETCH(QString, agent);
        QFETCH(QString, log);
        QFETCH(QString, swap);
        QFETCH(bool, moved);
        const bool isClaude = agent == QLatin1String("claude");
        const QString file = isClaude ? claude(log) : codex(log);
        writeFile(file, logOf(QStringLiteral("/w"), 100));
        const QList<ScanEntry> rows =
            isClaude ? AgentSessions::largestClaudeSessions(10) : AgentSessions::largestCodexSessions(10);
        QCOMPARE(urls(rows), QStringList{file});

        const QString folder = QFileInfo(file).path();
        const QString notes = m_home->filePath(QStringLiteral("notes"));
        // It has the same name as the listed log but other content, so the checks at the end can
        // tell the two apart.
        writeFile(notes + QStringLiteral("/s.jsonl"), "precious\n");
        if (swap != QLatin1String("none")) {
            // The original folder is moved aside first, because its name has to be free for the
            // link or for the other folder.
            QVERIFY(QDir().rename(folder, m_home->filePath(QStringLiteral("moved"))));
            if (swap == QLatin1String("link"))
                QVERIFY(QFile::link(notes, folder));
            else
                QVERIFY(QDir().rename(notes, folder));
        }

        QString message;
        QCOMPARE(AgentSessions::remove(rows.first(), &message), moved);
        const QDir trash(m_home->filePath(QStringLiteral(".local/share/Trash/files")));
        // If the trash folder was never created, entryList returns an empty list, which is just
        // what the refused cases expect.
        const QStringList inTrash = trash.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (moved) {
            QCOMPARE(inTrash, QStringList{"s.jsonl"});
            return;
        }
        // The message names the folder, not the log, followed by the system's text for ESTALE.
        QCOMPARE(message, folder + QStringLiteral(": ") + qt_error_string(ESTALE));
        QVERIFY(inTrash.isEmpty());
        // In both kinds of swap this path now leads to the log from "notes", either through the
        // link or in the folder moved in.
        QCOMPARE(RawNames::read(RawNames::bytes(folder + QStringLiteral("/s.jsonl"))),
                 QByteArray("precious\n"));
        // The listed log must survive as well, in the folder that was moved aside.
        QVERIFY(QFileInfo::exists(m_home->filePath(QStringLiteral("moved/s.jsonl"))));
    }

    // The largest-session lists hold what a removal would move: regular logs, measured without
    // following links. A link named like a log is no row, whatever it points to.
    void linksAreNoSessions_data()
    {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QString>("target"); // relative to "elsewhere", or absolute
        QTest::newRow("Claude Code, 10 GiB sparse file") << "claude"
                                                         << "sparse";
        QTest::newRow("Claude Code, endless device") << "claude"
                                                     << "/dev/urandom";
        QTest::newRow("Claude Code, log elsewhere") << "claude"
                                                    << "log.jsonl";
        QTest::newRow("Codex, 10 GiB sparse file") << "codex"
                                                   << "sparse";
        QTest::newRow("Codex, log elsewhere") << "codex"
                                              << "log.jsonl";
        QTest::newRow("Codex, folder of logs elsewhere") << "codex"
                                                         << "folder";
    }
    // Puts a real log of 100 bytes and a link named "big.jsonl" into the same folder. Following
    // the link to the sparse file would rank it first, and reading the device to its end would
    // never finish.
    void linksAreNoSessions()
    {
        QFETCH(QString, agent);
        QFETCH(QString, target);
        const QString elsewhere = m_home->filePath(QStringLiteral("elsewhere"));
        writeLinkTargets(elsewhere);
        // A check that fails inside the helper returns only from the helper, so the test has to
        // stop here itself.
        if (QTest::currentTestFailed())
            return;
        if (!target.startsWith(QLatin1Char('/')))
            target = elsewhere + QLatin1Char('/') + target;

        const bool isClaude = agent == QLatin1String("claude");
        const QString real =
            isClaude ? claude(QStringLiteral("-p/real.jsonl")) : codex(QStringLiteral("2024/real.jsonl"));
        writeFile(real, QByteArray(100, 'r'));
        // In the row with the target "folder" the link leads to a directory, so a recursive search
        // that followed it would list the logs inside.
        QVERIFY(QFile::link(target, QFileInfo(real).path() + QStringLiteral("/big.jsonl")));

        const QList<ScanEntry> rows =
            isClaude ? AgentSessions::largestClaudeSessions(10) : AgentSessions::largestCodexSessions(10);
        QCOMPARE(urls(rows), QStringList{real});
        QCOMPARE(rows.first().size, 100);
    }

    // Names that are not UTF-8 ("<bad>" is the byte 0xFF) decode to the text of another name ("<fffd>",
    // U+FFFD): only names that survive the round trip are listed, and removing the row moves the log it
    // names, never the lookalike.
    void namesThatAreNotText_data()
    {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QStringList>("logs"); // below the agent's root; the "<fffd>" one is listed
        QTest::newRow("Claude Code log") << "claude" << QStringList{"-p/s<bad>.jsonl", "-p/s<fffd>.jsonl"};
        QTest::newRow("Claude Code project")
            << "claude" << QStringList{"-p<bad>/s.jsonl", "-p<fffd>/s.jsonl"};
        QTest::newRow("Codex log") << "codex" << QStringList{"2024/s<bad>.jsonl", "2024/s<fffd>.jsonl"};
        QTest::newRow("Codex folder") << "codex" << QStringList{"2024<bad>/s.jsonl", "2024<fffd>/s.jsonl"};
    }
    // Writes two logs whose names differ only in the raw byte and the U+FFFD it decodes to, then
    // lists and removes. The first name in each row is the invalid one, the last is the one that
    // must be listed.
    void namesThatAreNotText()
    {
        QFETCH(QString, agent);
        QFETCH(QStringList, logs);
        const bool isClaude = agent == QLatin1String("claude");
        const auto text = [&](QString relative) {
            relative.replace(QStringLiteral("<fffd>"), QString(QChar(0xFFFD)));
            return isClaude ? claude(relative) : codex(relative);
        };
        // The invalid byte is put in after the conversion to bytes, since a QString can't carry it
        // through to the file name unchanged.
        const auto raw = [&text](const QString& relative) {
            return RawNames::bytes(text(relative)).replace("<bad>", RawNames::invalid);
        };
        // Each file holds its own name, padded to 100 bytes. The sizes are equal, so size doesn't
        // decide which one is listed, and the content shows afterwards which file was left.
        for (const QString& log : logs)
            QVERIFY(RawNames::writeFile(raw(log), log.toUtf8().leftJustified(100, ' ')));

        const QList<ScanEntry> rows =
            isClaude ? AgentSessions::largestClaudeSessions(10) : AgentSessions::largestCodexSessions(10);
        QCOMPARE(urls(rows), QStringList{text(logs.last())});
        QVERIFY(AgentSessions::remove(rows.first()));
        QVERIFY(!RawNames::exists(raw(logs.last())));
        // Checks the content as well as the existence, so an exchange of the two files would be
        // noticed.
        QCOMPARE(RawNames::read(raw(logs.first())), logs.first().toUtf8().leftJustified(100, ' '));
    }
};

QTEST_GUILESS_MAIN(TestAgentSessions)
#include "tst_agentsessions.moc"

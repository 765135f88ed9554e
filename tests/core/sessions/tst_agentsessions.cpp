#include "entries/EntryLabel.h"
#include "sessions/AgentSessions.h"
#include "sessions/SessionFiles.h"

#include "TestSupport.h"

#include <QTimeZone>
#include <QtTest>

#include <optional>
#include <sys/time.h>

using namespace TestSupport;

namespace {

void setModified(const QString& path, const QDateTime& when)
{
    const time_t seconds = time_t(when.toSecsSinceEpoch());
    timeval times[2] = {{seconds, 0}, {seconds, 0}};
    QVERIFY(::utimes(QFile::encodeName(path).constData(), times) == 0);
}

QByteArray logOf(const QString& cwd, int size)
{
    QByteArray line = "{\"cwd\":\"" + cwd.toUtf8() + "\"}\n";
    return line.leftJustified(size, ' ');
}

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

    QString claude(const QString& relative) const
    {
        return m_home->filePath(QStringLiteral(".claude/projects/") + relative);
    }
    QString codex(const QString& relative) const
    {
        return m_home->filePath(QStringLiteral(".codex/sessions/") + relative);
    }
    QStringList urls(const QList<ScanEntry>& rows) const
    {
        QStringList list;
        for (const ScanEntry& row : rows)
            list.append(row.url);
        return list;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(m_home->isValid());
    }
    void cleanup() { m_home.reset(); }

    void sessionLabel_data()
    {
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
        QTest::newRow("no cwd: file name without extension")
            << std::optional<QString>() << QStringLiteral("rollout-2025.01.jsonl")
            << std::optional<QDateTime>(march7) << QStringLiteral("rollout-2025.01 · 2025-03-07");
        QTest::newRow("no date: first part alone") << std::optional<QString>() << QStringLiteral("abc.jsonl")
                                                   << std::optional<QDateTime>() << QStringLiteral("abc");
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
    void claudeSessions()
    {
        QFETCH(int, limit);
        QFETCH(int, count);
        const QString app = m_home->filePath(QStringLiteral("code/app"));
        const QDateTime day = QDateTime(QDate(2025, 3, 7), QTime(12, 0), QTimeZone::utc());
        writeFile(claude(QStringLiteral("p1/big.jsonl")), logOf(app, 300));
        writeFile(claude(QStringLiteral("p1/nocwd.jsonl")), QByteArray(100, 'x'));
        writeFile(claude(QStringLiteral("p1/empty.jsonl")));
        writeFile(claude(QStringLiteral("p1/CAPS.JSONL")), QByteArray(900, 'x'));
        writeFile(claude(QStringLiteral("p1/sub/deep.jsonl")), QByteArray(900, 'x'));
        writeFile(claude(QStringLiteral("p2/mid.jsonl")), logOf(QStringLiteral("/opt/tools"), 200));
        writeFile(claude(QStringLiteral("stray.jsonl")), QByteArray(900, 'x'));
        QDir().mkpath(claude(QStringLiteral("p2/folder.jsonl")));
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
        QCOMPARE(AgentSessions::largestClaudeSessions(limit), all.mid(0, count));
    }

    void equalSizesKeepListingOrder()
    {
        for (const char* name : {"a", "b", "c", "d", "e"})
            writeFile(claude(QStringLiteral("p/%1.jsonl").arg(QLatin1String(name))), QByteArray(40, 'x'));
        const QStringList listing =
            SessionFiles::children(claude(QStringLiteral("p"))).value_or(QStringList());
        QCOMPARE(listing.size(), 5);
        QCOMPARE(urls(AgentSessions::largestClaudeSessions(10)), listing);
    }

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
        QVERIFY(labelOf(rows.last()).startsWith(QStringLiteral("top · ")));
    }

    void remove()
    {
        const QString file = claude(QStringLiteral("p/s.jsonl"));
        writeFile(file, "{}\n");
        QVERIFY(AgentSessions::remove(file));
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(QFileInfo::exists(m_home->filePath(QStringLiteral(".local/share/Trash/files/s.jsonl"))));
        QVERIFY(!AgentSessions::remove(file));
    }
};

QTEST_GUILESS_MAIN(TestAgentSessions)
#include "tst_agentsessions.moc"

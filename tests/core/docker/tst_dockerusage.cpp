#include "DockerStandIn.h"
#include "TestSupport.h"
#include "docker/DockerCLI.h"
#include "docker/DockerUsageLister.h"
#include "docker/OrbStackRefresher.h"
#include "entries/EntryLabel.h"

#include <QFileInfo>
#include <QtTest>

#include <limits>

namespace {

// Sets an environment variable for the lifetime of the object.
class EnvironmentOverride
{
public:
    // Keeps the name pointer without copying the text, so the name must outlive the object, as a
    // string literal does. The old value is read before the new one is set.
    EnvironmentOverride(const char* name, const QByteArray& value) : m_name(name), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvironmentOverride()
    {
        // A null array means the variable was not set at all, while an empty one means it was set
        // to nothing. Testing isEmpty() instead would unset a variable that had existed with an
        // empty value.
        if (m_old.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, m_old);
    }
    // A copy would restore the variable a second time, possibly after someone else had changed it.
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    const char* m_name;
    QByteArray m_old;
};

// "<path below base> <size>" and, for a usage row, "<count> <reclaimable or ->"; "<path> <size> other"
// for the remainder row.
QString describe(const ScanEntry& entry, const QString& base)
{
    QString path = entry.url;
    // The slash is part of the test so that a sibling such as "/pseudo/docker2" is not cut for the
    // base "/pseudo/docker". A path outside the base stays whole and shows up in the comparison.
    if (path.startsWith(base + QLatin1Char('/')))
        path = path.mid(base.size() + 1);
    QString text = path + QLatin1Char(' ') + QString::number(entry.size);
    if (!entry.label)
        return text + QStringLiteral(" unlabelled");
    if (const auto* usage = std::get_if<EntryLabel::DockerUsage>(&entry.label->value)) {
        // The kind is normally the last part of the path, so it is printed only when the two
        // disagree. The extra "kind:" text then makes the comparison fail.
        if (rawValue(usage->kind) != path.section(QLatin1Char('/'), -1))
            text += QStringLiteral(" kind:") + rawValue(usage->kind);
        return text + QLatin1Char(' ') + usage->count + QLatin1Char(' ') +
               usage->reclaimable.value_or(QStringLiteral("-"));
    }
    if (std::holds_alternative<EntryLabel::DockerOther>(entry.label->value))
        return text + QStringLiteral(" other");
    return text + QStringLiteral(" literal");
}

// Keeps the order of the entries, so comparing the lists also checks sorting.
QStringList describe(const QList<ScanEntry>& entries, const QString& base)
{
    QStringList lines;
    for (const ScanEntry& entry : entries)
        lines.append(describe(entry, base));
    return lines;
}

// Builds one line of the report. Size and type get their quotes here, but count and reclaimable
// are pasted in as raw JSON, so a caller can pass 42 or "\"7\"" to choose between number and text.
QByteArray reportLine(const QByteArray& type, const QByteArray& size, const QByteArray& count = "1",
                      const QByteArray& reclaimable = "\"0B (0%)\"")
{
    return "{\"Active\":\"1\",\"Reclaimable\":" + reclaimable + ",\"Size\":\"" + size +
           "\",\"TotalCount\":" + count + ",\"Type\":\"" + type + "\"}\n";
}

const QByteArray sampleReport = reportLine("Images", "4.1GB", "12", "\"1.212GB (29%)\"") +
                                reportLine("Containers", "2MB", "3", "\"0B (0%)\"") +
                                reportLine("Local Volumes", "1.5kB", "2", "\"1.5kB (100%)\"") +
                                reportLine("Build Cache", "0B", "0", "\"0B\"");

// What sampleReport must turn into. Both "0B (0%)" and "0B" count as nothing reclaimable and show
// as "-", and 4.1GB becomes 4099999999 because sizes are truncated.
const QStringList sampleRows{
    "images 4099999999 12 1.212GB",
    "containers 2000000 3 -",
    "volumes 1500 2 1.5kB",
    "buildCache 0 0 -",
};

} // namespace

class TestDockerUsage : public QObject
{
    Q_OBJECT

private slots:
    void parseReport_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("every kind in docker's order") << sampleReport << sampleRows;
        QTest::newRow("empty lines between objects")
            << QByteArray("\n") + reportLine("Images", "4.1GB", "12", "\"1.212GB (29%)\"") + "\n\n" +
                   reportLine("Containers", "2MB", "3", "\"0B (0%)\"") + "\n"
            << QStringList{sampleRows[0], sampleRows[1]};
        // A count that is absent is shown as "?", not as 0, so the row does not claim that there
        // are no images.
        QTest::newRow("missing count")
            << QByteArray("{\"Type\":\"Images\",\"Size\":\"1kB\",\"Reclaimable\":\"1kB (100%)\"}\n")
            << QStringList{"images 1000 ? 1kB"};
        QTest::newRow("count as text")
            << reportLine("Images", "1kB", "\"7\"") << QStringList{"images 1000 7 -"};
        QTest::newRow("nothing reclaimable")
            << reportLine("Images", "1kB", "1", "\"0B (0%)\"") << QStringList{"images 1000 1 -"};
        QTest::newRow("reclaimable amount only")
            << reportLine("Images", "1kB", "1", "\"1.2GB (42%)\"") << QStringList{"images 1000 1 1.2GB"};
        QTest::newRow("reclaimable after spaces")
            << reportLine("Images", "1kB", "1", "\"  5MB  (3%)\"") << QStringList{"images 1000 1 5MB"};
        QTest::newRow("reclaimable only spaces")
            << reportLine("Images", "1kB", "1", "\"   \"") << QStringList{"images 1000 1 -"};
        QTest::newRow("reclaimable empty")
            << reportLine("Images", "1kB", "1", "\"\"") << QStringList{"images 1000 1 -"};
        QTest::newRow("reclaimable not text")
            << reportLine("Images", "1kB", "1", "42") << QStringList{"images 1000 1 -"};
        QTest::newRow("unknown type skipped")
            << reportLine("Networks", "1kB") + reportLine("Images", "1kB") << QStringList{"images 1000 1 -"};
        QTest::newRow("type compared exactly")
            << reportLine("local volumes", "1kB") + reportLine("Volumes", "1kB") +
                   reportLine("Local Volumes", "2kB")
            << QStringList{"volumes 2000 1 -"};
        QTest::newRow("missing type skipped")
            << QByteArray("{\"Size\":\"1kB\",\"TotalCount\":1}\n") + reportLine("Containers", "1kB")
            << QStringList{"containers 1000 1 -"};
        QTest::newRow("type not text skipped")
            << QByteArray("{\"Type\":1,\"Size\":\"1kB\"}\n") + reportLine("Containers", "1kB")
            << QStringList{"containers 1000 1 -"};
        // The last line is an object without its closing brace, so both a plain warning and a
        // cut-off object are dropped while the good line between them survives.
        QTest::newRow("line not JSON skipped")
            << QByteArray("WARNING: something odd\n") + reportLine("Build Cache", "3MB") +
                   "{\"Type\":\"Images\"\n"
            << QStringList{"buildCache 3000000 1 -"};
        QTest::newRow("line is a JSON list skipped")
            << QByteArray("[{\"Type\":\"Images\",\"Size\":\"1kB\"}]\n") + reportLine("Build Cache", "3MB")
            << QStringList{"buildCache 3000000 1 -"};
        // An unreadable, absent or non-text size keeps the row with size 0, unlike an unknown
        // type, which drops it. "12 GB" fails because of the space before the unit.
        QTest::newRow("unreadable size listed as 0")
            << reportLine("Images", "12 GB") + QByteArray("{\"Type\":\"Containers\",\"TotalCount\":2}\n") +
                   QByteArray("{\"Type\":\"Build Cache\",\"Size\":5,\"TotalCount\":2}\n")
            << QStringList{"images 0 1 -", "containers 0 2 -", "buildCache 0 2 -"};
        QTest::newRow("repeated kinds kept as they are")
            << reportLine("Images", "1kB") + reportLine("Images", "2kB")
            << QStringList{"images 1000 1 -", "images 2000 1 -"};
        QTest::newRow("empty report") << QByteArray() << QStringList{};
    }
    void parseReport()
    {
        QFETCH(QByteArray, report);
        QFETCH(QStringList, expected);
        const QString base = QStringLiteral("/pseudo/docker");
        QCOMPARE(describe(DockerUsageLister::parse(QString::fromUtf8(report), base), base), expected);
    }

    // Asks before and after createSocket() in the same home, so only the new socket file can
    // account for the changed answer.
    void daemonAvailableFollowsSocketFile()
    {
        TestSupport::TemporaryHome home;
        DockerStandIn docker(home);
        QCOMPARE(DockerUsageLister::socketPath(), docker.socketPath());
        QVERIFY(!DockerUsageLister::daemonAvailable());
        docker.createSocket();
        QVERIFY(DockerUsageLister::daemonAvailable());
    }

    void entriesRunDockerReport()
    {
        TestSupport::TemporaryHome home;
        DockerStandIn docker(home);
        docker.createSocket();
        docker.install(sampleReport);
        const QString base = home.filePath(QStringLiteral("data/docker"));
        QCOMPARE(describe(DockerUsageLister::entries(base), base), sampleRows);
        QCOMPARE(docker.lastArguments(), (QStringList{"system", "df", "--format", "{{json .}}"}));
    }

    // Every way docker can be out of reach: the breakdown is empty and the disk rows stay.
    void unreachable_data()
    {
        QTest::addColumn<bool>("socket");
        QTest::addColumn<bool>("tool");
        QTest::addColumn<int>("status");
        QTest::newRow("no socket") << false << true << 0;
        QTest::newRow("socket but no tool") << true << false << 0;
        QTest::newRow("tool failing") << true << true << 1;
    }
    void unreachable()
    {
        QFETCH(bool, socket);
        QFETCH(bool, tool);
        QFETCH(int, status);
        TestSupport::TemporaryHome home;
        DockerStandIn docker(home);
        // A docker installed on this machine at one of the other candidate paths must not reach a daemon.
        const EnvironmentOverride dockerHost(
            "DOCKER_HOST", "unix://" + home.filePath(QStringLiteral("no-daemon.sock")).toUtf8());
        if (socket)
            docker.createSocket();
        if (tool)
            docker.install(sampleReport, status);

        // The image file is never created here. The missing result from refinedEntries() is what
        // tells a caller to keep these rows.
        const QList<ScanEntry> disk{
            {home.filePath(QStringLiteral("data/data.img")), 5'000'000'000, std::nullopt}};
        QVERIFY(!DockerCLI::run({QStringLiteral("version")}, 20).has_value());
        QVERIFY(DockerUsageLister::entries(home.filePath(QStringLiteral("data/docker"))).isEmpty());
        QVERIFY(!OrbStackRefresher::refinedEntries(disk).has_value());
        // Only the case without a socket may demand that docker never started. With a failing tool
        // it has to start in order to fail.
        if (!socket)
            QVERIFY2(!docker.ran(), "docker ran although the socket file is missing");
    }

    void cliPassesOutputAndArguments()
    {
        TestSupport::TemporaryHome home;
        DockerStandIn docker(home);
        docker.createSocket();
        docker.install("hello\nworld\n");
        // "-a b" must arrive as one argument, which would break if the command line were joined
        // and split again at spaces.
        QCOMPARE(DockerCLI::run({QStringLiteral("ps"), QStringLiteral("-a b")}, 20),
                 QString("hello\nworld\n"));
        QCOMPARE(docker.lastArguments(), (QStringList{"ps", "-a b"}));
    }

    void refine_data()
    {
        QTest::addColumn<QStringList>("diskFiles"); // "<path below home> <size>"
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<bool>("refined");
        QTest::addColumn<QStringList>("expected"); // paths below home

        // 600 + 400 uses up the whole 1000 on disk, so no "other" row is added.
        QTest::newRow("docker total equals disk total")
            << QStringList{"vm/data.img 1000"}
            << reportLine("Images", "600B") + reportLine("Local Volumes", "400B") << true
            << QStringList{"vm/docker/images 600 1 -", "vm/docker/volumes 400 1 -"};
        // Docker reports 7000 against 1000 on disk. The rows keep docker's sizes, no negative
        // remainder appears, and the larger row comes first.
        QTest::newRow("docker total exceeds disk total")
            << QStringList{"vm/data.img 1000"}
            << reportLine("Images", "2kB") + reportLine("Build Cache", "5kB") << true
            << QStringList{"vm/docker/buildCache 5000 1 -", "vm/docker/images 2000 1 -"};
        // 3000 + 500 on disk less 1000 for images leaves 2500, which is sorted by size like the
        // other rows and so leads.
        QTest::newRow("remainder carries the difference")
            << QStringList{"vm/data.img 3000", "vm/swap.img 500"} << reportLine("Images", "1kB") << true
            << QStringList{"vm/docker/other 2500 other", "vm/docker/images 1000 1 -"};
        // The remainder is 1500 - 1000 = 500 and ties with two rows. It goes behind its equals but
        // ahead of the 0 row, so it is not simply appended at the end.
        QTest::newRow("equal sizes keep docker's order, remainder last")
            << QStringList{"vm/data.img 1500"}
            << reportLine("Containers", "500B") + reportLine("Images", "500B") + reportLine("Images", "0B")
            << true
            << QStringList{"vm/docker/containers 500 1 -", "vm/docker/images 500 1 -",
                           "vm/docker/other 500 other", "vm/docker/images 0 1 -"};
        // Sizes from both folders are summed, 3000 - 1000 = 2000, yet all rows go below "vm", the
        // folder of the first entry, which is also the largest.
        QTest::newRow("disk entries in two folders")
            << QStringList{"vm/data.img 2000", "elsewhere/extra.img 1000"} << reportLine("Images", "1kB")
            << true << QStringList{"vm/docker/other 2000 other", "vm/docker/images 1000 1 -"};
        // The sum is held at 9223372036854775807 instead of wrapping to a negative number. Taking
        // off 1000000000 gives 9223372035854775807.
        QTest::newRow("disk totals beyond 64 bits saturate")
            << QStringList{"vm/data.img 9223372036854775807", "vm/swap.img 9223372036854775807"}
            << reportLine("Images", "1GB") << true
            << QStringList{"vm/docker/other 9223372035854775807 other", "vm/docker/images 1000000000 1 -"};
        QTest::newRow("empty report")
            << QStringList{"vm/data.img 1000"} << QByteArray("\n") << false << QStringList{};
        QTest::newRow("report without known rows")
            << QStringList{"vm/data.img 1000"} << reportLine("Networks", "1kB") << false << QStringList{};
        QTest::newRow("no disk entries") << QStringList{} << sampleReport << false << QStringList{};
    }
    void refine()
    {
        QFETCH(QStringList, diskFiles);
        QFETCH(QByteArray, report);
        QFETCH(bool, refined);
        QFETCH(QStringList, expected);
        TestSupport::TemporaryHome home;
        DockerStandIn docker(home);
        docker.createSocket();
        docker.install(report);

        QList<ScanEntry> disk;
        for (const QString& file : diskFiles) {
            // The text is split at the first space, so a path in the table must not contain one.
            // The size comes from the table and need not match the file written.
            const QString path = home.filePath(file.section(QLatin1Char(' '), 0, 0));
            TestSupport::writeFile(path);
            disk.append(ScanEntry{path, file.section(QLatin1Char(' '), 1).toLongLong(), std::nullopt});
        }

        const std::optional<QList<ScanEntry>> rows = OrbStackRefresher::refinedEntries(disk);
        // Checked before the rows are used, since a mismatch ends the test here and an expected
        // absence returns just below.
        QCOMPARE(rows.has_value(), refined);
        if (!rows)
            return;
        QCOMPARE(describe(*rows, home.path()), expected);
        QCOMPARE(docker.lastArguments(), (QStringList{"system", "df", "--format", "{{json .}}"}));
        for (const ScanEntry& row : *rows) {
            // The rows stand for docker's own categories and not for files, so each path must lie
            // below a docker folder and must not exist on disk.
            QVERIFY2(row.url.contains(QStringLiteral("/docker/")), qPrintable(row.url));
            QVERIFY2(!QFileInfo::exists(row.url), qPrintable(row.url));
        }
    }
};

// No test needs a window, so the main function without a GUI is enough. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDockerUsage)
#include "tst_dockerusage.moc"

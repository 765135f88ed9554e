/*
 * Builds small trees of session logs in a temporary home and checks how ClaudeProjects reads,
 * totals, labels and removes them. The lower half of the chain is tested on its own first: head()
 * cuts and decodes the start of a log, firstCwd() finds the working directory in that text, and
 * newestSessionFile() picks which log to read. The tests of sessionEntries() and workspaceSeeds()
 * then cover these steps together on whole project folders. The removal tests feed rows to
 * removeSessions() or Cleaner::clean() and compare what is left on disk with what reached the
 * Trash. Rows carry the identity of their parent folder, so a row has to be taken before a test
 * swaps that folder for another.
 */
#include "clean/Cleaner.h"
#include "entries/EntryLabel.h"
#include "sessions/ClaudeProjects.h"
#include "sessions/SessionFiles.h"

#include "BlockingReads.h"
#include "RawNames.h"
#include "TestSupport.h"

#include <QtTest>

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <sys/time.h>

using namespace TestSupport;

namespace {

// Call it after the last write to the file, since a write sets the modification time again.
// QVERIFY leaves only this helper when it fails: the failure is recorded, but the calling test
// runs on.
void setModified(const QString& path, qint64 secondsSinceEpoch)
{
    // utimes() takes the access time first and the modification time second; both get the same
    // whole second with no microseconds.
    timeval times[2] = {{time_t(secondsSinceEpoch), 0}, {time_t(secondsSinceEpoch), 0}};
    QVERIFY(::utimes(QFile::encodeName(path).constData(), times) == 0);
}

// The path goes in without JSON escaping, so it must hold no quote or backslash. The line is 40
// bytes plus the path, its line break included: "/opt/tools" gives 50. The size tests count on
// this.
QByteArray cwdLine(const QString& cwd)
{
    return "{\"type\":\"user\",\"cwd\":\"" + cwd.toUtf8() + "\",\"message\":\"hi\"}\n";
}

// A project row for `folder` as a listing of its parent now would record it.
ScanEntry rowFor(const QString& folder)
{
    // Size 0 and no label are enough for a removal, which looks for the logs in the folder itself.
    ScanEntry row{folder, 0, std::nullopt};
    // Taken at the moment of the call, so the row matches whatever folder holds the project now. A
    // test that swaps the parent between listing and removal needs a row made before the swap.
    row.parentFolder = FolderIdentity::ofParent(folder);
    return row;
}

// The one row of `rows` for `folder`; an empty row when there is none.
ScanEntry rowOf(const QList<ScanEntry>& rows, const QString& folder)
{
    for (const ScanEntry& row : rows) {
        if (row.url == folder)
            return row;
    }
    return {};
}

// Names in the home's Trash, sorted. Hidden and System are in the filter so that dot files, pipes
// and dangling links would show up too if one were moved by mistake. A Trash that was never
// created gives an empty list.
QStringList trashed(const TemporaryHome& home)
{
    return QDir(home.filePath(QStringLiteral(".local/share/Trash/files")))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Qt Test runs the private slots as tests, takes the rows of a test from the slot of the same name
// ending in "_data", and calls init() and cleanup() around every row. No row therefore sees the
// files of another.
class TestClaudeProjects : public QObject
{
    Q_OBJECT

private:
    // Set from init() to cleanup(); the "_data" slots run outside that span and must not use it.
    // That is why their rows write "HOME" or relative paths, which the test itself turns into real
    // ones.
    std::unique_ptr<TemporaryHome> m_home;

    // Asks for the root at each call, so the path belongs to the current home. `name` may also be
    // a longer path below the projects folder, such as "-p/s.jsonl".
    QString project(const QString& name) const { return ClaudeProjects::root() + QLatin1Char('/') + name; }

private slots:
    void init()
    {
        // A failure here makes Qt Test skip the row, so the tests can use m_home without checking
        // it.
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(m_home->isValid());
    }
    // Drops the old home before the next init(). Assignment alone would build the new home while
    // the old one still existed.
    void cleanup() { m_home.reset(); }

    // The rows describe a plain text search, not a JSON parser: the first "cwd" key decides, at
    // any depth, and what follows it must lead to a closed, non-empty string. Otherwise there is
    // no result, even when a later key has a good value.
    void firstCwd_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("expected");
        // A column accepts only values of its exact type, so the expected text is wrapped in an
        // optional here instead of being streamed as a string.
        const auto value = [](const char* text) { return std::optional<QString>(QString::fromUtf8(text)); };

        QTest::newRow("first line") << QStringLiteral("{\"cwd\":\"/Users/me/app\",\"x\":1}\n")
                                    << value("/Users/me/app");
        QTest::newRow("later line, nested")
            << QStringLiteral("{\"type\":\"summary\"}\n{\"a\":{\"b\":{\"cwd\":\"/w/deep\"}}}\n")
            << value("/w/deep");
        // Between the key and the opening quote any run of white space and colons is skipped, a
        // no-break space and repeated colons included.
        QTest::newRow("spaces, line breaks and colons before the quote")
            << QStringLiteral("{\"cwd\" \n\t: :: \u00A0 \"/w/spaced\"}") << value("/w/spaced");
        QTest::newRow("first occurrence only")
            << QStringLiteral("{\"cwd\":\"/first\"}\n{\"cwd\":\"/second\"}") << value("/first");
        // The search stops at the first key: 42 is no string, and "/later" must not be returned in
        // its place.
        QTest::newRow("number") << QStringLiteral("{\"cwd\":42}\n{\"cwd\":\"/later\"}")
                                << std::optional<QString>();
        QTest::newRow("null") << QStringLiteral("{\"cwd\":null}\n{\"cwd\":\"/later\"}")
                              << std::optional<QString>();
        QTest::newRow("empty value") << QStringLiteral("{\"cwd\":\"\"}\n{\"cwd\":\"/later\"}")
                                     << std::optional<QString>();
        // A backslash makes the next character part of the value, so the quote after it does not
        // end the string.
        QTest::newRow("escaped quote") << QStringLiteral("{\"cwd\":\"a\\\"b\"}") << value("a\"b");
        QTest::newRow("escapes are not decoded")
            << QStringLiteral("{\"cwd\":\"/a\\\\b\\n\\u0041\"}") << value("/a\\bnu0041");
        QTest::newRow("unicode value")
            << QStringLiteral("{\"cwd\":\"/用户/项目 one\"}") << value("/用户/项目 one");
        QTest::newRow("no key") << QStringLiteral("{\"dir\":\"/w\"}") << std::optional<QString>();
        QTest::newRow("key in other case") << QStringLiteral("{\"CWD\":\"/w\"}") << std::optional<QString>();
        QTest::newRow("key at the very end") << QStringLiteral("{\"cwd\"") << std::optional<QString>();
        QTest::newRow("only separators after the key")
            << QStringLiteral("{\"cwd\": : ") << std::optional<QString>();
        // A value without its closing quote counts as no value. This is what a log cut at the byte
        // limit looks like, and half a path must not pass for a real one.
        QTest::newRow("value left open") << QStringLiteral("{\"cwd\":\"/w/cut") << std::optional<QString>();
        QTest::newRow("open after a backslash")
            << QStringLiteral("{\"cwd\":\"/w\\") << std::optional<QString>();
        QTest::newRow("empty text") << QString() << std::optional<QString>();
    }
    void firstCwd()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(ClaudeProjects::firstCwd(text), expected);
    }

    // The limit counts bytes and is applied before decoding, so it can split a character. Damaged
    // input never makes the read fail; it turns into U+FFFD. An empty result is reported as no
    // text at all, not as an empty string.
    void head_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<std::optional<QString>>("expected");

        QTest::newRow("whole small file") << QByteArray("{\"a\":1}\n") << qint64(262144)
                                          << std::optional<QString>(QStringLiteral("{\"a\":1}\n"));
        QTest::newRow("only the first bytes")
            << QByteArray("abcdef") << qint64(3) << std::optional<QString>(QStringLiteral("abc"));
        // The literal is split because "b" is a hexadecimal digit: written in one piece it would
        // be read as part of the \xFF escape. The broken sequences below are split for the same
        // reason.
        QTest::newRow("invalid UTF-8 becomes U+FFFD")
            << QByteArray("a\xFF"
                          "b")
            << qint64(100) << std::optional<QString>(QStringLiteral("a\uFFFDb"));
        // The contents are 5 bytes, "a", "b" and three for one character. A limit of 4 keeps two
        // of the three, and this incomplete start becomes a single U+FFFD, not one for each byte.
        QTest::newRow("character cut at the limit") << QByteArray("ab\xE4\xB8\xAD") << qint64(4)
                                                    << std::optional<QString>(QStringLiteral("ab\uFFFD"));
        QTest::newRow("one byte of three cut at the limit")
            << QByteArray("ab\xE4\xB8\xAD") << qint64(3)
            << std::optional<QString>(QStringLiteral("ab\uFFFD"));
        // The cut-off pair E4 B8 gives one U+FFFD, as it is the start of a valid character. C0 can
        // start none and AF cannot stand alone, so that pair gives two.
        QTest::newRow("broken sequence in the middle")
            << QByteArray("a\xE4\xB8"
                          "b\xC0\xAF"
                          "c")
            << qint64(100) << std::optional<QString>(QStringLiteral("a\uFFFDb\uFFFD\uFFFDc"));
        QTest::newRow("valid multibyte") << QByteArray("\xE4\xB8\xAD\xF0\x9F\x98\x80") << qint64(100)
                                         << std::optional<QString>(QStringLiteral("中\U0001F600"));
        QTest::newRow("empty file") << QByteArray() << qint64(100) << std::optional<QString>();
        QTest::newRow("no bytes asked for") << QByteArray("abc") << qint64(0) << std::optional<QString>();
    }
    void head()
    {
        QFETCH(QByteArray, contents);
        QFETCH(qint64, bytes);
        QFETCH(std::optional<QString>, expected);
        const QString path = m_home->filePath(QStringLiteral("log.jsonl"));
        writeFile(path, contents);
        QCOMPARE(ClaudeProjects::head(path, bytes), expected);
    }

    // Both cases look the same to the caller as an empty log: no text, and no separate error.
    void headOfMissingOrFolder()
    {
        QCOMPARE(ClaudeProjects::head(m_home->filePath(QStringLiteral("none.jsonl")), 10),
                 std::optional<QString>());
        QCOMPARE(ClaudeProjects::head(m_home->path(), 10), std::optional<QString>());
    }

    // Ties head() and firstCwd() together: the path crosses the limit, and the result must be
    // none, not the part that was read.
    void valueCutAtTheByteLimit()
    {
        // The value's closing quote lies past the first 262144 bytes.
        const QByteArray padding(int(ClaudeProjects::headByteLimit) - 10, ' ');
        // The padding leaves room for 10 bytes, so the text read ends in {"cwd":"/v with the value
        // still open.
        const QString path = m_home->filePath(QStringLiteral("long.jsonl"));
        writeFile(path, padding + "{\"cwd\":\"/var/tmp/far/away\"}\n");
        const std::optional<QString> text = ClaudeProjects::head(path, ClaudeProjects::headByteLimit);
        QVERIFY(text);
        // Everything in the file is ASCII, so the number of characters equals the number of bytes
        // and shows that the read stopped exactly at the limit.
        QCOMPARE(text->size(), ClaudeProjects::headByteLimit);
        QCOMPARE(ClaudeProjects::firstCwd(*text), std::optional<QString>());
    }

    // Home is shortened to "~" only at the start of the path and only as a whole folder name, that
    // is, at the end of the path or before a slash. The two sibling rows would fail with a bare
    // prefix comparison.
    void displayWorkingDirectory_data()
    {
        QTest::addColumn<QString>("relativeToHome"); // "HOME" stands for the home path
        QTest::addColumn<QString>("expected");
        QTest::newRow("below home") << QStringLiteral("HOME/code/app") << QStringLiteral("~/code/app");
        QTest::newRow("home itself") << QStringLiteral("HOME") << QStringLiteral("~");
        QTest::newRow("a sibling named like home") << QStringLiteral("HOME2/x") << QStringLiteral("HOME2/x");
        QTest::newRow("a sibling with an extension")
            << QStringLiteral("HOME.demo/code") << QStringLiteral("HOME.demo/code");
        QTest::newRow("outside home") << QStringLiteral("/opt/work") << QStringLiteral("/opt/work");
        QTest::newRow("home not at the start") << QStringLiteral("/mnt/HOME") << QStringLiteral("/mnt/HOME");
    }
    void displayWorkingDirectory()
    {
        QFETCH(QString, relativeToHome);
        QFETCH(QString, expected);
        QString cwd = relativeToHome;
        // Replaces "HOME" wherever it stands. With a home of /tmp/h, "HOME2/x" becomes "/tmp/h2/x"
        // and "/mnt/HOME" becomes "/mnt//tmp/h", which contains the home path but does not start
        // with it.
        cwd.replace(QStringLiteral("HOME"), m_home->path());
        expected.replace(QStringLiteral("HOME"), m_home->path());
        QCOMPARE(ClaudeProjects::displayWorkingDirectory(cwd), expected);
    }

    // A file replaces the best one so far only when it is strictly newer, so ties go to the one
    // listed first. A file without a readable date ranks below any dated file, yet the first is
    // still returned when no date can be read.
    void newestSessionFile_data()
    {
        QTest::addColumn<QList<qint64>>("dates"); // per file in list order; -1: no readable date
        QTest::addColumn<int>("expected");

        QTest::newRow("single") << QList<qint64>{1000} << 0;
        QTest::newRow("later file is newer") << QList<qint64>{1000, 2000, 1500} << 1;
        QTest::newRow("equal dates: first listed") << QList<qint64>{2000, 2000} << 0;
        QTest::newRow("equal newest: first of them") << QList<qint64>{1000, 3000, 3000} << 1;
        QTest::newRow("unreadable never replaces a date") << QList<qint64>{1000, -1} << 0;
        QTest::newRow("dated file replaces an unreadable first") << QList<qint64>{-1, 1000} << 1;
        QTest::newRow("all unreadable: first") << QList<qint64>{-1, -1, -1} << 0;
    }
    void newestSessionFile()
    {
        QFETCH(QList<qint64>, dates);
        QFETCH(int, expected);
        QStringList files;
        for (qsizetype index = 0; index < dates.size(); ++index) {
            // The index is the file name, so `expected` is both the position in the list and the
            // number in the name.
            const QString path = m_home->filePath(QStringLiteral("p/%1.jsonl").arg(index));
            if (dates.at(index) < 0) {
                // A link to nothing: listed, but its date cannot be read.
                QDir().mkpath(m_home->filePath(QStringLiteral("p")));
                // The target is never created, so reading the date through the link fails although
                // the link itself exists.
                QVERIFY(QFile::link(m_home->filePath(QStringLiteral("gone")), path));
            } else {
                writeFile(path, "{}\n");
                setModified(path, dates.at(index));
            }
            files.append(path);
        }
        QCOMPARE(ClaudeProjects::newestSessionFile(files), std::optional<QString>(files.at(expected)));
        // An empty list is the one input shown here that gives no file.
        QCOMPARE(ClaudeProjects::newestSessionFile({}), std::optional<QString>());
    }

    // File dates must be compared more finely than in milliseconds. 200 and 300 microseconds lie
    // in the same millisecond; rounded to that, the two files would tie and the first would win,
    // where the second is expected.
    void newestSessionFileBelowAMillisecond_data()
    {
        QTest::addColumn<QList<qint64>>("microseconds"); // past a whole second, per file in list order
        QTest::addColumn<int>("expected");

        QTest::newRow("later by 100 microseconds") << QList<qint64>{200, 300} << 1;
        QTest::newRow("earlier by 100 microseconds") << QList<qint64>{300, 200} << 0;
        QTest::newRow("later across a millisecond") << QList<qint64>{999, 1001} << 1;
    }
    void newestSessionFileBelowAMillisecond()
    {
        QFETCH(QList<qint64>, microseconds);
        QFETCH(int, expected);
        QStringList files;
        for (qsizetype index = 0; index < microseconds.size(); ++index) {
            const QString path = m_home->filePath(QStringLiteral("p/%1.jsonl").arg(index));
            writeFile(path, "{}\n");
            // All files share the same whole second, so only the microseconds can decide. The
            // values stay below one million, as utimes() requires.
            const timeval when{time_t(1'700'000'000), suseconds_t(microseconds.at(index))};
            const timeval times[2] = {when, when};
            QVERIFY(::utimes(QFile::encodeName(path).constData(), times) == 0);
            files.append(path);
        }
        QCOMPARE(ClaudeProjects::newestSessionFile(files), std::optional<QString>(files.at(expected)));
    }

    // Covers both a projects folder that does not exist and one that exists but is empty; neither
    // is an error.
    void missingRoot()
    {
        QVERIFY(ClaudeProjects::sessionEntries().isEmpty());
        QVERIFY(ClaudeProjects::workspaceSeeds().isEmpty());
        QDir().mkpath(ClaudeProjects::root());
        QVERIFY(ClaudeProjects::sessionEntries().isEmpty());
        QVERIFY(ClaudeProjects::workspaceSeeds().isEmpty());
    }

    // One home holds every kind of folder at once, so the comparison at the end checks sizes,
    // labels, left-out folders and the order of the rows together.
    void projectRows()
    {
        const QString app = m_home->filePath(QStringLiteral("code/app"));
        // Sizes summed over the logs; subfolders and other files ignored; label from the newest log.
        writeFile(project(QStringLiteral("-code-app")) + QStringLiteral("/old.jsonl"),
                  cwdLine(QStringLiteral("/opt/old")).leftJustified(200, ' '));
        // The newer log gives the label, "~/code/app". Both logs count towards the size.
        writeFile(project(QStringLiteral("-code-app")) + QStringLiteral("/new.jsonl"), cwdLine(app));
        writeFile(project(QStringLiteral("-code-app")) + QStringLiteral("/sub/huge.jsonl"),
                  QByteArray(5000, 'x'));
        writeFile(project(QStringLiteral("-code-app")) + QStringLiteral("/notes.txt"), QByteArray(5000, 'x'));
        // The ending is compared with its case, so this is not a log. It and the other ignored
        // files have 5000 bytes each, so counting one by mistake would clearly change the total.
        writeFile(project(QStringLiteral("-code-app")) + QStringLiteral("/CAPS.JSONL"),
                  QByteArray(5000, 'x'));
        // Set after all writes and far apart, so that the choice of the newest log does not depend
        // on how fast the files were written.
        setModified(project(QStringLiteral("-code-app")) + QStringLiteral("/old.jsonl"), 1000);
        setModified(project(QStringLiteral("-code-app")) + QStringLiteral("/new.jsonl"), 2000);
        // Logs of 10 and 20 bytes without any cwd: one row of 30 bytes and no label.
        writeFile(project(QStringLiteral("ten-twenty")) + QStringLiteral("/a.jsonl"), QByteArray(10, 'a'));
        writeFile(project(QStringLiteral("ten-twenty")) + QStringLiteral("/b.jsonl"), QByteArray(20, 'b'));
        writeFile(project(QStringLiteral("ten-twenty")) + QStringLiteral("/deeper/c.jsonl"),
                  QByteArray(900, 'c'));
        // No row: only empty logs, no logs, a plain file among the projects.
        writeFile(project(QStringLiteral("empty-logs")) + QStringLiteral("/a.jsonl"));
        writeFile(project(QStringLiteral("empty-logs")) + QStringLiteral("/b.jsonl"));
        writeFile(project(QStringLiteral("no-logs")) + QStringLiteral("/readme.md"), "hello");
        writeFile(project(QStringLiteral("stray.jsonl")), QByteArray(64, 'x'));
        // Outside home: shown unchanged.
        writeFile(project(QStringLiteral("opt")) + QStringLiteral("/s.jsonl"),
                  cwdLine(QStringLiteral("/opt/tools")));

        // old.jsonl was padded to 200 bytes with its line break inside that number; new.jsonl
        // counts with its bare line.
        const qint64 appTotal = 200 + cwdLine(app).size();
        const qint64 optTotal = cwdLine(QStringLiteral("/opt/tools")).size();
        const QList<ScanEntry> expected = {
            {project(QStringLiteral("-code-app")), appTotal,
             EntryLabel::literal(QStringLiteral("~/code/app"))},
            {project(QStringLiteral("opt")), optTotal, EntryLabel::literal(QStringLiteral("/opt/tools"))},
            {project(QStringLiteral("ten-twenty")), 30, std::nullopt},
        };
        // Rows come largest first. The first total depends on the length of the home path, so this
        // confirms that the sizes really give the order written in `expected`; the second is 50.
        QVERIFY(optTotal > 30 && appTotal > optTotal);
        QCOMPARE(ClaudeProjects::sessionEntries(), expected);
    }

    // Five rows of 50 bytes tie behind one of 80. Sorting by size must be stable, or the tied rows
    // would lose the order in which the folder lists them.
    void equalTotalsKeepListingOrder()
    {
        for (const char* name : {"p1", "p2", "p3", "p4", "p5"})
            writeFile(project(QString::fromLatin1(name)) + QStringLiteral("/s.jsonl"), QByteArray(50, 'x'));
        writeFile(project(QStringLiteral("big")) + QStringLiteral("/s.jsonl"), QByteArray(80, 'x'));

        // The listing order is up to the file system, so it is read here and not assumed. Should
        // the listing fail, the empty list no longer matches the five tied rows and the test
        // fails.
        QStringList listing = SessionFiles::children(ClaudeProjects::root()).value_or(QStringList());
        listing.removeAll(project(QStringLiteral("big")));
        const QList<ScanEntry> rows = ClaudeProjects::sessionEntries();
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows.first().url, project(QStringLiteral("big")));
        QStringList order;
        for (qsizetype index = 1; index < rows.size(); ++index)
            order.append(rows.at(index).url);
        QCOMPARE(order, listing);
    }

    // Each project gives at most one seed: the working directory in its newest log, unshortened.
    // Equal directories are not merged, so projects "a" and "b" contribute the same path twice.
    void workspaceSeeds()
    {
        const QString inHome = m_home->filePath(QStringLiteral("code/app"));
        writeFile(project(QStringLiteral("a")) + QStringLiteral("/s.jsonl"), cwdLine(inHome));
        writeFile(project(QStringLiteral("b")) + QStringLiteral("/s.jsonl"), cwdLine(inHome));
        // The newest log has no cwd: the older one is never consulted.
        writeFile(project(QStringLiteral("c")) + QStringLiteral("/old.jsonl"),
                  cwdLine(QStringLiteral("/opt/old")));
        writeFile(project(QStringLiteral("c")) + QStringLiteral("/new.jsonl"), "{\"type\":\"summary\"}\n");
        setModified(project(QStringLiteral("c")) + QStringLiteral("/old.jsonl"), 1000);
        setModified(project(QStringLiteral("c")) + QStringLiteral("/new.jsonl"), 2000);
        // An empty newest log has no text to read: no seed.
        writeFile(project(QStringLiteral("d")) + QStringLiteral("/s.jsonl"));
        writeFile(project(QStringLiteral("e")) + QStringLiteral("/s.jsonl"),
                  cwdLine(QStringLiteral("/srv/x")));
        writeFile(project(QStringLiteral("plain")), "not a folder");

        QStringList expected;
        const QStringList listing = SessionFiles::children(ClaudeProjects::root()).value_or(QStringList());
        for (const QString& folder : listing) {
            const QString name = folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
            if (name == QLatin1String("a") || name == QLatin1String("b"))
                expected.append(inHome); // raw, without "~"
            else if (name == QLatin1String("e"))
                expected.append(QStringLiteral("/srv/x"));
        }
        // Two from "a" and "b" and one from "e". Without this check, a failed listing and an empty
        // result would agree and the test would pass for nothing.
        QCOMPARE(expected.size(), 3);
        QCOMPARE(ClaudeProjects::workspaceSeeds(), expected);
    }

    // A clean of project rows goes only through the projects folder that was scanned: swapped for a
    // link to another folder, the row is refused and that folder keeps its logs.
    void projectRowsKeepTheScannedFolder()
    {
        const QString folder = project(QStringLiteral("proj"));
        writeFile(folder + QStringLiteral("/one.jsonl"), cwdLine(QStringLiteral("/w")));
        const QList<ScanEntry> rows = ClaudeProjects::sessionEntries();
        QCOMPARE(rows.size(), 1);

        const QString other = m_home->filePath(QStringLiteral("other"));
        // The other folder has a project of the same name, so the path in the row still leads to
        // something after the swap. Only the recorded parent can tell the two apart.
        writeFile(other + QStringLiteral("/proj/keep.jsonl"), "{}\n");
        QVERIFY(QDir().rename(ClaudeProjects::root(), m_home->filePath(QStringLiteral("moved"))));
        QVERIFY(QFile::link(other, ClaudeProjects::root()));
        const CleanResult result = Cleaner::clean(rows, CleanMethod::delete_);
        QVERIFY(result.removed.isEmpty());
        QCOMPARE(result.failures.size(), 1);
        QVERIFY(QFileInfo::exists(other + QStringLiteral("/proj/keep.jsonl")));
        QVERIFY(QFileInfo::exists(m_home->filePath(QStringLiteral("moved/proj/one.jsonl"))));
    }

    // Removal moves the logs directly inside the project folder to the Trash under their own
    // names, and leaves the folder, its subfolders and other files in place.
    void removeSessions()
    {
        const QString folder = project(QStringLiteral("proj"));
        writeFile(folder + QStringLiteral("/one.jsonl"), "{}\n");
        writeFile(folder + QStringLiteral("/two.jsonl"), "{}\n");
        writeFile(folder + QStringLiteral("/sub/three.jsonl"), "{}\n");
        writeFile(folder + QStringLiteral("/notes.txt"), "keep");

        QVERIFY(ClaudeProjects::removeSessions(rowFor(folder)));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/one.jsonl")));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/two.jsonl")));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/sub/three.jsonl")));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/notes.txt")));
        const QString trash = m_home->filePath(QStringLiteral(".local/share/Trash/files"));
        QVERIFY(QFileInfo::exists(trash + QStringLiteral("/one.jsonl")));
        QVERIFY(QFileInfo::exists(trash + QStringLiteral("/two.jsonl")));

        // Nothing left to move is a success; a folder that cannot be listed is not.
        QVERIFY(ClaudeProjects::removeSessions(rowFor(folder)));
        // For this row and the next the parent folder exists, so the refusal comes from the item
        // itself: here it is missing, below it is a plain file.
        QVERIFY(!ClaudeProjects::removeSessions(rowFor(project(QStringLiteral("missing")))));
        QVERIFY(!ClaudeProjects::removeSessions(rowFor(folder + QStringLiteral("/notes.txt"))));
    }

    // One log that cannot be moved makes the result false but does not stop the others. "a" and
    // "z" sort on either side of the long name, so in either order by name a log follows the
    // failing one.
    void removeSessionsGoesOnAfterAFailure()
    {
        const QString folder = project(QStringLiteral("proj"));
        // A log whose name leaves no room for the Trash's info file cannot be moved.
        const QString unmovable =
            folder + QLatin1Char('/') + QString(244, QLatin1Char('m')) + QStringLiteral(".jsonl");
        // The name has 244 + 6 = 250 bytes, which fits the usual limit of 255. The Trash's info
        // file adds ".trashinfo", making 260, which does not.
        writeFile(unmovable, "{}\n");
        writeFile(folder + QStringLiteral("/a.jsonl"), "{}\n");
        writeFile(folder + QStringLiteral("/z.jsonl"), "{}\n");

        QString message;
        QVERIFY(!ClaudeProjects::removeSessions(rowFor(folder), &message));
        QCOMPARE(message, qt_error_string(ENAMETOOLONG));
        QVERIFY(QFileInfo::exists(unmovable));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/a.jsonl")));
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/z.jsonl")));
        QVERIFY(QFileInfo::exists(m_home->filePath(QStringLiteral(".local/share/Trash/files/a.jsonl"))));
    }

    // Only regular files named like a log, directly inside a real project folder, are moved: a project
    // folder that is a link is refused with a reason, and folders, links and pipes named like a log stay.
    void removeSessionsStaysInsideTheProject_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("allMoved");
        QTest::addColumn<QStringList>("staying");
        QTest::addColumn<QStringList>("trashed");
        QTest::newRow("project folder is a link")
            << "folder link" << false << QStringList{"data/corpus.jsonl", ".claude/projects/proj"}
            << QStringList{};
        // Skipped items are not failures: the result is true as long as the real logs were moved.
        QTest::newRow("folder named like a log")
            << "folder" << true << QStringList{".claude/projects/proj/archive.jsonl/inner.jsonl"}
            << QStringList{"one.jsonl"};
        QTest::newRow("link named like a log")
            << "file link" << true << QStringList{".claude/projects/proj/x.jsonl", "data/corpus.jsonl"}
            << QStringList{"one.jsonl"};
        QTest::newRow("named pipe named like a log")
            << "pipe" << true << QStringList{".claude/projects/proj/p.jsonl"} << QStringList{"one.jsonl"};
    }
    void removeSessionsStaysInsideTheProject()
    {
        QFETCH(QString, kind);
        QFETCH(bool, allMoved);
        QFETCH(QStringList, staying);
        // This local list hides the helper function of the same name, so the Trash folder is read
        // directly at the end of the test.
        QFETCH(QStringList, trashed);
        const QString folder = project(QStringLiteral("proj"));
        const QString data = m_home->filePath(QStringLiteral("data"));
        writeFile(data + QStringLiteral("/corpus.jsonl"), "{}\n");
        if (kind == QLatin1String("folder link")) {
            // Creating a link does not create the folders above it, so the projects folder has to
            // be there first.
            QVERIFY(QDir().mkpath(ClaudeProjects::root()));
            QVERIFY(QFile::link(data, folder));
        } else {
            writeFile(folder + QStringLiteral("/one.jsonl"), "{}\n");
        }
        if (kind == QLatin1String("folder"))
            writeFile(folder + QStringLiteral("/archive.jsonl/inner.jsonl"), "{}\n");
        if (kind == QLatin1String("file link"))
            QVERIFY(QFile::link(data + QStringLiteral("/corpus.jsonl"), folder + QStringLiteral("/x.jsonl")));
        // Opening a pipe that has no writer blocks a reader, so the removal has to judge the item
        // by its type and not by opening it.
        if (kind == QLatin1String("pipe"))
            QVERIFY(BlockingReads::makeFifo(folder + QStringLiteral("/p.jsonl")));

        QString message;
        QCOMPARE(ClaudeProjects::removeSessions(rowFor(folder), &message), allMoved);
        // The message is filled in exactly when the removal reports a failure.
        QCOMPARE(message.isEmpty(), allMoved);
        for (const QString& relative : staying) {
            const QFileInfo item(m_home->filePath(relative));
            // exists() follows links, so a link whose target had been taken away would look
            // missing; isSymLink() still finds the link itself.
            QVERIFY2(item.exists() || item.isSymLink(), qPrintable(relative));
        }
        const QDir trash(m_home->filePath(QStringLiteral(".local/share/Trash/files")));
        QCOMPARE(trash.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 trashed);
    }

    // Removing a project's logs goes through the projects folder recorded when the row was listed: when
    // another folder has taken its place (a link to a folder holding a project of the same name, or a
    // folder moved in), the removal is refused as stale and nothing of either folder moves.
    void removeSessionsThroughTheListedFolder_data()
    {
        QTest::addColumn<QString>("swap");
        QTest::addColumn<bool>("moved");
        QTest::newRow("unchanged") << "none" << true;
        QTest::newRow("projects folder swapped for a link") << "link" << false;
        QTest::newRow("another folder moved in") << "folder" << false;
    }
    void removeSessionsThroughTheListedFolder()
    {
        QFETCH(QString, swap);
        QFETCH(bool, moved);
        const QString folder = project(QStringLiteral("-p"));
        writeFile(folder + QStringLiteral("/corpus.jsonl"), cwdLine(QStringLiteral("/w")));
        // The row comes from a real listing made before the swap, so it carries the identity of
        // the original projects folder.
        const ScanEntry row = rowOf(ClaudeProjects::sessionEntries(), folder);
        QVERIFY(row.parentFolder);

        const QString data = m_home->filePath(QStringLiteral("data"));
        writeFile(data + QStringLiteral("/-p/corpus.jsonl"), "precious\n");
        if (swap != QLatin1String("none")) {
            QVERIFY(QDir().rename(ClaudeProjects::root(), m_home->filePath(QStringLiteral("moved"))));
            if (swap == QLatin1String("link"))
                QVERIFY(QFile::link(data, ClaudeProjects::root()));
            else
                QVERIFY(QDir().rename(data, ClaudeProjects::root()));
        }

        QString message;
        QCOMPARE(ClaudeProjects::removeSessions(row, &message), moved);
        if (moved) {
            QCOMPARE(trashed(*m_home), QStringList{"corpus.jsonl"});
            return;
        }
        // The message names the projects folder and not the project, as it is the parent that no
        // longer matches.
        QCOMPARE(message, ClaudeProjects::root() + QStringLiteral(": ") + qt_error_string(ESTALE));
        QVERIFY(trashed(*m_home).isEmpty());
        // After the swap this path leads into the folder that took the place, while the next line
        // looks at the original one. Both logs must still be there.
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/corpus.jsonl")));
        QVERIFY(QFileInfo::exists(m_home->filePath(QStringLiteral("moved/-p/corpus.jsonl"))));
    }

    // A project's total counts what a removal would move: its regular logs. A link named like a log
    // counts nothing, whatever it points to (a large sparse file, a device that never ends, a log or
    // a folder elsewhere), and a project folder that is itself a link is no row.
    void projectTotalsFollowNoLink_data()
    {
        // Each row reads "name -> target". A target that starts with a slash is used as it is; any
        // other lies in the folder filled by writeLinkTargets().
        QTest::addColumn<QString>("link");
        QTest::addColumn<qint64>("total"); // -1: no row
        QTest::newRow("link to a 10 GiB sparse file") << "big.jsonl -> sparse" << qint64(100);
        QTest::newRow("link to an endless device") << "rand.jsonl -> /dev/urandom" << qint64(100);
        QTest::newRow("link to a log elsewhere") << "other.jsonl -> log" << qint64(100);
        QTest::newRow("link to a folder") << "dir.jsonl -> folder" << qint64(100);
        QTest::newRow("project folder is a link") << "project -> folder" << qint64(-1);
    }
    void projectTotalsFollowNoLink()
    {
        QFETCH(QString, link);
        QFETCH(qint64, total);
        const QString elsewhere = m_home->filePath(QStringLiteral("elsewhere"));
        writeLinkTargets(elsewhere);
        // A failed check inside the helper ends only the helper, so the test has to stop here
        // itself and not go on with targets missing.
        if (QTest::currentTestFailed())
            return;

        const QString name = link.section(QStringLiteral(" -> "), 0, 0);
        QString target = link.section(QStringLiteral(" -> "), 1);
        if (!target.startsWith(QLatin1Char('/')))
            target = elsewhere + QLatin1Char('/') + target;
        const QString folder = project(QStringLiteral("-p"));
        if (name == QLatin1String("project")) {
            QVERIFY(QDir().mkpath(ClaudeProjects::root()));
            QVERIFY(QFile::link(target, folder));
        } else {
            // The one real log has 100 bytes. An expected total of exactly 100 means that the link
            // adds neither the size of its target nor its own.
            writeFile(folder + QStringLiteral("/real.jsonl"), QByteArray(100, 'r'));
            QVERIFY(QFile::link(target, folder + QLatin1Char('/') + name));
        }

        const QList<ScanEntry> rows = ClaudeProjects::sessionEntries();
        if (total < 0) {
            QVERIFY(rows.isEmpty());
            return;
        }
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().url, folder);
        QCOMPARE(rows.first().size, total);
    }

    // Names that are not UTF-8 decode to the text of another name ("<bad>" is the byte 0xFF, "<fffd>"
    // U+FFFD). Only names that survive the round trip are listed, and a removal moves the items its
    // row names and never their lookalikes.
    void namesThatAreNotText_data()
    {
        // In both rows the two names differ on disk but decode to the same text. The first row
        // puts the clash in the project folder, the second in the log.
        QTest::addColumn<QStringList>("logs"); // relative to the projects folder
        QTest::addColumn<QString>("listed");   // the project listed
        QTest::addColumn<QStringList>("moved");
        QTest::newRow("project folders") << QStringList{"-p<bad>/s.jsonl", "-p<fffd>/s.jsonl"} << "-p<fffd>"
                                         << QStringList{"-p<fffd>/s.jsonl"};
        QTest::newRow("logs of one project")
            << QStringList{"-p/s<bad>.jsonl", "-p/s<fffd>.jsonl"} << "-p" << QStringList{"-p/s<fffd>.jsonl"};
    }
    void namesThatAreNotText()
    {
        QFETCH(QStringList, logs);
        QFETCH(QString, listed);
        QFETCH(QStringList, moved);
        // Gives the decoded path as a listing would report it. "<bad>" stays in it as plain text,
        // because a QString cannot hold the byte 0xFF; raw() puts that byte in after encoding.
        const auto text = [this](QString relative) {
            return project(relative.replace(QStringLiteral("<fffd>"), QString(QChar(0xFFFD))));
        };
        const auto raw = [&text](const QString& relative) {
            return RawNames::bytes(text(relative)).replace("<bad>", RawNames::invalid);
        };
        // Each log starts with its own name from the table and is padded to 100 bytes, so the
        // lookalikes can be told apart by their contents and counted by size.
        for (const QString& log : logs)
            QVERIFY(RawNames::writeFile(raw(log), log.toUtf8().leftJustified(100, ' ')));

        const QList<ScanEntry> rows = ClaudeProjects::sessionEntries();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().url, text(listed));
        // One log is moved in each row, so the size must be 100; 200 would mean that the lookalike
        // had been counted as well.
        QCOMPARE(rows.first().size, qint64(100 * moved.size()));
        QVERIFY(ClaudeProjects::removeSessions(rows.first()));
        for (const QString& log : logs) {
            if (moved.contains(log))
                QVERIFY2(!RawNames::exists(raw(log)), qPrintable(log));
            else
                QCOMPARE(RawNames::read(raw(log)), log.toUtf8().leftJustified(100, ' '));
        }
        QCOMPARE(trashed(*m_home).size(), moved.size());
    }
};

// The tests need no window system, so the generated main() sets up a core application only. The
// moc file is included after it because the class with Q_OBJECT is declared in a source file and
// not in a header.
QTEST_GUILESS_MAIN(TestClaudeProjects)
#include "tst_claudeprojects.moc"

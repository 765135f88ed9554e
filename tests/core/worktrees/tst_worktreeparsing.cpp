/*
 * Feeds worktree discovery known git answers and known folders, and compares what it makes of them
 * row by row. A slot ending in _data fills a table, and the slot of the same name fetches one row
 * of it per run. The parsers, the ordering and the risk check get their input directly. The
 * mainRepo and collectState tables run a shell script in git's place, which reads its answers from
 * files the test has just written to a temporary home. Since that home's path is known only at run
 * time, tables write it as "~" and expanded() fills it in.
 */
#include "TestSupport.h"
#include "worktrees/WorktreeDiscovery.h"
#include "worktrees/WorktreeInfo.h"

#include <QDir>
#include <QtTest>

namespace {

// Replaces a leading "~" with `home`.
QString expanded(const QString& text, const QString& home)
{
    // Looks at the first character alone, so "~src" becomes the home path with "src" joined on
    // without a slash. A "~" further in stays as it is.
    return text.startsWith(QLatin1Char('~')) ? home + text.mid(1) : text;
}

// Keeps order and duplicates, which the filteredSeeds rows depend on.
QStringList expanded(const QStringList& texts, const QString& home)
{
    QStringList result;
    for (const QString& text : texts)
        result.append(expanded(text, home));
    return result;
}

// Points discovery's git at another executable while it lives.
class GitOverride
{
public:
    explicit GitOverride(const std::optional<QString>& binary)
    {
        WorktreeDiscovery::testing::overrideGitBinary(binary);
    }
    // Runs also when a failed QCOMPARE returns early from a test, so the override does not leak
    // into the next one. It does not bring back an earlier override, so two of these must not be
    // nested.
    ~GitOverride() { WorktreeDiscovery::testing::overrideGitBinary(std::nullopt); }
    // A copy's destructor would end the override while the original is still alive.
    GitOverride(const GitOverride&) = delete;
    GitOverride& operator=(const GitOverride&) = delete;
};

// A stand-in git that prints the file named after its subcommand ($3, after "-C" and the folder) and
// exits with the status in the file of the same name with ".status", 0 when there is none.
QString writeStandInGit(const QString& folder)
{
    const QString script = folder + QStringLiteral("/git");
    // For "git -C /x status" the script prints status.out and exits with the number in
    // status.status. Output comes before the exit, so a failing git can still have printed a
    // plausible answer. The last "exit 0" is needed because a missing status file would otherwise
    // leave the failed test's own status as the script's result. The folder sits between single
    // quotes, so its path may hold spaces but no single quote.
    TestSupport::writeScript(
        script, QStringLiteral("dir='%1'\n"
                               "[ -f \"$dir/$3.out\" ] && cat \"$dir/$3.out\"\n"
                               "[ -f \"$dir/$3.status\" ] && exit \"$(cat \"$dir/$3.status\")\"\n"
                               "exit 0\n")
                    .arg(folder)
                    .toUtf8());
    return script;
}

// The name serves twice: repoName lets the ordering test read back positions, and "/w/" plus the
// name is the path that the id check expects. An absent size means not measured.
WorktreeInfo worktree(const QString& name, std::optional<qint64> size)
{
    WorktreeInfo info;
    info.path = QStringLiteral("/w/") + name;
    info.repoName = name;
    info.parentRepo = QStringLiteral("/r");
    info.size = size;
    return info;
}

} // namespace

// Qt Test runs private slots as tests, so helpers belong in the namespace above rather than here.
class TestWorktreeParsing : public QObject
{
    Q_OBJECT

private slots:
    void parseWorktreeList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // The first entry is the main tree and is left out of the result. Attribute lines such as
        // HEAD, detached and locked add nothing.
        QTest::newRow("main and two linked") << "worktree /r\nHEAD 1111\nbranch refs/heads/main\n\n"
                                                "worktree /w/a\nHEAD 2222\nbranch refs/heads/a\n\n"
                                                "worktree /w/b\nHEAD 3333\ndetached\nlocked\n\n"
                                             << QStringList{"/w/a", "/w/b"};
        QTest::newRow("only the main tree") << "worktree /r\nHEAD 1111\nbranch refs/heads/main\n"
                                            << QStringList{};
        // With no entry at all there is no main tree to drop, and the result must still be an
        // empty list.
        QTest::newRow("empty") << "" << QStringList{};
        // A bare repository in first place is dropped just like a main tree with files.
        QTest::newRow("bare main entry") << "worktree /r.git\nbare\n\nworktree /w/a\nHEAD 2222\ndetached\n"
                                         << QStringList{"/w/a"};
        QTest::newRow("carriage returns") << "worktree /r\r\n\r\nworktree /w/a\r\n" << QStringList{"/w/a"};
        // The path is the rest of the line after "worktree ", with its trailing space kept.
        // Entries need no blank line between them.
        QTest::newRow("path kept unchanged")
            << "worktree /r\nworktree /w/a b \nworktree /w/-c" << QStringList{"/w/a b ", "/w/-c"};
        // The keyword must be followed by a space and a path: if "worktrees /x" or the lone
        // "worktree" counted, an extra path would show up next to /w/a.
        QTest::newRow("other words ignored") << "worktree /r\nworktrees /x\nworktree\nprunable gone\n"
                                                "worktree /w/a\n"
                                             << QStringList{"/w/a"};
    }
    void parseWorktreeList()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(WorktreeDiscovery::parseWorktreeList(text), expected);
    }

    void parseStatusV2_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasBranch");
        QTest::addColumn<QString>("branch");
        QTest::addColumn<qint64>("dirtyFiles");
        // One changed and one untracked entry make 2; the header lines are not counted.
        QTest::newRow("branch, modified and untracked")
            << "# branch.oid 1234\n# branch.head main\n1 .M N... 100644 100644 100644 a b file.txt\n"
               "? new.txt\n"
            << true << "main" << qint64(2);
        // Git writes "(detached)" where the branch name would be, so it must come out as no
        // branch, not as a branch of that name.
        QTest::newRow("detached") << "# branch.oid 1234\n# branch.head (detached)\n? x\n"
                                  << false << "" << qint64(1);
        QTest::newRow("empty") << "" << false << "" << qint64(0);
        QTest::newRow("only line breaks") << "\n\n\r\n" << false << "" << qint64(0);
        QTest::newRow("no head line") << "1 M. N... a\n2 R. N... b\nu UU N... c\n"
                                      << false << "" << qint64(3);
        // "#branch.head other" lacks the space after "#". It must neither replace dev, as a proper
        // later head line would, nor count as a file.
        QTest::newRow("other headers count nothing")
            << "# branch.oid 1\n# branch.head dev\n# branch.upstream origin/dev\n# branch.ab +1 -0\n"
               "#branch.head other\n"
            << true << "dev" << qint64(0);
        QTest::newRow("later head wins") << "# branch.head first\n# branch.head second\n"
                                         << true << "second" << qint64(0);
        QTest::newRow("head kept unchanged") << "# branch.head feature/x y \n"
                                             << true << "feature/x y " << qint64(0);
        // A later "(detached)" clears the branch found before it instead of being skipped.
        QTest::newRow("detached after a branch") << "# branch.head main\n# branch.head (detached)\n"
                                                 << false << "" << qint64(0);
    }
    void parseStatusV2()
    {
        QFETCH(QString, text);
        QFETCH(bool, hasBranch);
        QFETCH(QString, branch);
        QFETCH(qint64, dirtyFiles);
        const WorktreeDiscovery::Status status = WorktreeDiscovery::parseStatusV2(text);
        QCOMPARE(status.branch.has_value(), hasBranch);
        // Rows without a branch carry "" as a filler, and reading an empty optional would be
        // undefined.
        if (hasBranch)
            QCOMPARE(*status.branch, branch);
        QCOMPARE(status.dirtyFiles, dirtyFiles);
    }

    void filteredSeeds_data()
    {
        QTest::addColumn<QStringList>("seeds");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("kept in order")
            << QStringList{"~/src/b", "~/src/a"} << QStringList{"~/src/b", "~/src/a"};
        QTest::newRow("first occurrence wins")
            << QStringList{"~/src/a", "~/src/b", "~/src/a"} << QStringList{"~/src/a", "~/src/b"};
        // Both folders exist, yet neither may be a seed itself; folders below home may.
        QTest::newRow("root and home") << QStringList{"/", "~", "~/src/a"} << QStringList{"~/src/a"};
        QTest::newRow("relative and empty") << QStringList{"src/a", "./src/a", "", "~src"} << QStringList{};
        QTest::newRow("temporary folders")
            << QStringList{"/tmp", "/tmp/x", "/private/tmp/x", "/var/folders/zz/T", "/private/var/folders/a"}
            << QStringList{};
        // All of these are created by the test, so they are dropped for their names and not for
        // being missing. ".codexfoo" shows that the match goes by leading text, not by a whole
        // folder name.
        QTest::newRow("agent folders") << QStringList{"~/.codex", "~/.codex/worktrees/1/a", "~/.codexfoo",
                                                      "~/Library/Caches", "~/Documents/Codex/x"}
                                       << QStringList{};
        // "Code" is the beginning of "Codex", so this row guards against a rule that catches too
        // much.
        QTest::newRow("other documents kept")
            << QStringList{"~/Documents/Code"} << QStringList{"~/Documents/Code"};
        QTest::newRow("missing or not a folder")
            << QStringList{"~/src/missing", "~/src/file.txt", "~/src/a"} << QStringList{"~/src/a"};
        // The link comes back under its own path, not that of its target.
        QTest::newRow("symbolic link to a folder") << QStringList{"~/src/link"} << QStringList{"~/src/link"};
        QTest::newRow("trailing slash") << QStringList{"~/src/a/"} << QStringList{"~/src/a"};
    }
    void filteredSeeds()
    {
        QFETCH(QStringList, seeds);
        QFETCH(QStringList, expected);
        TestSupport::TemporaryHome home;
        QVERIFY(home.isValid());
        // Must come before the file and the link, since creating src/a also creates the src folder
        // they are placed in.
        for (const char* folder : {"src/a", "src/b", "Documents/Code", "Documents/Codex/x", "Library/Caches",
                                   ".codex/worktrees/1/a", ".codexfoo"})
            QVERIFY(QDir().mkpath(home.filePath(QString::fromLatin1(folder))));
        TestSupport::writeFile(home.filePath("src/file.txt"), "x");
        QVERIFY(QFile::link(home.filePath("src/a"), home.filePath("src/link")));
        QCOMPARE(WorktreeDiscovery::filteredSeeds(expanded(seeds, home.path()), home.path()),
                 expanded(expected, home.path()));
    }

    void mainRepoFromGitAnswer_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected"); // empty: absent; "~": the folder's path
        QTest::newRow("absolute") << "/r/.git\n" << 0 << "/r";
        // A relative answer is resolved against the folder asked about, here a/b, and the
        // repository is the folder that holds .git.
        QTest::newRow("relative at the top") << ".git\n" << 0 << "~/a/b";
        QTest::newRow("relative from below") << "../.git" << 0 << "~/a";
        // The folder x is never created, so the dots must be resolved in the text and not by
        // looking at the disk.
        QTest::newRow("dot components resolved") << "./x/../.git" << 0 << "~/a/b";
        QTest::newRow("white space trimmed") << "  /r/.git \t\n\n" << 0 << "/r";
        // An answer whose last part is not exactly ".git" gives no repository, as the next three
        // rows also check.
        QTest::newRow("bare repository") << ".\n" << 0 << "";
        QTest::newRow("bare repository elsewhere") << "/r/bare.git\n" << 0 << "";
        QTest::newRow("other name") << "/r/.gitx\n" << 0 << "";
        QTest::newRow("trailing slash") << "/r/.git/\n" << 0 << "";
        QTest::newRow("empty") << " \n" << 0 << "";
        // The output alone would give /r; the exit status 128 overrules it.
        QTest::newRow("git fails") << "/r/.git\n" << 128 << "";
    }
    void mainRepoFromGitAnswer()
    {
        QFETCH(QString, output);
        QFETCH(int, status);
        QFETCH(QString, expected);
        TestSupport::TemporaryHome home;
        QVERIFY(home.isValid());
        // Two levels deep, so that the "../.git" row still lands inside the home, at a.
        const QString folder = home.filePath("a/b");
        QVERIFY(QDir().mkpath(folder));
        // The home is declared before the override and so destroyed after it: discovery stops
        // pointing at the script before its folder's owner goes.
        GitOverride git(writeStandInGit(home.path()));
        TestSupport::writeFile(home.filePath("rev-parse.out"), output.toUtf8());
        TestSupport::writeFile(home.filePath("rev-parse.status"), QByteArray::number(status));
        const std::optional<QString> repo = WorktreeDiscovery::mainRepo(folder);
        if (expected.isEmpty()) {
            // On failure this shows the path that was wrongly found; value_or keeps the message
            // valid when there is none.
            QVERIFY2(!repo, qPrintable(repo.value_or(QString())));
        } else {
            QVERIFY(repo);
            QCOMPARE(*repo, expanded(expected, home.path()));
        }
    }

    void collectStateFromGitAnswers_data()
    {
        QTest::addColumn<QString>("statusOutput");
        QTest::addColumn<int>("statusStatus");
        QTest::addColumn<QString>("countOutput");
        QTest::addColumn<int>("countStatus");
        QTest::addColumn<bool>("hasBranch");
        QTest::addColumn<qint64>("dirtyFiles");
        QTest::addColumn<qint64>("orphanCommits");
        // Shared by all rows: branch main and two untracked files, hence the 2 in each row where
        // status succeeds.
        const QString status = QStringLiteral("# branch.head main\n? a\n? b\n");
        QTest::newRow("both answer") << status << 0 << "2\n" << 0 << true << qint64(2) << qint64(2);
        // The output is complete, but a failed status leaves the branch absent and the file count
        // at 0.
        QTest::newRow("status fails") << status << 1 << "0\n" << 0 << false << qint64(0) << qint64(0);
        // The two commands fail separately: the 5 is discarded while branch and file count from
        // status stay.
        QTest::newRow("count fails") << status << 0 << "5\n" << 128 << true << qint64(2) << qint64(0);
        QTest::newRow("count with sign") << status << 0 << "+3" << 0 << true << qint64(2) << qint64(3);
        // A negative number is passed on unchanged; isRisky() later treats it as no risk.
        QTest::newRow("negative count") << status << 0 << "-1" << 0 << true << qint64(2) << qint64(-1);
        QTest::newRow("count padded") << status << 0 << " \t7 \r\n" << 0 << true << qint64(2) << qint64(7);
        QTest::newRow("count empty") << status << 0 << "\n" << 0 << true << qint64(2) << qint64(0);
        QTest::newRow("count not a number") << status << 0 << "seven" << 0 << true << qint64(2) << qint64(0);
        // The whole trimmed text must be one number, so this gives 0 and not 1.
        QTest::newRow("count two numbers") << status << 0 << "1 2" << 0 << true << qint64(2) << qint64(0);
        QTest::newRow("count sign only") << status << 0 << "-" << 0 << true << qint64(2) << qint64(0);
        QTest::newRow("count largest") << status << 0 << "9223372036854775807" << 0 << true << qint64(2)
                                       << std::numeric_limits<qint64>::max();
        // One more than the largest qint64 gives 0, not the largest value.
        QTest::newRow("count beyond range")
            << status << 0 << "9223372036854775808" << 0 << true << qint64(2) << qint64(0);
        // A decimal digit outside ASCII, which must not be read as 3.
        QTest::newRow("count not ASCII digits")
            << status << 0 << "\u0663" << 0 << true << qint64(2) << qint64(0);
    }
    void collectStateFromGitAnswers()
    {
        QFETCH(QString, statusOutput);
        QFETCH(int, statusStatus);
        QFETCH(QString, countOutput);
        QFETCH(int, countStatus);
        QFETCH(bool, hasBranch);
        QFETCH(qint64, dirtyFiles);
        QFETCH(qint64, orphanCommits);
        TestSupport::TemporaryHome home;
        QVERIFY(home.isValid());
        GitOverride git(writeStandInGit(home.path()));
        // File names follow the subcommand, so status.status holds the exit status of "git
        // status", and the rev-list pair answers the commit count.
        TestSupport::writeFile(home.filePath("status.out"), statusOutput.toUtf8());
        TestSupport::writeFile(home.filePath("status.status"), QByteArray::number(statusStatus));
        TestSupport::writeFile(home.filePath("rev-list.out"), countOutput.toUtf8());
        TestSupport::writeFile(home.filePath("rev-list.status"), QByteArray::number(countStatus));
        const WorktreeDiscovery::State state = WorktreeDiscovery::collectState(home.path());
        QCOMPARE(state.branch.has_value(), hasBranch);
        QCOMPARE(state.dirtyFiles, dirtyFiles);
        QCOMPARE(state.orphanCommits, orphanCommits);
    }

    void noGitGivesNoAnswers()
    {
        // Without a git to run, both calls must return their empty results instead of failing,
        // even if the current folder lies in a repository.
        GitOverride git(std::nullopt);
        QCOMPARE(WorktreeDiscovery::mainRepo(QDir::currentPath()), std::optional<QString>());
        QCOMPARE(WorktreeDiscovery::collectState(QDir::currentPath()), (WorktreeDiscovery::State{}));
    }

    void sortedForDisplay_data()
    {
        QTest::addColumn<QList<qint64>>("sizes"); // -1: not measured
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none measured keeps order") << QList<qint64>{-1, -1, -1} << QStringList{"0", "1", "2"};
        // Names are input positions: 30 is at 3 and 10 at 1, then the unmeasured 0 and 2 follow in
        // their old order.
        QTest::newRow("measured lead, largest first")
            << QList<qint64>{-1, 10, -1, 30} << QStringList{"3", "1", "0", "2"};
        QTest::newRow("two of three measured") << QList<qint64>{5, -1, 9} << QStringList{"2", "0", "1"};
        // The three sevens stay as 0, 1, 3, so the sort has to be stable.
        QTest::newRow("equal sizes keep order")
            << QList<qint64>{7, 7, -1, 7} << QStringList{"0", "1", "3", "2"};
        // A size of 0 is a measurement and goes ahead of an absent one.
        QTest::newRow("zero is measured") << QList<qint64>{-1, 0} << QStringList{"1", "0"};
        QTest::newRow("empty") << QList<qint64>{} << QStringList{};
    }
    void sortedForDisplay()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(QStringList, expected);
        QList<WorktreeInfo> list;
        // The table's -1 becomes an absent size here. The explicit optional is needed because
        // std::nullopt and a plain qint64 share no common type.
        for (qsizetype index = 0; index < sizes.size(); ++index)
            list.append(worktree(QString::number(index), sizes.at(index) < 0
                                                             ? std::nullopt
                                                             : std::optional<qint64>(sizes.at(index))));
        QStringList names;
        for (const WorktreeInfo& info : WorktreeDiscovery::sortedForDisplay(list))
            names.append(info.repoName);
        QCOMPARE(names, expected);
    }

    void isRisky_data()
    {
        QTest::addColumn<qint64>("dirtyFiles");
        QTest::addColumn<qint64>("orphanCommits");
        QTest::addColumn<bool>("risky");
        QTest::newRow("clean") << qint64(0) << qint64(0) << false;
        QTest::newRow("changed files") << qint64(1) << qint64(0) << true;
        QTest::newRow("branchless commits") << qint64(0) << qint64(2) << true;
        QTest::newRow("both") << qint64(3) << qint64(1) << true;
        // Risk means a count above zero, not merely different from zero.
        QTest::newRow("negative count") << qint64(0) << qint64(-1) << false;
    }
    void isRisky()
    {
        QFETCH(qint64, dirtyFiles);
        QFETCH(qint64, orphanCommits);
        QFETCH(bool, risky);
        WorktreeInfo info = worktree(QStringLiteral("a"), std::nullopt);
        info.dirtyFiles = dirtyFiles;
        info.orphanCommits = orphanCommits;
        QCOMPARE(info.isRisky(), risky);
        QCOMPARE(info.id(), QStringLiteral("/w/a"));
    }
};

// Sets up a core application without a GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TestWorktreeParsing)
#include "tst_worktreeparsing.moc"

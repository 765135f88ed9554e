/*
 * Finds git worktrees that coding sessions led to and describes them by branch, changes,
 * unreachable commits, remote and size. Session folders are filtered and mapped to their main
 * repositories, git lists the linked worktrees of those, and pointer files under the Codex folder
 * add what git did not list. One Discovery object carries the candidates and the sets that prevent
 * duplicates through these steps, so their order matters. The list goes to a callback first
 * without sizes, then again with each size that is reported.
 */
#include "worktrees/WorktreeDiscovery.h"
#include "text/PathText.h"

#include "sessions/ClaudeProjects.h"
#include "sizing/DirectorySizer.h"
#include "sizing/ParallelMap.h"
#include "system/CommandRunner.h"
#include "system/SafeFileRead.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <mutex>

namespace WorktreeDiscovery {

namespace {

constexpr double gitTimeout = 30.0;
constexpr double sqliteTimeout = 10.0;

// A worktree folder and the working folder of its main repository.
struct Candidate
{
    // Kept exactly as git printed it or the folder walk built it, since duplicates are found by
    // comparing these texts; discover applies filePath later.
    QString path;
    QString parent;
};

std::mutex& overrideLock()
{
    static std::mutex lock;
    return lock;
}

// The outer optional says whether an override is set. A set override that holds nothing makes
// gitBinary report git as absent. Hold overrideLock while using the returned reference.
std::optional<std::optional<QString>>& gitOverride()
{
    static std::optional<std::optional<QString>> value;
    return value;
}

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x000A: // line feed
    case 0x000B: // line tabulation
    case 0x000C: // form feed
    case 0x000D: // carriage return
    case 0x0085: // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return false;
    }
}

// The non-empty lines of `text`.
QStringList nonEmptyLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    // Runs one step past the end so that a last line without a break is still taken. "a\r\nb"
    // gives "a" and "b", as the empty piece between the two breaks is dropped.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isLineBreak(text.at(i))) {
            if (i > start)
                lines.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

// Spaces, tabs and the other space separators; line breaks are not white space here.
bool isWhitespace(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimmedOfWhitespace(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isWhitespace(text.at(begin)))
        ++begin;
    while (end > begin && isWhitespace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// The path text of `text` taken as a file path: relative texts resolve against the current folder,
// trailing slashes go.
QString filePath(const QString& text)
{
    QString path = text.startsWith(QLatin1Char('/')) ? text : QDir::currentPath() + QLatin1Char('/') + text;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool exists(const QString& path)
{
    return QFileInfo::exists(path);
}

// The names in a folder, hidden ones included, in the order the file system gives them; empty when the
// folder cannot be listed.
QStringList children(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Unsorted);
}

// A pointer file's contents as UTF-8 text; absent for anything but a regular file of at most
// pointerFileByteLimit bytes, an unreadable file or invalid UTF-8.
std::optional<QString> readPointerFile(const QString& path)
{
    const std::optional<QByteArray> bytes = SafeFileRead::whole(path, pointerFileByteLimit);
    if (!bytes)
        return std::nullopt;
    // Stateless makes a sequence cut off at the end an error too. The decoding happens on
    // conversion to QString, so hasError is asked only after that.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// A decimal signed 64-bit integer: an optional sign, then ASCII digits only.
std::optional<qint64> decimalInteger(const QString& text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    // Accumulated as a negative number, whose range reaches one further than the positive one.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // Tested before multiplying, as signed overflow is undefined. The division truncates
        // toward zero: with value at -922337203685477580 a digit 8 reaches exactly the lowest
        // value and passes, while a digit 9 moves the bound to -922337203685477579 and is refused.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The lowest value has no positive counterpart, so "9223372036854775808" is refused while
        // "-9223372036854775808" is accepted.
        if (value == lowest)
            return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<QString> runGit(const QStringList& arguments)
{
    const std::optional<QString> git = gitBinary();
    if (!git)
        return std::nullopt;
    return CommandRunner::run(*git, arguments, gitTimeout);
}

std::optional<QString> worktreeList(const QString& repository)
{
    return runGit({QStringLiteral("-C"), repository, QStringLiteral("worktree"), QStringLiteral("list"),
                   QStringLiteral("--porcelain")});
}

bool hasRemote(const QString& repository)
{
    const std::optional<QString> output =
        runGit({QStringLiteral("-C"), repository, QStringLiteral("remote")});
    // A repository without remotes prints nothing, and a failed call counts as having none.
    return output && !output->trimmed().isEmpty();
}

// Working state of one discovery call.
struct Discovery
{
    QSet<QString> harvested;
    QSet<QString> taken;
    QList<Candidate> candidates;
    QStringList pointerParents;

    // Adds the linked worktrees of the repositories not asked before.
    void harvest(const QStringList& repositories)
    {
        QStringList fresh;
        for (const QString& repository : repositories) {
            if (harvested.contains(repository))
                continue;
            // Marked before git is asked, so a repository whose listing fails is not tried again
            // in the second round.
            harvested.insert(repository);
            fresh.append(repository);
        }
        if (fresh.isEmpty())
            return;
        const QList<std::optional<QString>> lists = ParallelMap::run(
            fresh, nullptr, [](const QString& repository) { return worktreeList(repository); });
        // Results are paired with fresh by index. Only the git calls run in parallel; taken and
        // candidates change here, after those calls are done, and so need no lock.
        for (qsizetype index = 0; index < fresh.size(); ++index) {
            if (!lists.at(index))
                continue;
            for (const QString& path : parseWorktreeList(*lists.at(index))) {
                // git goes on listing a worktree whose folder was deleted until it is pruned, so
                // the path is checked on disk.
                if (!exists(path) || taken.contains(path))
                    continue;
                taken.insert(path);
                candidates.append({path, fresh.at(index)});
            }
        }
    }

    // Adds the worktrees whose pointer files lie two levels below the Codex worktree root.
    void readPointerFiles(const QString& root)
    {
        static const QString marker = QStringLiteral("/.git/worktrees/");
        static const QString prefix = QStringLiteral("gitdir:");
        for (const QString& child : children(root)) {
            const QString childPath = root + QLatin1Char('/') + child;
            for (const QString& grandchild : children(childPath)) {
                const QString path = childPath + QLatin1Char('/') + grandchild;
                if (taken.contains(path))
                    continue;
                const std::optional<QString> pointer = readPointerFile(path + QStringLiteral("/.git"));
                if (!pointer)
                    continue;
                const QString text = pointer->trimmed();
                if (!text.startsWith(prefix))
                    continue;
                // trimmed() took the line break at the end of the file; this takes the space after
                // "gitdir:".
                const QString gitDir = trimmedOfWhitespace(text.mid(prefix.size()));
                // The text before the marker is the main repository:
                // "/src/app/.git/worktrees/app1" gives "/src/app". A pointer without the marker,
                // such as a submodule's "../.git/modules/lib", is passed over.
                const qsizetype at = gitDir.indexOf(marker);
                if (at < 0)
                    continue;
                // git reads a relative "gitdir:" against the folder that holds the ".git" file.
                const QString before = gitDir.left(at);
                // For a worktree at "/w/a/b", "../../../src/app" is cleaned to "/src/app".
                const QString parent = filePath(before.startsWith(QLatin1Char('/'))
                                                    ? before
                                                    : QDir::cleanPath(path + QLatin1Char('/') + before));
                taken.insert(path);
                // Added even when the main repository no longer exists; discover checks for that
                // only before the second harvest.
                candidates.append({path, parent});
                pointerParents.append(parent);
            }
        }
    }
};

} // namespace

std::optional<QString> gitBinary()
{
    {
        // Read on every call, ahead of the cached search, so an override works even after git has
        // been found.
        std::lock_guard guard(overrideLock());
        if (gitOverride())
            return *gitOverride();
    }
    // Searched for once per process, and a failed search is kept as well, so git installed later
    // is not noticed until a restart.
    static const std::optional<QString> found =
        CommandRunner::findBinary({QStringLiteral("/usr/bin/git"), QStringLiteral("/opt/homebrew/bin/git")});
    return found;
}

namespace testing {
void overrideGitBinary(const std::optional<std::optional<QString>>& binary)
{
    std::lock_guard guard(overrideLock());
    gitOverride() = binary;
}
} // namespace testing

QStringList codexSessionSeeds()
{
    const QString database = QDir::homePath() + QStringLiteral("/.codex/state_5.sqlite");
    // sqlite3 opens the database itself; a named pipe or a folder there would only hold it up.
    if (!SafeFileRead::isRegularFile(database))
        return {};
    const std::optional<QString> output = CommandRunner::run(
        QStringLiteral("/usr/bin/sqlite3"),
        {QStringLiteral("-readonly"), QStringLiteral("file:") + database + QStringLiteral("?mode=ro"),
         QStringLiteral("SELECT DISTINCT cwd FROM threads;")},
        sqliteTimeout);
    if (!output)
        return {};
    return nonEmptyLines(*output);
}

QStringList filteredSeeds(const QStringList& seeds, const QString& home)
{
    const QStringList temporary{QStringLiteral("/tmp"), QStringLiteral("/private/tmp"),
                                QStringLiteral("/var/folders"), QStringLiteral("/private/var/folders")};
    const QStringList agentFolders{home + QStringLiteral("/.codex"), home + QStringLiteral("/Library"),
                                   home + QStringLiteral("/Documents/Codex")};
    const auto startsWithAny = [](const QString& seed, const QStringList& prefixes) {
        return std::any_of(prefixes.begin(), prefixes.end(),
                           [&](const QString& prefix) { return seed.startsWith(prefix); });
    };
    QSet<QString> seen;
    QStringList kept;
    for (const QString& seed : seeds) {
        if (!seed.startsWith(QLatin1Char('/')) || seed == QStringLiteral("/") || seed == home)
            continue;
        if (startsWithAny(seed, temporary) || startsWithAny(seed, agentFolders))
            continue;
        if (seen.contains(seed))
            continue;
        // Marked before the disk check, so a seed that is missing or no folder is looked up once,
        // however often it is repeated.
        seen.insert(seed);
        if (!QFileInfo(seed).isDir())
            continue;
        kept.append(filePath(seed));
    }
    return kept;
}

std::optional<QString> mainRepo(const QString& folder)
{
    const std::optional<QString> output = runGit(
        {QStringLiteral("-C"), folder, QStringLiteral("rev-parse"), QStringLiteral("--git-common-dir")});
    if (!output)
        return std::nullopt;
    const QString text = output->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // git may answer relative to the folder it ran in: for "/src/app/lib" the answer "../.git"
    // becomes "/src/app/.git", and the result is "/src/app".
    const QString common =
        text.startsWith(QLatin1Char('/')) ? text : QDir::cleanPath(folder + QLatin1Char('/') + text);
    static const QString suffix = QStringLiteral("/.git");
    // A bare repository such as "/src/app.git" or a submodule's "/src/app/.git/modules/lib" fails
    // this test and gives nothing.
    if (!common.endsWith(suffix))
        return std::nullopt;
    return filePath(common.chopped(suffix.size()));
}

QStringList parseWorktreeList(const QString& text)
{
    static const QString prefix = QStringLiteral("worktree ");
    QStringList paths;
    for (const QString& line : nonEmptyLines(text)) {
        if (line.startsWith(prefix))
            paths.append(line.mid(prefix.size()));
    }
    // git lists the main working tree first, so dropping that entry leaves the linked ones.
    // removeFirst must not be called on an empty list.
    if (!paths.isEmpty())
        paths.removeFirst();
    return paths;
}

// Lines starting with "#" are headers; each other non-empty line is one changed, unmerged or
// untracked entry. "# branch.head main", "1 .M ... a.txt" and "? b.txt" give the branch "main" and
// a count of 2.
Status parseStatusV2(const QString& text)
{
    static const QString head = QStringLiteral("# branch.head ");
    std::optional<QString> branch;
    qint64 count = 0;
    for (const QString& line : nonEmptyLines(text)) {
        if (line.startsWith(head))
            branch = line.mid(head.size());
        else if (!line.startsWith(QLatin1Char('#')))
            ++count;
    }
    // A detached worktree has no branch; git prints this word in place of a name.
    if (branch == QStringLiteral("(detached)"))
        branch.reset();
    return {branch, count};
}

State collectState(const QString& path)
{
    Status status;
    if (const std::optional<QString> output =
            runGit({QStringLiteral("-C"), path, QStringLiteral("status"), QStringLiteral("--porcelain=v2"),
                    QStringLiteral("--branch")}))
        status = parseStatusV2(*output);
    qint64 orphans = 0;
    // Counts the commits reachable from HEAD but from no local or remote-tracking branch. On a
    // checked-out branch this is 0, because the branch itself reaches HEAD; a detached HEAD two
    // commits past its branch gives 2.
    if (const std::optional<QString> output =
            runGit({QStringLiteral("-C"), path, QStringLiteral("rev-list"), QStringLiteral("--count"),
                    QStringLiteral("HEAD"), QStringLiteral("--not"), QStringLiteral("--branches"),
                    QStringLiteral("--remotes")})) {
        const QString text = output->trimmed();
        if (!text.isEmpty())
            orphans = decimalInteger(text).value_or(0);
    }
    return {status.branch, status.dirtyFiles, orphans};
}

QList<WorktreeInfo> sortedForDisplay(const QList<WorktreeInfo>& worktrees)
{
    QList<WorktreeInfo> sorted = worktrees;
    // Larger sizes come first and unmeasured entries last: none, 5, 9, none becomes 9, 5, none,
    // none. Entries without a size compare as equal, and the stable sort keeps their order between
    // updates.
    std::stable_sort(sorted.begin(), sorted.end(), [](const WorktreeInfo& a, const WorktreeInfo& b) {
        if (a.size && b.size)
            return *a.size > *b.size;
        return a.size.has_value() && !b.size.has_value();
    });
    return sorted;
}

void discover(const std::function<void(const QList<WorktreeInfo>&)>& onUpdate)
{
    QStringList seeds = codexSessionSeeds();
    for (const QString& seed : ClaudeProjects::workspaceSeeds())
        seeds.append(seed);
    const QStringList folders = filteredSeeds(seeds, QDir::homePath());

    // Distinct main repositories, in the order they first appear.
    const QList<std::optional<QString>> repositories =
        ParallelMap::run(folders, nullptr, [](const QString& folder) { return mainRepo(folder); });
    QStringList distinct;
    QSet<QString> seen;
    for (const std::optional<QString>& repository : repositories) {
        if (repository && !seen.contains(*repository)) {
            seen.insert(*repository);
            distinct.append(*repository);
        }
    }

    Discovery discovery;
    // git's own listing comes first, so pointer files add only what it did not give. Those files
    // can name repositories that no session led to, and the second harvest asks these for further
    // worktrees.
    discovery.harvest(distinct);
    discovery.readPointerFiles(QDir::homePath() + QStringLiteral("/.codex/worktrees"));
    QStringList existingParents;
    for (const QString& parent : std::as_const(discovery.pointerParents)) {
        if (exists(parent))
            existingParents.append(parent);
    }
    discovery.harvest(existingParents);

    QStringList parents;
    for (const Candidate& candidate : std::as_const(discovery.candidates)) {
        if (!parents.contains(candidate.parent))
            parents.append(candidate.parent);
    }
    // Asked once per main repository, not per worktree, as linked worktrees share its remotes.
    const QList<bool> remoteAnswers =
        ParallelMap::run(parents, nullptr, [](const QString& parent) { return hasRemote(parent); });
    QHash<QString, bool> remotes;
    for (qsizetype index = 0; index < parents.size(); ++index)
        remotes.insert(parents.at(index), remoteAnswers.at(index));

    const QList<State> states =
        ParallelMap::run(discovery.candidates, nullptr,
                         [](const Candidate& candidate) { return collectState(filePath(candidate.path)); });

    // snapshot, roots and states follow the candidates' order, so one index fits them all.
    // snapshot itself must stay unsorted, because the sizer reports by index into roots; the
    // callback gets a sorted copy.
    QList<WorktreeInfo> snapshot;
    QStringList roots;
    for (qsizetype index = 0; index < discovery.candidates.size(); ++index) {
        const Candidate& candidate = discovery.candidates.at(index);
        WorktreeInfo info;
        info.path = filePath(candidate.path);
        info.repoName = PathText::lastComponent(info.path);
        info.parentRepo = filePath(candidate.parent);
        info.branch = states.at(index).branch;
        info.dirtyFiles = states.at(index).dirtyFiles;
        info.orphanCommits = states.at(index).orphanCommits;
        info.hasRemote = remotes.value(candidate.parent, false);
        snapshot.append(info);
        roots.append(info.path);
    }
    // Sent before measuring starts, so the list can show early, and sent even when it is empty.
    onUpdate(sortedForDisplay(snapshot));

    // The sizer reports one root at a time, so the snapshot needs no lock of its own.
    DirectorySizer::stats(roots, false, [&](qsizetype root, const DirectoryStats& stats) {
        // This lambda works on the local snapshot by reference, so the reports must all arrive
        // before discover returns.
        WorktreeInfo measured = snapshot.at(root);
        measured.size = stats.bytes;
        measured.lastModified = stats.newestModification;
        snapshot[root] = measured;
        onUpdate(sortedForDisplay(snapshot));
    });
}

QList<WorktreeInfo> discoverAll()
{
    QList<WorktreeInfo> latest;
    // Each update carries the whole list, so the last one replaces the earlier ones without any
    // merging.
    discover([&](const QList<WorktreeInfo>& worktrees) { latest = worktrees; });
    return latest;
}

} // namespace WorktreeDiscovery

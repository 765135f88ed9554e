/*
 * Lists the largest session logs of two agents, labels them and passes a chosen row on for
 * removal. Both listings gather every session file together with the identity of the folder it was
 * read from, one from a single level of project folders and the other from a whole tree. They then
 * share one step that sizes, sorts, cuts and labels. The identity ends up in the row's
 * parentFolder, which the removal depends on.
 */
#include "sessions/AgentSessions.h"

#include "clean/Cleaner.h"
#include "entries/EntryLabel.h"
#include "sessions/ClaudeProjects.h"
#include "sessions/SessionFiles.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <vector>

#include <sys/stat.h>

namespace {

// A session file as listed, with the folder the listing read.
struct ListedFile
{
    QString path;
    FolderIdentity folder;
};

struct SizedFile
{
    ListedFile file;
    qint64 size = 0;
};

void appendSessionFiles(const FolderListing& listing, QList<ListedFile>& into)
{
    // Each file keeps the identity taken by the listing itself; looking the folder up again later
    // could record a different folder put in its place.
    for (const QString& path : SessionFiles::sessionFiles(listing.paths))
        into.append({path, listing.identity});
}

// The largest `limit` non-empty files, largest first (equal sizes in listing order), labelled.
QList<ScanEntry> top(const QList<ListedFile>& files, int limit)
{
    QList<SizedFile> sized;
    for (const ListedFile& file : files) {
        // A file whose size cannot be read is left out just like an empty one.
        const std::optional<qint64> size = SessionFiles::fileSize(file.path);
        if (size && *size >= 1)
            sized.append({file, *size});
    }
    std::stable_sort(sized.begin(), sized.end(),
                     [](const SizedFile& a, const SizedFile& b) { return a.size > b.size; });
    // A length of -1 would mean "all the rest" to mid, so a negative limit is raised to 0 and
    // gives no rows. A limit beyond the number of files keeps them all.
    sized = sized.mid(0, std::max(limit, 0));

    QList<ScanEntry> rows;
    rows.reserve(sized.size());
    for (const SizedFile& sizedFile : sized) {
        const QString& path = sizedFile.file.path;
        std::optional<QString> cwd;
        // Heads are read after the cut, so at most `limit` logs are read for their labels however
        // many were found.
        if (const std::optional<QString> text = ClaudeProjects::head(path, ClaudeProjects::headByteLimit))
            cwd = ClaudeProjects::firstCwd(*text);
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        const QString label = AgentSessions::sessionLabel(cwd, name, SessionFiles::modificationDate(path));
        ScanEntry row{path, sizedFile.size, EntryLabel::literal(label)};
        row.parentFolder = sizedFile.file.folder;
        rows.append(row);
    }
    return rows;
}

} // namespace

namespace AgentSessions {

QList<ScanEntry> largestClaudeSessions(int limit)
{
    const std::optional<QStringList> projects = SessionFiles::children(ClaudeProjects::root());
    if (!projects)
        return {};
    QList<ListedFile> files;
    for (const QString& project : *projects) {
        // A project folder that is a link is not entered: its logs lie elsewhere.
        if (const std::optional<FolderListing> listing =
                SessionFiles::list(project, SessionFiles::Links::refuse))
            appendSessionFiles(*listing, files);
    }
    return top(files, limit);
}

QList<ScanEntry> largestCodexSessions(int limit)
{
    const std::optional<FolderListing> root =
        SessionFiles::list(QDir::homePath() + QLatin1String("/.codex/sessions"));
    if (!root)
        return {};
    // Depth first, each folder's children in listing order, a folder entered where it is listed;
    // links are never entered. The walk keeps its own stack.
    struct Level
    {
        FolderListing listing;
        qsizetype next = 0;
    };
    QList<ListedFile> files;
    std::vector<Level> stack{Level{*root}};
    // A root listing a.jsonl, folder d and b.jsonl, with c.jsonl inside d, gives a, c, b; files of
    // equal size keep this order in the result.
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next >= level.listing.paths.size()) {
            stack.pop_back();
            continue;
        }
        // The path and identity are copied and `next` is advanced before the push below, because
        // push_back may move the stack's storage and leave `level` dangling. Once the inner folder
        // is done, the walk resumes after it.
        const QString path = level.listing.paths.at(level.next++);
        const FolderIdentity folder = level.listing.identity;
        struct stat info;
        // lstat describes a link itself, so a link is neither a directory nor a regular file here
        // and passes both branches. An item that has vanished since the listing is skipped.
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            // Links are refused again at this point, since the folder may have been replaced by
            // one after lstat looked at it.
            if (std::optional<FolderListing> inner = SessionFiles::list(path, SessionFiles::Links::refuse))
                stack.push_back(Level{std::move(*inner)});
        } else if (S_ISREG(info.st_mode) && SessionFiles::isSessionFile(path)) {
            files.append({path, folder});
        }
    }
    return top(files, limit);
}

QString sessionLabel(const std::optional<QString>& cwd, const QString& fileName,
                     const std::optional<QDateTime>& modified)
{
    QString label;
    if (cwd) {
        label = ClaudeProjects::displayWorkingDirectory(*cwd);
    } else {
        const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
        // A dot in first position does not start an extension: ".jsonl" stays whole, while
        // "a.b.jsonl" becomes "a.b".
        label = dot > 0 ? fileName.left(dot) : fileName;
    }
    // Using UTC keeps the label the same whatever time zone the machine is set to.
    if (modified && modified->isValid())
        label += QStringLiteral(" \u00B7 ") + modified->toUTC().toString(QStringLiteral("yyyy-MM-dd"));
    return label;
}

bool remove(const ScanEntry& row, QString* errorMessage)
{
    return Cleaner::remove(row, CleanMethod::trash, errorMessage);
}

} // namespace AgentSessions

#include "sessions/AgentSessions.h"

#include "clean/Cleaner.h"
#include "entries/EntryLabel.h"
#include "sessions/ClaudeProjects.h"
#include "sessions/SessionFiles.h"

#include <QDir>
#include <QDirIterator>

#include <algorithm>

namespace {

struct SizedFile
{
    QString path;
    qint64 size = 0;
};

// The largest `limit` non-empty files, largest first (equal sizes in listing order), labelled.
QList<ScanEntry> top(const QStringList& files, int limit)
{
    QList<SizedFile> sized;
    for (const QString& file : files) {
        const std::optional<qint64> size = SessionFiles::fileSize(file);
        if (size && *size >= 1)
            sized.append({file, *size});
    }
    std::stable_sort(sized.begin(), sized.end(),
                     [](const SizedFile& a, const SizedFile& b) { return a.size > b.size; });
    sized = sized.mid(0, std::max(limit, 0));

    QList<ScanEntry> rows;
    rows.reserve(sized.size());
    for (const SizedFile& file : sized) {
        std::optional<QString> cwd;
        if (const std::optional<QString> text =
                ClaudeProjects::head(file.path, ClaudeProjects::headByteLimit))
            cwd = ClaudeProjects::firstCwd(*text);
        const QString name = file.path.mid(file.path.lastIndexOf(QLatin1Char('/')) + 1);
        const QString label =
            AgentSessions::sessionLabel(cwd, name, SessionFiles::modificationDate(file.path));
        rows.append(ScanEntry{file.path, file.size, EntryLabel::literal(label)});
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
    QStringList files;
    for (const QString& project : *projects) {
        const std::optional<QStringList> children = SessionFiles::children(project);
        if (!children)
            continue;
        for (const QString& child : *children) {
            if (SessionFiles::isSessionFile(child))
                files.append(child);
        }
    }
    return top(files, limit);
}

QList<ScanEntry> largestCodexSessions(int limit)
{
    const QString root = QDir::homePath() + QLatin1String("/.codex/sessions");
    QStringList files;
    QDirIterator walk(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        if (SessionFiles::isSessionFile(path))
            files.append(path);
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
        label = dot > 0 ? fileName.left(dot) : fileName;
    }
    if (modified && modified->isValid())
        label += QStringLiteral(" \u00B7 ") + modified->toUTC().toString(QStringLiteral("yyyy-MM-dd"));
    return label;
}

bool remove(const QString& path)
{
    return Cleaner::moveToTrash(path);
}

} // namespace AgentSessions

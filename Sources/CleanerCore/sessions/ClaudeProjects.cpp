/*
 * Turns the project folders below the Claude Code root into sized rows, into recorded working
 * directories and, on removal, into moves to the Trash. Listing handles the folders in parallel,
 * adds up the logs of each and reads the head of the newest one for a working directory, which
 * ends up shortened in a row's label or raw in the list of seeds. A row also carries the identity
 * of the folder it was listed in, and removal goes back through that identity, so the two have to
 * travel together. No results are kept between calls.
 */
#include "sessions/ClaudeProjects.h"

#include "clean/Trash.h"
#include "entries/EntryLabel.h"
#include "entries/EntryPath.h"
#include "sessions/SessionFiles.h"
#include "sizing/ParallelMap.h"
#include "system/SafeFileRead.h"
#include "text/FileNameText.h"
#include "text/PathText.h"
#include "text/SaturatingMath.h"

#include <QDir>

#include <algorithm>
#include <limits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The working directory recorded in the newest of `files`.
std::optional<QString> newestCwd(const QStringList& files)
{
    // Only the newest log is consulted: when it records no directory, older logs are not tried.
    const std::optional<QString> newest = ClaudeProjects::newestSessionFile(files);
    if (!newest)
        return std::nullopt;
    // A value cut off by the byte limit has lost its closing quote, so firstCwd gives nothing for
    // it instead of a shortened path.
    const std::optional<QString> text = ClaudeProjects::head(*newest, ClaudeProjects::headByteLimit);
    if (!text)
        return std::nullopt;
    return ClaudeProjects::firstCwd(*text);
}

// Decodes UTF-8, replacing each maximal invalid subpart (also a sequence cut off at the end) with one
// U+FFFD, as the Unicode standard recommends.
QString decodeReplacingInvalid(const QByteArray& data)
{
    QString text;
    // Enough for any input: a sequence never yields more UTF-16 units than it has bytes, as four
    // bytes give at most two units and a replaced part gives one.
    text.reserve(data.size());
    const auto byteAt = [&data](qsizetype index) { return uchar(data.at(index)); };
    const qsizetype size = data.size();
    qsizetype index = 0;
    while (index < size) {
        const uchar lead = byteAt(index);
        if (lead < 0x80) {
            text.append(QChar(lead));
            ++index;
            continue;
        }
        int length = 0;
        // These bounds apply to the second byte only. The narrowed cases shut out overlong forms
        // (E0 80, F0 80), surrogates (ED A0) and values above U+10FFFF (F4 90).
        uchar low = 0x80;
        uchar high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        }
        // Stray continuation bytes, C0, C1 and anything from F5 up cannot start a sequence, so
        // each is replaced on its own.
        if (length == 0) {
            text.append(QChar::ReplacementCharacter);
            ++index;
            continue;
        }
        // Keeps the payload bits of the lead byte. For E4 BD A0 the mask is 0x0F, leaving 4; the
        // next bytes make it 0x13D and then 0x4F60.
        char32_t codePoint = lead & (0xFF >> (length + 1));
        qsizetype next = index + 1;
        bool complete = true;
        for (int position = 1; position < length; ++position, ++next) {
            const uchar minimum = position == 1 ? low : 0x80;
            const uchar maximum = position == 1 ? high : 0xBF;
            if (next >= size || byteAt(next) < minimum || byteAt(next) > maximum) {
                complete = false;
                break;
            }
            codePoint = (codePoint << 6) | (byteAt(next) & 0x3F);
        }
        if (!complete) {
            text.append(QChar::ReplacementCharacter);
            // Resumes at the byte that did not fit, since it may start a character itself: E4 BD
            // 41 gives one U+FFFD and then "A".
            index = next;
            continue;
        }
        text.append(QString::fromUcs4(&codePoint, 1));
        index = next;
    }
    return text;
}

// A project folder that is a link is not measured: its removal is refused, so it is no row.
std::optional<ScanEntry> projectRow(const QString& folder)
{
    const std::optional<FolderListing> children = SessionFiles::list(folder, SessionFiles::Links::refuse);
    if (!children)
        return std::nullopt;
    const QStringList files = SessionFiles::sessionFiles(children->paths);
    qint64 total = 0;
    // A log whose size cannot be read counts as 0, and the sum stops at the limit instead of
    // wrapping to a negative total, which would drop the row below.
    for (const QString& file : files)
        total = saturatingAdd(total, SessionFiles::fileSize(file).value_or(0));
    if (total <= 0)
        return std::nullopt;
    ScanEntry row{folder, total, std::nullopt};
    if (const std::optional<QString> cwd = newestCwd(files))
        row.label = EntryLabel::literal(ClaudeProjects::displayWorkingDirectory(*cwd));
    return row;
}

// Unlike projectRow, this keeps the path exactly as recorded and measures nothing.
std::optional<QString> workspaceSeed(const QString& folder)
{
    const std::optional<QStringList> children = SessionFiles::children(folder);
    if (!children)
        return std::nullopt;
    return newestCwd(SessionFiles::sessionFiles(*children));
}

} // namespace

namespace ClaudeProjects {

QString root()
{
    return QDir::homePath() + QLatin1String("/.claude/projects");
}

QList<ScanEntry> sessionEntries()
{
    const std::optional<FolderListing> folders = SessionFiles::list(root());
    if (!folders)
        return {};
    const QList<std::optional<ScanEntry>> mapped = ParallelMap::run(folders->paths, nullptr, projectRow);
    // Every project sits in the folder just listed, whose identity the listing took.
    QList<ScanEntry> rows;
    for (const std::optional<ScanEntry>& row : mapped) {
        if (row) {
            rows.append(*row);
            rows.last().parentFolder = folders->identity;
        }
    }
    // Equal totals keep the order of the folder listing.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ScanEntry& a, const ScanEntry& b) { return a.size > b.size; });
    return rows;
}

QStringList workspaceSeeds()
{
    const std::optional<QStringList> folders = SessionFiles::children(root());
    if (!folders)
        return {};
    const QList<std::optional<QString>> mapped = ParallelMap::run(*folders, nullptr, workspaceSeed);
    QStringList seeds;
    for (const std::optional<QString>& seed : mapped) {
        if (seed)
            seeds.append(*seed);
    }
    return seeds;
}

bool removeSessions(const ScanEntry& project, QString* errorMessage)
{
    QByteArray folderName;
    // The folder's name is looked up in this descriptor, not by its full path, so the recorded
    // parent is the one acted on.
    const int parentFd = EntryPath::openParent(project.url, project.parentFolder, folderName, errorMessage);
    if (parentFd < 0)
        return false;
    // A project folder that is a link is not followed: its target lies outside the projects.
    const int fd = ::openat(parentFd, folderName.constData(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // Saved at once, because the close that follows may overwrite errno.
    const int openError = errno;
    ::close(parentFd);
    DIR* listing = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!listing) {
        if (errorMessage)
            *errorMessage = qt_error_string(fd < 0 ? openError : errno);
        // A failed fdopendir leaves the descriptor with the caller; after a success it belongs to
        // the stream and closedir closes it.
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // Names are collected before anything moves, because changing a folder while readdir walks it
    // leaves open which entries still turn up. They are copied, as the next readdir may reuse the
    // entry's buffer.
    QList<QByteArray> names;
    while (const dirent* child = ::readdir(listing)) {
        // A name whose text names another item was never listed, so it is never moved.
        const std::optional<QString> name = FileNameText::decoded(child->d_name);
        if (name && SessionFiles::isSessionFile(*name))
            names.append(QByteArray(child->d_name));
    }
    // Borrowed from the stream, so the stream stays open until the last move is done.
    const int folderFd = ::dirfd(listing);
    const QByteArray path = EntryPath::systemPath(project.url);
    bool allMoved = true;
    for (const QByteArray& name : names) {
        // Only regular files are session logs: folders, links and other items named like one stay.
        struct stat status;
        if (::fstatat(folderFd, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode))
            continue;
        QString message;
        if (!Trash::moveItem(folderFd, name, path + '/' + name, &message)) {
            // The flag is still true only at the first failure, so this test has to come before it
            // is cleared; later reasons are dropped.
            if (allMoved && errorMessage)
                *errorMessage = message;
            allMoved = false;
        }
    }
    ::closedir(listing);
    return allMoved;
}

std::optional<QString> head(const QString& path, qint64 bytes)
{
    // Only a regular file, opened without blocking and not through a link: a named pipe among the logs
    // cannot hold the scan.
    const std::optional<QByteArray> data = SafeFileRead::head(path, bytes, SafeFileRead::Links::refuse);
    if (!data || data->isEmpty())
        return std::nullopt;
    return decodeReplacingInvalid(*data);
}

std::optional<QString> firstCwd(const QString& text)
{
    // The quotes are part of the search, so a key such as "old_cwd" does not match. Only the first
    // occurrence is looked at.
    const qsizetype key = text.indexOf(QLatin1String("\"cwd\""));
    if (key < 0)
        return std::nullopt;
    // Skips the five characters of the quoted key. In {"cwd": "/a"} the key is at 1, so the scan
    // starts at the colon at 6 and stops at the opening quote at 8.
    qsizetype index = key + 5;
    const qsizetype end = text.size();
    while (index < end && (text.at(index) == QLatin1Char(':') || text.at(index).isSpace()))
        ++index;
    if (index >= end || text.at(index) != QLatin1Char('"'))
        return std::nullopt;
    ++index;
    QString value;
    while (index < end) {
        const QChar character = text.at(index);
        if (character == QLatin1Char('"'))
            return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        if (character == QLatin1Char('\\')) {
            if (index + 1 >= end)
                return std::nullopt;
            // Taking both characters together keeps an escaped quote from ending the value and
            // turns a doubled backslash into one.
            value.append(text.at(index + 1));
            index += 2;
            continue;
        }
        value.append(character);
        ++index;
    }
    return std::nullopt;
}

QString displayWorkingDirectory(const QString& cwd)
{
    return PathText::abbreviatingHome(cwd, QDir::homePath());
}

std::optional<QString> newestSessionFile(const QStringList& files)
{
    if (files.isEmpty())
        return std::nullopt;
    // An unreadable date is the distant past. Compared to the nanosecond, so that a log changed less
    // than a millisecond after another still counts as newer.
    const auto dateOf = [](const QString& file) {
        // The smallest value ranks an unreadable date below every readable one; if none can be
        // read, the first file wins.
        return SessionFiles::modificationNanoseconds(file).value_or(std::numeric_limits<qint64>::min());
    };
    QString candidate = files.first();
    for (qsizetype index = 1; index < files.size(); ++index) {
        // With times 5, 9, 9 the second file is chosen, because a tie does not replace the
        // candidate.
        if (dateOf(candidate) < dateOf(files.at(index)))
            candidate = files.at(index);
    }
    return candidate;
}

} // namespace ClaudeProjects

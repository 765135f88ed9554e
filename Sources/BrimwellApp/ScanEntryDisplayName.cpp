/*
 * Finds a short name for an entry from its label, its path or, for simulator folders, the property
 * list inside. The cases are tried in turn and the first that fits wins, so their order is part of
 * the result. Only simulator-like paths cause a file to be read, and a failure there falls through
 * to the names taken from the path.
 */
#include "ScanEntryDisplayName.h"

#include "AppText.h"

#include <QFile>
#include <QStringList>

#include <limits>
#include <memory>
#include <plist/plist.h>

namespace {

// Path components of a path text, ignoring a trailing "/".
QString lastComponent(const QString& path)
{
    // Stops at one character, so "/" is not trimmed away: "/a/b//" gives "b", while "/" gives an
    // empty text.
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? trimmed : trimmed.mid(slash + 1);
}

// The path without its last component: "/a/b/" gives "/a", "/a" gives "/", and "a", having no
// slash, gives an empty text.
QString parentPath(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    return slash == 0 ? QStringLiteral("/") : trimmed.left(slash);
}

// True when every character is a lowercase letter or a number character.
bool isHashLike(const QString& text)
{
    // Length and characters are judged by code point, so a surrogate pair counts once. Texts under
    // 20 code points are refused, which keeps short suffixes such as "-2" in a name.
    const QList<uint> codePoints = text.toUcs4();
    if (codePoints.size() < 20)
        return false;
    for (const uint codePoint : codePoints) {
        const char32_t character = codePoint;
        if (!QChar::isLower(character) && !QChar::isNumber(character))
            return false;
    }
    return true;
}

// plist_t is a plain void pointer, so unique_ptr needs this deleter. Freeing the root frees its
// whole tree; nodes taken from it must not be freed separately.
struct PlistDeleter
{
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPointer = std::unique_ptr<void, PlistDeleter>;

// The node still belongs to the dictionary, but libplist hands out the string as a copy, which is
// freed here once QString has its own.
std::optional<QString> stringValue(plist_t dictionary, const char* key)
{
    plist_t node = plist_dict_get_item(dictionary, key);
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    char* value = nullptr;
    plist_get_string_val(node, &value);
    if (!value)
        return std::nullopt;
    QString text = QString::fromUtf8(value);
    free(value);
    return text;
}

} // namespace

std::optional<QString> simulatorDeviceName(const QString& devicePath)
{
    QFile file(devicePath + QStringLiteral("/device.plist"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    // readAll() reports a failed read only through error(). The size limit protects the cast
    // below, as libplist takes a 32-bit length.
    if (file.error() != QFileDevice::NoError || data.isEmpty() ||
        data.size() > qsizetype(std::numeric_limits<uint32_t>::max()))
        return std::nullopt;

    const auto length = uint32_t(data.size());
    plist_t root = nullptr;
    if (plist_is_binary(data.constData(), length))
        plist_from_bin(data.constData(), length, &root);
    else
        plist_from_xml(data.constData(), length, &root);
    // Owns the tree before the first check, so each return from here on frees it; a null root is
    // simply not deleted.
    const PlistPointer owner(root);
    if (!root || plist_get_node_type(root) != PLIST_DICT)
        return std::nullopt;

    const std::optional<QString> name = stringValue(root, "name");
    if (!name)
        return std::nullopt;
    const std::optional<QString> runtime = stringValue(root, "runtime");
    if (!runtime)
        return name;

    // "com.apple.CoreSimulator.SimRuntime.iOS-17-2" leaves "iOS-17-2", whose pieces "iOS", "17"
    // and "2" become "iOS 17.2". A last part with fewer than two pieces has no version, so the
    // bare name is returned.
    const QString lastPart = runtime->split(QLatin1Char('.')).constLast();
    const QStringList pieces = lastPart.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return name;
    return *name + QStringLiteral(" · ") + pieces.first() + QLatin1Char(' ') +
           pieces.mid(1).join(QLatin1Char('.'));
}

QString displayName(const ScanEntry& entry)
{
    if (entry.label)
        return entry.label->text();

    const QString& path = entry.url;
    if (path.contains(QStringLiteral("/CoreSimulator/")) ||
        path.contains(QStringLiteral("/XCTestDevices/")) || path.contains(QStringLiteral("/Previews/"))) {
        if (std::optional<QString> device = simulatorDeviceName(path))
            return *device;
    }

    const QString fileName = lastComponent(path);
    // The last two components are model and tag: a path ending in "llama3/8b" gives "llama3:8b".
    if (path.contains(QStringLiteral("/.ollama/")) && path.contains(QStringLiteral("/manifests/")))
        return lastComponent(parentPath(path)) + QLatin1Char(':') + fileName;
    if (fileName == QStringLiteral("data.img.raw"))
        return appText(QStringLiteral("虚拟磁盘镜像 · 启动 OrbStack 后重扫可细分"));
    if (path.contains(QStringLiteral("/.codex/sessions/")))
        return lastComponent(parentPath(path)) + QLatin1Char('-') + fileName;

    // Tests only what follows the last dash: "tool-" and 24 lowercase hex digits give "tool". An
    // extension keeps the name whole, since its dot is neither letter nor number.
    const qsizetype dash = fileName.lastIndexOf(QLatin1Char('-'));
    if (dash >= 0 && isHashLike(fileName.mid(dash + 1)))
        return fileName.left(dash);
    return fileName;
}

#include "model/ScanEntryDisplayName.h"

#include "devices/OllamaModelRemover.h"
#include "devices/SimulatorDeviceName.h"
#include "strings/AppText.h"

#include <QList>

namespace {

// Path components of a path text, ignoring a trailing "/".
QString lastComponent(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? trimmed : trimmed.mid(slash + 1);
}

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

} // namespace

QString displayName(const ScanEntry& entry)
{
    if (entry.label)
        return entry.label->text();

    const QString& path = entry.url;
    // Read while scanning, and only for simulator folders: nothing here touches the file system.
    if (entry.deviceName)
        return *entry.deviceName;

    const QString fileName = lastComponent(path);
    if (path.contains(QStringLiteral("/.ollama/")) && path.contains(QStringLiteral("/manifests/"))) {
        // The name the removal hands to the tool; a manifest outside the tool's layout keeps the
        // short form of its folder and file.
        if (std::optional<QString> model = OllamaModelRemover::modelName(path))
            return *model;
        return lastComponent(parentPath(path)) + QLatin1Char(':') + fileName;
    }
    if (fileName == QStringLiteral("data.img.raw"))
        return appText(QStringLiteral("虚拟磁盘镜像 · 启动 OrbStack 后重扫可细分"));
    if (path.contains(QStringLiteral("/.codex/sessions/")))
        return lastComponent(parentPath(path)) + QLatin1Char('-') + fileName;

    const qsizetype dash = fileName.lastIndexOf(QLatin1Char('-'));
    if (dash >= 0 && isHashLike(fileName.mid(dash + 1)))
        return fileName.left(dash);
    return fileName;
}

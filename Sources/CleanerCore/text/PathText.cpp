/*
 * Splits and joins path texts by string work alone, so "..", links and doubled inner slashes are
 * not resolved.
 */
#include "text/PathText.h"

#include <QDir>

namespace PathText {

QString expandingTilde(const QString& path)
{
    if (path == QLatin1String("~"))
        return QDir::homePath();
    // mid(1) keeps the slash; "~ann/x" matches neither test and stays as it is.
    if (path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

QString appendingComponent(const QString& folder, const QString& component)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + component;
    return folder + QLatin1Char('/') + component;
}

QString deletingLastComponent(QString path)
{
    // Stopping at one character keeps "/" from becoming empty, so the root's parent is "/".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

QString lastComponent(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString abbreviatingHome(const QString& path, QString home)
{
    // A home of "/" ends up empty here; without the next test "/app" would turn into "~/app".
    while (home.endsWith(QLatin1Char('/')))
        home.chop(1);
    if (home.isEmpty() || !path.startsWith(home))
        return path;
    // The size test comes first so that at() stays in range when both are equal.
    if (path.size() == home.size() || path.at(home.size()) == QLatin1Char('/'))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

} // namespace PathText

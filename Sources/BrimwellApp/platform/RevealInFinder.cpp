/*
 * Normalises a path and hands it to the file manager in the form each platform takes. A test
 * handler, when set, receives the raw path first and ends the call. On macOS a separate process
 * does the work; with D-Bus the request is asynchronous, and a missing bus or an error reply leads
 * to opening the containing folder.
 */
#include "platform/RevealInFinder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#ifndef Q_OS_MACOS
#include <QDesktopServices>
#if QT_CONFIG(dbus)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif
#endif

namespace {

std::function<void(const QString&)>& testHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

// Absolute and without a trailing separator (except for the root), so the item itself is selected.
QString absolutePath(const QString& path)
{
    // For example "/a/b/" becomes "/a/b"; with the slash left on, containingFolder would yield
    // "/a/b" instead of "/a".
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

#ifndef Q_OS_MACOS
void openContainingFolder(const QString& path)
{
    QDesktopServices::openUrl(FinderReveal::containingFolder(path));
}
#endif

} // namespace

namespace FinderReveal {

QStringList openArguments(const QString& path)
{
    return {QStringLiteral("-R"), absolutePath(path)};
}

QStringList showItemsUris(const QString& path)
{
    // Fully encoded, so a space in the path travels as %20.
    return {QUrl::fromLocalFile(absolutePath(path)).toString(QUrl::FullyEncoded)};
}

QUrl containingFolder(const QString& path)
{
    return QUrl::fromLocalFile(QFileInfo(absolutePath(path)).absolutePath());
}

void setHandlerForTesting(std::function<void(const QString&)> handler)
{
    testHandler() = std::move(handler);
}

} // namespace FinderReveal

void revealInFinder(const QString& path)
{
    if (testHandler()) {
        testHandler()(path);
        return;
    }
#ifdef Q_OS_MACOS
    // Detached, so the call returns without waiting for the process to end.
    QProcess::startDetached(QStringLiteral("/usr/bin/open"), FinderReveal::openArguments(path));
#elif QT_CONFIG(dbus)
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openContainingFolder(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a second argument, the startup id, left empty here.
    call << FinderReveal::showItemsUris(path) << QString();
    // Owned by the application object until the reply arrives, since this function returns before
    // that.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), qApp);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, path](QDBusPendingCallWatcher*) {
                         if (watcher->isError())
                             openContainingFolder(path);
                         watcher->deleteLater();
                     });
#else
    openContainingFolder(path);
#endif
}

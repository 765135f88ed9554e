#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// Shows one file or folder selected in the platform's file manager. The path is handed over as it is,
// without checking that it still exists. macOS: `open -R PATH`. Elsewhere: the file manager's D-Bus
// service (org.freedesktop.FileManager1.ShowItems), or, when no such service answers, the folder that
// holds the item opened with the desktop's default handler.
void revealInFinder(const QString& path);

namespace FinderReveal {

// The arguments of `open` on macOS: "-R" and the absolute path.
QStringList openArguments(const QString& path);
// The one-item URI list handed to ShowItems: the absolute path as a file URL.
QStringList showItemsUris(const QString& path);
// The folder that holds the item, as a file URL (the root stays the root).
QUrl containingFolder(const QString& path);

// Tests only: every reveal goes to `handler` instead of the platform while it is set; an empty
// function restores the platform.
void setHandlerForTesting(std::function<void(const QString&)> handler);

} // namespace FinderReveal

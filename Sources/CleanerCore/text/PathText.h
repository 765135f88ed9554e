#pragma once

#include <QString>

// Path texts taken apart and put together the way the file manager's path helpers do.
namespace PathText {

// A leading "~" (alone or before "/") becomes the home folder.
QString expandingTilde(const QString& path);
// `folder` and `component` joined by exactly one "/".
QString appendingComponent(const QString& folder, const QString& component);
// `path` without its last component and without trailing slashes ("/a/b/T/" gives "/a/b", "/a" gives "/").
QString deletingLastComponent(QString path);
// The text after the last "/".
QString lastComponent(const QString& path);
// `path` as shown, with "~" for the home folder: only when `home` (trailing "/" aside) is the whole
// path or a leading part of it followed by "/" ("/Users/ann" shortens "/Users/ann/app" to "~/app",
// never "/Users/ann2/app"). Unchanged when `home` is empty or "/".
QString abbreviatingHome(const QString& path, QString home);

} // namespace PathText

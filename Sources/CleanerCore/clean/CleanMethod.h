#pragma once

#include <QList>
#include <QString>

#include <optional>

// How entries are removed. `delete_` is the permanent removal (named with a trailing underscore
// because `delete` is a C++ keyword); its text value is "delete".
enum class CleanMethod { trash, delete_ };

// "trash", "delete".
QString rawValue(CleanMethod method);
std::optional<CleanMethod> cleanMethodFromRawValue(const QString& text);
QList<CleanMethod> allCleanMethods();

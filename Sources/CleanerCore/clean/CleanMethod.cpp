/*
 * Converts removal methods to their text values and back.
 */
#include "clean/CleanMethod.h"

QString rawValue(CleanMethod method)
{
    switch (method) {
    case CleanMethod::trash:
        return QStringLiteral("trash");
    case CleanMethod::delete_:
        return QStringLiteral("delete");
    }
    return {};
}

std::optional<CleanMethod> cleanMethodFromRawValue(const QString& text)
{
    // Compares against rawValue itself, so both directions agree; the match is exact, and "Trash"
    // gives nothing.
    for (CleanMethod method : allCleanMethods()) {
        if (rawValue(method) == text)
            return method;
    }
    return std::nullopt;
}

QList<CleanMethod> allCleanMethods()
{
    return {CleanMethod::trash, CleanMethod::delete_};
}

/*
 * Gives QML access to revealInFinder, passing the path on unchanged.
 */
#include "platform/Finder.h"

#include "platform/RevealInFinder.h"

void Finder::reveal(const QString& path) const
{
    revealInFinder(path);
}

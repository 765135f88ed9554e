#include "Finder.h"

#include "RevealInFinder.h"

void Finder::reveal(const QString& path) const
{
    revealInFinder(path);
}

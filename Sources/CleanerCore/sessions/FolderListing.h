#pragma once

#include "entries/FolderIdentity.h"

#include <QStringList>

// One folder as it was listed: the paths of its children and the identity of the folder the listing
// read, so that a removal of a child later goes through that same folder.
struct FolderListing
{
    QStringList paths;
    FolderIdentity identity;
};

/*
 * Judges risk from the two counts alone; either one above zero suffices.
 */
#include "worktrees/WorktreeInfo.h"

bool WorktreeInfo::isRisky() const
{
    return dirtyFiles > 0 || orphanCommits > 0;
}

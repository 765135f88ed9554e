/*
 * Picks the docker subcommand for an item's kind and runs it through DockerCLI, with the item's
 * ref as the last argument.
 */
#include "docker/DockerItemRemover.h"

#include "docker/DockerCLI.h"

namespace {

// In seconds, for one item. Running past it gives false, just as a refusal by docker does.
constexpr double removalTimeLimit = 120;

} // namespace

namespace DockerItemRemover {

QStringList removalArguments(const DockerItem& item)
{
    switch (item.kind) {
    case DockerItem::Kind::image:
        return {QStringLiteral("rmi"), item.ref};
    case DockerItem::Kind::container:
        return {QStringLiteral("rm"), item.ref};
    case DockerItem::Kind::volume:
        return {QStringLiteral("volume"), QStringLiteral("rm"), item.ref};
    }
    return {};
}

bool remove(const DockerItem& item)
{
    return DockerCLI::run(removalArguments(item), removalTimeLimit).has_value();
}

} // namespace DockerItemRemover

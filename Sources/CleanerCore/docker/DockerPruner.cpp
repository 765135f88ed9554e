/*
 * Runs a docker prune for one target and reads the freed amount out of the text it prints. A
 * failed run stays absent, while a successful one without a total reads as "0B".
 */
#include "docker/DockerPruner.h"

#include "docker/DockerCLI.h"

namespace {

constexpr double pruneTimeLimit = 300;

QString trimmedOfSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

namespace DockerPruner {

std::optional<QString> prune(DockerPruneTarget target)
{
    const std::optional<QString> output = DockerCLI::run(dockerArguments(target), pruneTimeLimit);
    if (!output)
        return std::nullopt;
    return reclaimedSpace(*output);
}

QString reclaimedSpace(const QString& output)
{
    const QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Read from the end, so the last of several totals wins.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (!line->contains(QLatin1String("reclaimed space:")))
            continue;
        const QStringList fields = line->split(QLatin1Char(':'), Qt::SkipEmptyParts);
        // "Total reclaimed space: 1.2GB" splits at the colon into two fields; the last, without
        // its leading space, is "1.2GB".
        return trimmedOfSpacesAndTabs(fields.last());
    }
    return QStringLiteral("0B");
}

} // namespace DockerPruner

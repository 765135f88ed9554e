/*
 * Derives a model's name from its manifest path and deletes the model by running the command line
 * tool.
 */
#include "OllamaModelRemover.h"

#include "CommandRunner.h"

namespace OllamaModelRemover {

QStringList defaultCandidates()
{
    return {QStringLiteral("/usr/local/bin/ollama"), QStringLiteral("/opt/homebrew/bin/ollama"),
            QStringLiteral("/Applications/Ollama.app/Contents/Resources/ollama")};
}

std::optional<QString> modelName(const QString& url)
{
    if (!url.contains(QLatin1String("/manifests/")))
        return std::nullopt;
    QStringList components = url.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (components.size() < 2)
        return std::nullopt;
    // A path ending in "/manifests/host/library/llama3/8b" gives "llama3:8b".
    return components.at(components.size() - 2) + QLatin1Char(':') + components.last();
}

bool remove(const QString& model, const QStringList& candidates)
{
    const std::optional<QString> tool = CommandRunner::findBinary(candidates);
    if (!tool)
        return false;
    // Any value returned by run counts as success; what the value holds is not looked at.
    return CommandRunner::run(*tool, {QStringLiteral("rm"), model}, timeout).has_value();
}

} // namespace OllamaModelRemover

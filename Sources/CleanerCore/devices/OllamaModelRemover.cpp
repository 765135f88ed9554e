/*
 * Derives a model's name from the path of its Ollama manifest, in the form the tool's `rm` command
 * takes, and runs that command. The two steps share no state, and the tool is looked up afresh at
 * each removal.
 */
#include "devices/OllamaModelRemover.h"

#include "system/CommandRunner.h"

namespace OllamaModelRemover {

QStringList defaultCandidates()
{
    return {QStringLiteral("/usr/local/bin/ollama"), QStringLiteral("/opt/homebrew/bin/ollama"),
            QStringLiteral("/Applications/Ollama.app/Contents/Resources/ollama")};
}

std::optional<QString> modelName(const QString& url)
{
    static const QLatin1String manifests("/.ollama/models/manifests/");
    const qsizetype at = url.indexOf(manifests);
    if (at < 0)
        return std::nullopt;
    // <host>/<namespace>/<name>/<tag>; any other depth is no model the tool knows.
    const QStringList parts = url.mid(at + manifests.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Empty parts are already dropped, so a doubled or trailing slash does not change the count.
    if (parts.size() != 4)
        return std::nullopt;
    const QString& host = parts.at(0);
    const QString& space = parts.at(1);
    const QString model = parts.at(2) + QLatin1Char(':') + parts.at(3);
    // Another host keeps the namespace even when it is "library": leaving it out would make the
    // name ambiguous. With both defaults, "library/llama3/8b" below the host gives "llama3:8b".
    if (host != QLatin1String(defaultRegistry))
        return host + QLatin1Char('/') + space + QLatin1Char('/') + model;
    if (space != QLatin1String(defaultNamespace))
        return space + QLatin1Char('/') + model;
    return model;
}

bool remove(const QString& model, const QStringList& candidates)
{
    const std::optional<QString> tool = CommandRunner::findBinary(candidates);
    if (!tool)
        return false;
    // The output's text is not looked at; an empty but present result counts as success.
    return CommandRunner::run(*tool, {QStringLiteral("rm"), model}, timeout).has_value();
}

} // namespace OllamaModelRemover

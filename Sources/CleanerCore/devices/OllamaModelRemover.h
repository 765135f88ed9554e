#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Removes an Ollama model with the `ollama` tool.
namespace OllamaModelRemover {

// Where the tool is looked for, in this order.
QStringList defaultCandidates();

// Seconds the removal may run.
inline constexpr double timeout = 60;

// The registry and the namespace that the tool leaves out of a model's name.
inline constexpr char defaultRegistry[] = "registry.ollama.ai";
inline constexpr char defaultNamespace[] = "library";

// The model's name as `ollama list` shows it, from the path of its manifest
// ".../.ollama/models/manifests/<host>/<namespace>/<name>/<tag>": "name:tag" in the default namespace
// of the default registry, "namespace/name:tag" in another namespace there, "host/namespace/name:tag"
// for another registry. Nothing for any other path, including manifests at another depth, so that
// no row ever names another model.
std::optional<QString> modelName(const QString& url);

// Runs "<tool> rm <model>" with the tool found among `candidates`; true when it succeeded. False at
// once when no candidate is an executable file.
bool remove(const QString& model, const QStringList& candidates = defaultCandidates());

} // namespace OllamaModelRemover

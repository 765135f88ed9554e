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

// "<parent folder name>:<file name>" of a manifest path; nothing when the path has no "/manifests/".
std::optional<QString> modelName(const QString& url);

// Runs "<tool> rm <model>" with the tool found among `candidates`; true when it succeeded. False at
// once when no candidate is an executable file.
bool remove(const QString& model, const QStringList& candidates = defaultCandidates());

} // namespace OllamaModelRemover

#pragma once

#include "entries/ScanEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Lists the locally installed Ollama models: one row per manifest file below "<modelsDir>/manifests",
// sized by the total its layers and config declare (blobs are never looked at).
namespace OllamaModelLister {

// The largest manifest read; a manifest of a few layers takes a few hundred bytes.
inline constexpr qint64 manifestByteLimit = 256 * 1024;

// Rows largest first (stable: equal totals keep the walk's order), no labels. Only regular files are
// read (links, named pipes and other items are skipped), and only up to manifestByteLimit. Manifests
// that are larger, are not a JSON object, declare 0 bytes or less, or whose declared sizes would
// overflow are skipped. Nothing when the manifests folder cannot be walked or no manifest gives a row.
std::optional<QList<ScanEntry>> entries(const QString& modelsDir);

// The declared total of one manifest's contents: the sum of every layer's "size" (only when "layers"
// is a list of objects) and the config's "size"; a missing or non-numeric size counts 0. Nothing when
// the text is not a JSON object, a size is negative or the sum leaves the qint64 range.
std::optional<qint64> declaredSize(const QByteArray& manifest);

} // namespace OllamaModelLister

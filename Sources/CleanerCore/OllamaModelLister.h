#pragma once

#include "ScanEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Lists the locally installed Ollama models: one row per manifest file below "<modelsDir>/manifests",
// sized by the total its layers and config declare (blobs are never looked at).
namespace OllamaModelLister {

// Rows largest first (stable: equal totals keep the walk's order), no labels. Manifests that are not a
// JSON object, declare 0 bytes or less, or whose declared sizes would overflow are skipped. Nothing
// when the manifests folder cannot be walked or no manifest gives a row.
std::optional<QList<ScanEntry>> entries(const QString& modelsDir);

// The declared total of one manifest's contents: the sum of every layer's "size" (only when "layers"
// is a list of objects) and the config's "size"; a missing or non-numeric size counts 0. Nothing when
// the text is not a JSON object, a size is negative or the sum leaves the qint64 range.
std::optional<qint64> declaredSize(const QByteArray& manifest);

} // namespace OllamaModelLister

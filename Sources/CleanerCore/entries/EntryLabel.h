#pragma once

#include "entries/DockerUsageKind.h"

#include <QString>

#include <optional>
#include <variant>

// The text shown for a scan entry instead of its file name.
struct EntryLabel
{
    // A Docker usage row: its kind, the item count and, when docker knows it, the reclaimable amount.
    struct DockerUsage
    {
        DockerUsageKind kind = DockerUsageKind::images;
        QString count;
        std::optional<QString> reclaimable;
        bool operator==(const DockerUsage&) const = default;
    };
    // A fixed text, shown unchanged.
    struct Literal
    {
        QString text;
        bool operator==(const Literal&) const = default;
    };
    // The remainder row of a disk-image breakdown.
    struct DockerOther
    {
        bool operator==(const DockerOther&) const = default;
    };

    // Case order: dockerUsage, literal, dockerOther.
    std::variant<DockerUsage, Literal, DockerOther> value;

    static EntryLabel dockerUsage(DockerUsageKind kind, const QString& count,
                                  const std::optional<QString>& reclaimable = std::nullopt);
    static EntryLabel literal(const QString& text);
    static EntryLabel dockerOther();

    // The row text in the effective language (literal texts are never looked up).
    QString text() const;

    bool operator==(const EntryLabel&) const = default;
};

// By case number (0, 1, 2), then the values.
size_t qHash(const EntryLabel& label, size_t seed = 0) noexcept;

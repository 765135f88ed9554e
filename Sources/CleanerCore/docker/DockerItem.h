#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

// One image, container or volume of the Docker inventory.
struct DockerItem
{
    enum class Kind { image, container, volume };

    Kind kind = Kind::image;
    // The name shown in the list.
    QString name;
    // One localized line under the name.
    QString detail;
    qint64 size = 0;
    // What a docker command needs to address the item: the short id of an image or container,
    // the name of a volume.
    QString ref;

    // The kind's text value, ":" and the ref, for example "image:0123456789ab".
    QString id() const;

    bool operator==(const DockerItem&) const = default;
};

QString rawValue(DockerItem::Kind kind);
std::optional<DockerItem::Kind> dockerItemKindFromRawValue(const QString& text);

size_t qHash(DockerItem::Kind kind, size_t seed = 0) noexcept;
size_t qHash(const DockerItem& item, size_t seed = 0) noexcept;

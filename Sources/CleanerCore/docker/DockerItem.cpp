/*
 * Gives Docker items their identity, the text form of their kind and their hashes. An id covers
 * only the kind and the ref, whereas equality and the hash cover all members, so two items can
 * share an id and still differ, for example in size.
 */
#include "docker/DockerItem.h"

QString DockerItem::id() const
{
    return rawValue(kind) + QLatin1Char(':') + ref;
}

QString rawValue(DockerItem::Kind kind)
{
    switch (kind) {
    case DockerItem::Kind::image:
        return QStringLiteral("image");
    case DockerItem::Kind::container:
        return QStringLiteral("container");
    case DockerItem::Kind::volume:
        return QStringLiteral("volume");
    }
    return {};
}

std::optional<DockerItem::Kind> dockerItemKindFromRawValue(const QString& text)
{
    // Parsing goes through rawValue, so both directions agree. A new kind must be added to this
    // list, or its text is not recognised. The match is case-sensitive.
    for (const DockerItem::Kind kind :
         {DockerItem::Kind::image, DockerItem::Kind::container, DockerItem::Kind::volume}) {
        if (rawValue(kind) == text)
            return kind;
    }
    return std::nullopt;
}

size_t qHash(DockerItem::Kind kind, size_t seed) noexcept
{
    return qHash(static_cast<int>(kind), seed);
}

size_t qHash(const DockerItem& item, size_t seed) noexcept
{
    return qHashMulti(seed, item.kind, item.name, item.detail, item.size, item.ref);
}

/*
 * Translates usage kinds between the enum and three sets of texts: raw values, localized names,
 * and the "Type" words docker prints. A new kind has to be added to both switches, to the docker
 * mapping and to allDockerUsageKinds().
 */
#include "entries/DockerUsageKind.h"

#include "text/CoreText.h"

#include <QHashFunctions>

QString rawValue(DockerUsageKind kind)
{
    // These texts end up in the paths of Docker rows, and a row's path is its id, so changing one
    // changes the row's identity.
    switch (kind) {
    case DockerUsageKind::images:
        return QStringLiteral("images");
    case DockerUsageKind::containers:
        return QStringLiteral("containers");
    case DockerUsageKind::volumes:
        return QStringLiteral("volumes");
    case DockerUsageKind::buildCache:
        return QStringLiteral("buildCache");
    }
    return {};
}

std::optional<DockerUsageKind> dockerUsageKindFromRawValue(const QString& text)
{
    // Searches the listed kinds, so a kind left out of allDockerUsageKinds() would not be found
    // even if it had a raw value.
    for (DockerUsageKind kind : allDockerUsageKinds()) {
        if (rawValue(kind) == text)
            return kind;
    }
    return std::nullopt;
}

QString displayName(DockerUsageKind kind)
{
    switch (kind) {
    case DockerUsageKind::images:
        return coreText(QStringLiteral("镜像"));
    case DockerUsageKind::containers:
        return coreText(QStringLiteral("容器"));
    case DockerUsageKind::volumes:
        return coreText(QStringLiteral("数据卷"));
    case DockerUsageKind::buildCache:
        return coreText(QStringLiteral("构建缓存"));
    }
    return {};
}

std::optional<DockerUsageKind> dockerUsageKindFromDfType(const QString& type)
{
    if (type == QLatin1String("Images"))
        return DockerUsageKind::images;
    if (type == QLatin1String("Containers"))
        return DockerUsageKind::containers;
    if (type == QLatin1String("Local Volumes"))
        return DockerUsageKind::volumes;
    if (type == QLatin1String("Build Cache"))
        return DockerUsageKind::buildCache;
    return std::nullopt;
}

QList<DockerUsageKind> allDockerUsageKinds()
{
    return {DockerUsageKind::images, DockerUsageKind::containers, DockerUsageKind::volumes,
            DockerUsageKind::buildCache};
}

size_t qHash(DockerUsageKind kind, size_t seed) noexcept
{
    return qHash(rawValue(kind), seed);
}

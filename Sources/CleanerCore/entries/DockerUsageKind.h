#pragma once

#include <QList>
#include <QString>

#include <optional>

// The rows of docker's disk usage summary; declaration order is the order of allDockerUsageKinds().
enum class DockerUsageKind { images, containers, volumes, buildCache };

// "images", "containers", "volumes", "buildCache".
QString rawValue(DockerUsageKind kind);
std::optional<DockerUsageKind> dockerUsageKindFromRawValue(const QString& text);
// The localized name ("镜像", "容器", "数据卷", "构建缓存" looked up in the core's table).
QString displayName(DockerUsageKind kind);
// Maps docker's "Type" texts exactly (case-sensitive): "Images", "Containers", "Local Volumes",
// "Build Cache"; absent for anything else.
std::optional<DockerUsageKind> dockerUsageKindFromDfType(const QString& type);
QList<DockerUsageKind> allDockerUsageKinds();

size_t qHash(DockerUsageKind kind, size_t seed = 0) noexcept;

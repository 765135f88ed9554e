/*
 * Describes each prune action: its text value, its wording for the user, the usage kind it belongs
 * to and the docker command that performs it. These are plain mappings without state, written as
 * one switch per property, so a new target needs a case in each of them as well as a place in the
 * list of all targets.
 */
#include "docker/DockerPruneTarget.h"

#include "text/CoreText.h"

QString rawValue(DockerPruneTarget target)
{
    switch (target) {
    case DockerPruneTarget::buildCache:
        return QStringLiteral("build-cache");
    case DockerPruneTarget::images:
        return QStringLiteral("images");
    case DockerPruneTarget::containers:
        return QStringLiteral("containers");
    case DockerPruneTarget::volumes:
        return QStringLiteral("volumes");
    }
    return {};
}

std::optional<DockerPruneTarget> dockerPruneTargetFromRawValue(const QString& text)
{
    // Searches the same list that callers can enumerate, comparing with rawValue, so text and
    // target always convert back and forth alike. Unknown text gives nothing.
    for (const DockerPruneTarget target : allDockerPruneTargets()) {
        if (rawValue(target) == text)
            return target;
    }
    return std::nullopt;
}

QList<DockerPruneTarget> allDockerPruneTargets()
{
    // A target left out here would also be unknown to dockerPruneTargetFromRawValue.
    return {DockerPruneTarget::buildCache, DockerPruneTarget::images, DockerPruneTarget::containers,
            DockerPruneTarget::volumes};
}

QString id(DockerPruneTarget target)
{
    return rawValue(target);
}

QString title(DockerPruneTarget target)
{
    switch (target) {
    case DockerPruneTarget::buildCache:
        return coreText(QStringLiteral("构建缓存"));
    case DockerPruneTarget::images:
        return coreText(QStringLiteral("未使用镜像"));
    case DockerPruneTarget::containers:
        return coreText(QStringLiteral("已停止容器"));
    case DockerPruneTarget::volumes:
        return coreText(QStringLiteral("未使用数据卷"));
    }
    return {};
}

QString detail(DockerPruneTarget target)
{
    switch (target) {
    case DockerPruneTarget::buildCache:
        return coreText(QStringLiteral("docker builder prune,下次构建时重新生成"));
    case DockerPruneTarget::images:
        return coreText(QStringLiteral("删除未被任何容器引用的镜像,需要时重新拉取"));
    case DockerPruneTarget::containers:
        return coreText(QStringLiteral("删除所有已退出的容器"));
    case DockerPruneTarget::volumes:
        return coreText(QStringLiteral("删除未被容器挂载的数据卷,卷内数据(如数据库)永久丢失"));
    }
    return {};
}

bool isDestructive(DockerPruneTarget target)
{
    return target == DockerPruneTarget::volumes;
}

DockerUsageKind usageKind(DockerPruneTarget target)
{
    switch (target) {
    case DockerPruneTarget::buildCache:
        return DockerUsageKind::buildCache;
    case DockerPruneTarget::images:
        return DockerUsageKind::images;
    case DockerPruneTarget::containers:
        return DockerUsageKind::containers;
    case DockerPruneTarget::volumes:
        return DockerUsageKind::volumes;
    }
    // Reached only with a value that is none of the enumerators. The text functions return an
    // empty string there, but this type has no empty value.
    return DockerUsageKind::images;
}

QStringList dockerArguments(DockerPruneTarget target)
{
    switch (target) {
    case DockerPruneTarget::buildCache:
        // "-f" skips docker's confirmation question, which would otherwise wait for an answer; all
        // four commands carry it.
        return {QStringLiteral("builder"), QStringLiteral("prune"), QStringLiteral("-f")};
    case DockerPruneTarget::images:
        // "-a" widens the prune from dangling images to every image that no container uses, as the
        // detail text says.
        return {QStringLiteral("image"), QStringLiteral("prune"), QStringLiteral("-af")};
    case DockerPruneTarget::containers:
        return {QStringLiteral("container"), QStringLiteral("prune"), QStringLiteral("-f")};
    case DockerPruneTarget::volumes:
        // Without "-a", current docker versions prune only anonymous volumes; with it, unused
        // named volumes go too. Their data is lost for good, which is why isDestructive singles
        // this target out.
        return {QStringLiteral("volume"), QStringLiteral("prune"), QStringLiteral("-af")};
    }
    return {};
}

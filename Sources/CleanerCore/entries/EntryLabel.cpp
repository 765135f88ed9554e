/*
 * Builds the three label cases, turns them into display text and hashes them. The variant's active
 * case drives both text() and qHash(), so reordering the alternatives changes the hashes, and a
 * new case would get the remainder text unless handled before it.
 */
#include "entries/EntryLabel.h"

#include "text/CoreText.h"

#include <QHashFunctions>

EntryLabel EntryLabel::dockerUsage(DockerUsageKind kind, const QString& count,
                                   const std::optional<QString>& reclaimable)
{
    return EntryLabel{DockerUsage{kind, count, reclaimable}};
}

EntryLabel EntryLabel::literal(const QString& text)
{
    return EntryLabel{Literal{text}};
}

EntryLabel EntryLabel::dockerOther()
{
    return EntryLabel{DockerOther{}};
}

QString EntryLabel::text() const
{
    if (const auto* usage = std::get_if<DockerUsage>(&value)) {
        // "<kind> <count> 个", built from the already localized kind name and looked up whole, like
        // every core text that carries a value.
        QString text =
            coreText(displayName(usage->kind) + QLatin1Char(' ') + usage->count + QStringLiteral(" 个"));
        // For 5 images with 1.212GB reclaimable, and texts the lookup leaves as they are, the
        // result is "镜像 5 个 · 可回收 1.212GB".
        if (usage->reclaimable)
            text += QStringLiteral(" · ") + coreText(QStringLiteral("可回收 ") + *usage->reclaimable);
        return text;
    }
    if (const auto* literal = std::get_if<Literal>(&value))
        return literal->text;
    return coreText(QStringLiteral("系统与其他"));
}

size_t qHash(const EntryLabel& label, size_t seed) noexcept
{
    QtPrivate::QHashCombine combine;
    // The case number goes in first; for DockerOther, which has no values, it is the only input
    // besides the seed.
    seed = combine(seed, label.value.index());
    if (const auto* usage = std::get_if<EntryLabel::DockerUsage>(&label.value)) {
        seed = combine(seed, rawValue(usage->kind));
        seed = combine(seed, usage->count);
        // The flag keeps an absent amount apart from a present but empty one.
        seed = combine(seed, usage->reclaimable.has_value());
        if (usage->reclaimable)
            seed = combine(seed, *usage->reclaimable);
    } else if (const auto* literal = std::get_if<EntryLabel::Literal>(&label.value)) {
        seed = combine(seed, literal->text);
    }
    return seed;
}

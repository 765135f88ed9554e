#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// How the rows with a name line share out their width: a worktree row's name line (the name, the
// branch chip, the risk badges) and a repository card's header (the folder symbol, the name, the
// path, a flexible space, the count and total). What never truncates (the badges, the symbol, the
// count and total) keeps its whole width. Of the two parts that may truncate, the name ranks
// higher: it keeps its whole width while the part after it (the chip, the path) gives way down to
// that part's minimum, and only then gives way itself. The views measure their texts and bind
// their widths to these functions.
class NameLineLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal headerMinimumGap READ headerGap CONSTANT)

public:
    // The branch chip never narrows below this (or below its whole width when that is less).
    static constexpr qreal chipMinimumWidth = 40;
    // The repository header's flexible space before its count and total.
    static constexpr qreal headerMinimumGap = 10;

    // The widths of the name and of the part after it.
    struct Widths
    {
        qreal name = 0;
        qreal after = 0;
        bool operator==(const Widths&) const = default;
    };

    explicit NameLineLayout(QObject* parent = nullptr);

    qreal headerGap() const { return headerMinimumGap; }

    // `room` shared by the name (whole width `nameWidth`) and the part after it (whole width
    // `afterWidth`, never below `afterMinimum` unless it is narrower than that).
    static Widths share(qreal room, qreal nameWidth, qreal afterWidth, qreal afterMinimum);

    // A worktree row's name line `lineWidth` wide: the name, the branch chip and, when
    // `badgesWidth` is above 0, the badges, `spacing` apart.
    static Widths worktreeNameLine(qreal lineWidth, qreal spacing, qreal nameWidth, qreal chipWidth,
                                   qreal badgesWidth);
    // A repository card header `lineWidth` wide: the symbol, the name, the path, the flexible space
    // and the count and total, `spacing` apart.
    static Widths repositoryHeader(qreal lineWidth, qreal spacing, qreal symbolWidth, qreal nameWidth,
                                   qreal pathWidth, qreal totalWidth);

    // The two above for QML: {name, chip} and {name, path}.
    Q_INVOKABLE QVariantMap worktreeNameLineWidths(qreal lineWidth, qreal spacing, qreal nameWidth,
                                                   qreal chipWidth, qreal badgesWidth) const;
    Q_INVOKABLE QVariantMap repositoryHeaderWidths(qreal lineWidth, qreal spacing, qreal symbolWidth,
                                                   qreal nameWidth, qreal pathWidth, qreal totalWidth) const;
};

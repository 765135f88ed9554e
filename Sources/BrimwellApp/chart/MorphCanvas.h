#pragma once

#include "chart/SectorDraw.h"
#include "chart/Segment.h"
#include "chart/SunburstGlowCache.h"
#include "chart/SunburstMorphPlan.h"
#include "chart/SunburstState.h"

#include <QList>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>

#include <QtQml/qqmlregistration.h>
#include <optional>

// The drawing of the sunburst chart: `to` as ring sectors, morphing from `from` while `progress` runs
// from 0 to 1; an empty `hoverID` means no sector is hovered. With a `chart`, `from` and `to` follow
// its old and current sets (taken as they are, never converted into QML values). Repaints whenever a
// value changes, so every animation frame. What a frame needs beyond its progress and hover is made
// once per change of the sets: the morph's pairing, the draw list at rest, and the glow layers of
// sectors that look as in the frame before.
class MorphCanvas : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(SunburstState* chart READ chart WRITE setChart NOTIFY chartChanged)
    Q_PROPERTY(QString hoverID READ hoverID WRITE setHoverID NOTIFY hoverIDChanged)
    Q_PROPERTY(bool light READ light WRITE setLight NOTIFY lightChanged)

public:
    explicit MorphCanvas(QQuickItem* parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);
    const QList<Segment>& from() const { return m_from; }
    void setFrom(const QList<Segment>& segments);
    const QList<Segment>& to() const { return m_to; }
    void setTo(const QList<Segment>& segments);
    SunburstState* chart() const { return m_chart; }
    void setChart(SunburstState* chart);
    QString hoverID() const { return m_hoverID; }
    void setHoverID(const QString& id);
    bool light() const { return m_light; }
    void setLight(bool light);

    void paint(QPainter* painter) override;

signals:
    void progressChanged();
    void chartChanged();
    void hoverIDChanged();
    void lightChanged();

private:
    // The draw list of the current frame.
    QList<SectorDraw> frameSectors();

    QPointer<SunburstState> m_chart;
    double m_progress = 1;
    QList<Segment> m_from;
    QList<Segment> m_to;
    // Made from `from` and `to` when first needed after they change.
    std::optional<SunburstMorphPlan> m_plan;
    std::optional<QList<SectorDraw>> m_restSectors;
    SunburstGlowCache m_glows;
    QString m_hoverID;
    bool m_light = false;
};

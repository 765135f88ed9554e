/*
 * Holds the old and new segment sets, the morph progress and the hover, and paints the frame they
 * describe. Setters store a changed value, drop the cached results that depend on it and request a
 * repaint; `paint` then gets its sectors from `frameSectors`, which rebuilds what is missing.
 */
#include "chart/MorphCanvas.h"

#include "chart/SunburstDraw.h"
#include "chart/SunburstMorph.h"

#include <QPainter>

MorphCanvas::MorphCanvas(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setOpaquePainting(false);
}

void MorphCanvas::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit progressChanged();
    update();
}

void MorphCanvas::setFrom(const QList<Segment>& segments)
{
    if (segments == m_from)
        return;
    m_from = segments;
    // The pairing depends on both sets, but the rest list on `to` alone, so that one survives
    // here.
    m_plan.reset();
    update();
}

void MorphCanvas::setTo(const QList<Segment>& segments)
{
    if (segments == m_to)
        return;
    m_to = segments;
    m_plan.reset();
    m_restSectors.reset();
    update();
}

void MorphCanvas::setChart(SunburstState* chart)
{
    if (chart == m_chart)
        return;
    if (m_chart)
        disconnect(m_chart, nullptr, this, nullptr);
    m_chart = chart;
    if (m_chart) {
        connect(m_chart, &SunburstState::morphFromChanged, this, [this] { setFrom(m_chart->morphFrom()); });
        connect(m_chart, &SunburstState::segmentsChanged, this, [this] { setTo(m_chart->segments()); });
        // The signals report only later changes, so the current sets are copied once. A null chart
        // leaves the last sets on display.
        setFrom(m_chart->morphFrom());
        setTo(m_chart->segments());
    }
    emit chartChanged();
}

void MorphCanvas::setHoverID(const QString& id)
{
    if (id == m_hoverID)
        return;
    m_hoverID = id;
    emit hoverIDChanged();
    update();
}

void MorphCanvas::setLight(bool light)
{
    if (light == m_light)
        return;
    m_light = light;
    emit lightChanged();
    update();
}

QList<SectorDraw> MorphCanvas::frameSectors()
{
    // With no old set there is nothing to morph from, so the rest list is drawn even at progress
    // 0.
    if (m_progress >= 1 || m_from.isEmpty()) {
        if (!m_restSectors)
            m_restSectors = SunburstMorph::drawList({}, m_to, 1);
        return *m_restSectors;
    }
    if (!m_plan)
        m_plan = SunburstMorph::plan(m_from, m_to);
    return SunburstMorph::drawList(m_from, m_to, *m_plan, m_progress);
}

void MorphCanvas::paint(QPainter* painter)
{
    const std::optional<QString> hover =
        m_hoverID.isEmpty() ? std::nullopt : std::optional<QString>(m_hoverID);
    SunburstDraw::paintFrame(*painter, size(), frameSectors(), m_progress, hover, m_light, &m_glows);
}

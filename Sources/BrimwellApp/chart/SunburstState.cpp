/*
 * Holds the live state behind the chart: the ring set of the current route, the set it morphs
 * from, the morph's progress and the hovered sector's id. Model signals drive it: changed data
 * replaces the set in place, while a changed route keeps the old set and runs a spring-eased
 * animation from 0 to 1. Pointer events are resolved against the current set, and a tap only
 * changes the model, whose signals then update the chart. Tooltip and centre values are computed
 * on each read, so whatever changes their inputs has to emit the matching signal.
 */
#include "chart/SunburstState.h"

#include "chart/SunburstInteraction.h"
#include "chart/SunburstSegments.h"
#include "model/AppModel.h"
#include "model/ModelBinding.h"
#include "strings/AppText.h"
#include "text/Formatting.h"
#include "theme/SpringCurve.h"

#include <cmath>

namespace {

const SpringCurve& morphSpring()
{
    static const SpringCurve spring{SunburstState::morphResponse, SunburstState::morphDampingFraction};
    return spring;
}

// QEasingCurve takes a plain function pointer here, so the spring comes from the shared static
// instead of a capture. The animation's linear share of time is scaled to the spring's settling
// time, and both ends are pinned so that a morph starts at exactly 0 and ends at exactly 1.
qreal morphProgressAt(qreal progress)
{
    if (progress <= 0)
        return 0;
    if (progress >= 1)
        return 1;
    return morphSpring().position(progress * morphSpring().settlingDuration());
}

} // namespace

SunburstState::SunburstState(QObject* parent) : QObject(parent)
{
    m_morph.setStartValue(0.0);
    m_morph.setEndValue(1.0);
    m_morph.setEasingCurve(morphEasing());
    m_morph.setDuration(morphDurationMs());
    connect(&m_morph, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setMorphProgress(value.toDouble()); });
}

QEasingCurve SunburstState::morphEasing()
{
    QEasingCurve curve;
    curve.setCustomType(&morphProgressAt);
    return curve;
}

int SunburstState::morphDurationMs()
{
    // The same settling time that morphProgressAt scales by, in milliseconds, so the spring runs
    // at its real speed; changing only one of the two would stretch or squeeze the motion.
    return int(std::lround(morphSpring().settlingDuration() * 1000));
}

AppModel* SunburstState::model() const
{
    return m_model;
}

void SunburstState::setModel(AppModel* model)
{
    // Its own connections follow below.
    if (!rebindModel(m_model, model, this, {}, &SunburstState::modelChanged))
        return;
    // A new model starts at rest: without an old set and at progress 1, its sectors appear at once
    // instead of morphing from those of the previous model.
    m_morph.stop();
    m_morphFrom.clear();
    m_morphProgress = 1;
    if (m_model) {
        // One signal per change of what the sets are made of (the derived signals that come with
        // these, such as visibleGroupsChanged, would only repeat the work; expanding a group changes
        // no set).
        for (auto signal : {&AppModel::resultsChanged, &AppModel::selectedEntryIDsChanged,
                            &AppModel::showEmptyRulesChanged})
            connect(m_model, signal, this, &SunburstState::refreshSegments);
        connect(m_model, &AppModel::routeChanged, this, &SunburstState::morphToRoute);
        // The totals change with the results and the selection.
        for (auto signal : {&AppModel::isBusyChanged, &AppModel::scannedRuleCountChanged,
                            &AppModel::resultsChanged, &AppModel::selectedEntryIDsChanged})
            connect(m_model, signal, this, &SunburstState::centerChanged);
    }
    emit modelChanged();
    emit morphFromChanged();
    emit morphProgressChanged();
    // Also needed when the model is null, since segmentsFor then returns an empty list and the old
    // sectors go away.
    refreshSegments();
    emit centerChanged();
    emit labelScaleChanged();
}

void SunburstState::setViewSize(const QSizeF& size)
{
    if (size == m_size)
        return;
    m_size = size;
    emit viewSizeChanged();
    // The tooltip's centre is clamped to the view's size, so it can move although the pointer did
    // not.
    emit hoverChanged();
    emit labelScaleChanged();
}

QList<Segment> SunburstState::segmentsFor(const Route& route) const
{
    if (!m_model)
        return {};
    return SunburstSegments::segments(route, m_model->visibleGroups(), m_model->results(),
                                      m_model->selectedEntryIDs());
}

void SunburstState::refreshSegments()
{
    QList<Segment> current = segmentsFor(m_model ? m_model->route() : Route::overview());
    // Equal sets are not announced, which spares the chart from rebuilding what it derives from
    // them.
    if (current != m_segments) {
        m_segments = std::move(current);
        emit segmentsChanged();
    }
    // The hovered id outlives a change of the set, but the sector behind it may have new bytes or
    // be gone, so the tooltip has to be read again.
    emit hoverChanged();
}

void SunburstState::morphToRoute()
{
    // The old level as the current model sees it (the set made at its last change); a morph under
    // way starts again from there.
    m_morph.stop();
    // Has to come before refreshSegments, which replaces m_segments with the set of the route the
    // model already holds.
    m_morphFrom = m_segments;
    emit morphFromChanged();
    // Set before the new sectors are published; at the resting progress of 1 they would show in
    // their final place before the morph begins.
    setMorphProgress(0);
    refreshSegments();
    emit centerChanged();
    emit labelScaleChanged();
    m_morph.start();
}

void SunburstState::setMorphProgress(double progress)
{
    if (progress == m_morphProgress)
        return;
    m_morphProgress = progress;
    emit morphProgressChanged();
}

// Finds the hovered sector by id on each call, so a replaced set needs no fix-up of the hover. The
// pointer refers into m_segments and must not be kept past the next change of that list; it is
// null when nothing is hovered or the id is no longer in the set.
const Segment* SunburstState::tooltipSegment() const
{
    if (!m_hoverID)
        return nullptr;
    for (const Segment& segment : m_segments) {
        if (segment.id == *m_hoverID)
            return &segment;
    }
    return nullptr;
}

QPointF SunburstState::tooltipCenter() const
{
    return SunburstInteraction::tooltipCenter(m_hoverLocation, m_size);
}

QString SunburstState::tooltipTitle() const
{
    const Segment* segment = tooltipSegment();
    return segment ? segment->title : QString();
}

QString SunburstState::tooltipBytes() const
{
    const Segment* segment = tooltipSegment();
    return segment ? Formatting::bytes(segment->bytes) : QString();
}

QString SunburstState::tooltipHint() const
{
    const Segment* segment = tooltipSegment();
    // No hovered sector and a sector without a hint both read as an empty string.
    return segment ? segment->hint.value_or(QString()) : QString();
}

bool SunburstState::centerEmpty() const
{
    if (!m_model || m_model->isBusy())
        return false;
    const auto ruleID = m_model->route().ruleID();
    // True only at a rule without a result while no scan runs; during a scan a missing result does
    // not count as empty.
    return ruleID && !m_model->result(*ruleID);
}

bool SunburstState::centerBusy() const
{
    return m_model && m_model->isBusy();
}

double SunburstState::centerBytes() const
{
    if (!m_model)
        return 0;
    // A running scan comes before the route, so the centre shows the total at each level until the
    // scan ends. centerText tests its cases in the same order, which keeps number and caption
    // about the same thing.
    if (m_model->isBusy())
        return double(m_model->totalBytes());
    const Route& route = m_model->route();
    if (const auto category = route.categoryValue())
        return double(m_model->categoryBytes(*category));
    if (const auto ruleID = route.ruleID()) {
        const auto result = m_model->result(*ruleID);
        return result ? double(result->totalSize()) : 0;
    }
    const qint64 selected = m_model->selectedBytes();
    // In the overview the selection replaces the total as soon as it holds a byte: 5 selected of
    // 20 shows 5, none selected shows 20.
    return double(selected >= 1 ? selected : m_model->totalBytes());
}

bool SunburstState::centerGradient() const
{
    if (!m_model || m_model->isBusy())
        return false;
    const Route& route = m_model->route();
    if (route.categoryValue())
        return false;
    if (const auto ruleID = route.ruleID()) {
        const auto result = m_model->result(*ruleID);
        // A partly selected rule counts too, as anything but `none` does.
        return result && m_model->selection(*result) != RuleSelection::none;
    }
    // The same threshold as in centerBytes, so in the overview the gradient goes with the selected
    // amount and not with the total.
    return m_model->selectedBytes() >= 1;
}

QString SunburstState::centerText() const
{
    if (!m_model)
        return {};
    if (m_model->isBusy())
        return appText(QStringLiteral("扫描中 %@"), {m_model->scanProgressText()});
    const Route& route = m_model->route();
    if (const auto category = route.categoryValue())
        return displayName(*category);
    if (const auto ruleID = route.ruleID()) {
        const auto result = m_model->result(*ruleID);
        return result ? result->rule.name() : QString();
    }
    // Here the number in the centre is the selected amount, so the caption carries the total.
    if (m_model->selectedBytes() >= 1)
        return appText(QStringLiteral("已选待清理 · 共 %@"), {Formatting::bytes(m_model->totalBytes())});
    return appText(QStringLiteral("点击扇区深入"));
}

void SunburstState::setCenterLabelNaturalWidth(double width)
{
    if (width == m_naturalWidth)
        return;
    m_naturalWidth = width;
    emit labelScaleChanged();
}

double SunburstState::labelScale() const
{
    // Without a model the overview's fraction applies. The scale depends on view size, natural
    // width and route, and a change of each emits labelScaleChanged.
    return SunburstInteraction::centerLabelScale(m_size, m_naturalWidth,
                                                 m_model ? m_model->route() : Route::overview());
}

void SunburstState::setCaptionNaturalWidth(double width)
{
    if (width == m_captionWidth)
        return;
    m_captionWidth = width;
    emit labelScaleChanged();
}

double SunburstState::captionScale() const
{
    return SunburstInteraction::centerLabelScale(m_size, m_captionWidth,
                                                 m_model ? m_model->route() : Route::overview());
}

double SunburstState::captionWrapWidth() const
{
    // Depends on size and route but not on the caption's own width, so wrapping the caption cannot
    // feed back into this limit.
    return SunburstInteraction::centerLabelFitWidth(m_size, m_model ? m_model->route() : Route::overview());
}

QPointF SunburstState::tooltipTopLeft(const QPointF& center, const QSizeF& tipSize,
                                      const QSizeF& windowSize) const
{
    return SunburstInteraction::tooltipTopLeft(center, tipSize, windowSize);
}

void SunburstState::hover(double x, double y)
{
    m_hoverLocation = QPointF(x, y);
    // Tests the set being morphed to, so during a morph the pointer meets the sectors at their
    // final places, not where the current frame draws them.
    const std::optional<Segment> hit = SunburstInteraction::hitTest(m_hoverLocation, m_size, m_segments);
    m_hoverID = hit ? std::optional<QString>(hit->id) : std::nullopt;
    // Emitted on each move, even within one sector, because the tooltip follows the pointer.
    emit hoverChanged();
}

void SunburstState::leave()
{
    m_hoverID.reset();
    emit hoverChanged();
}

void SunburstState::tap(double x, double y)
{
    if (!m_model)
        return;
    const TapAction action = SunburstInteraction::tapAction(QPointF(x, y), m_size, m_segments,
                                                            m_model->route(), m_model->results());
    if (const auto* navigate = std::get_if<TapAction::SetRoute>(&action.value)) {
        // Nothing is changed here directly: the model's routeChanged leads to morphToRoute.
        m_model->setRoute(navigate->route);
    } else if (const auto* toggle = std::get_if<TapAction::ToggleEntry>(&action.value)) {
        // The action carries only ids, so the result is looked up again; if the model has none,
        // the tap does nothing.
        if (const auto result = m_model->result(toggle->ruleID))
            m_model->toggleEntry(*result, toggle->entryID);
    }
}

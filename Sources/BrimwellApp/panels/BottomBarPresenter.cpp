/*
 * Turns the model's disk, selection and outcome state into the values the bottom bar binds to.
 * Only the disk reading and the breakdown derived from it are cached, in `refresh`; the outcome
 * and selection getters ask the model on each read. One shared `changed` signal covers all of
 * these values, so any model change or language switch makes the views read them again.
 */
#include "panels/BottomBarPresenter.h"

#include "model/AppModel.h"
#include "model/ModelBinding.h"
#include "panels/BottomBarText.h"
#include "strings/AppText.h"
#include "text/LanguageSignal.h"

BottomBarPresenter::BottomBarPresenter(QObject* parent) : QObject(parent)
{
    // Every text is looked up when read: a change of language only has to be announced.
    connect(LanguageSignal::instance(), &LanguageSignal::changed, this, &BottomBarPresenter::changed);
}

void BottomBarPresenter::setModel(AppModel* model)
{
    // Holding the same model already ends the call without a signal. A null model is accepted and
    // goes on to clear the cached values.
    if (!rebindModel(m_model, model, this,
                     {&AppModel::diskSpaceChanged, &AppModel::totalsChanged,
                      &AppModel::selectionTotalsChanged, &AppModel::isBusyChanged,
                      &AppModel::lastSummaryChanged},
                     &BottomBarPresenter::refresh))
        return;
    // Comes before `modelChanged`, so its listeners already read the new model's disk values.
    refresh();
    emit modelChanged();
}

void BottomBarPresenter::refresh()
{
    m_disk = m_model ? m_model->diskSpace() : std::nullopt;
    if (m_disk && m_model) {
        // The breakdown takes the found bytes in two parts that do not overlap: with 50 found and
        // 30 directly cleanable, it gets 30 and 20.
        const qint64 cleanable = m_model->directlyCleanableBytes();
        m_breakdown = DiskBreakdown(*m_disk, cleanable, m_model->totalBytes() - cleanable);
    } else {
        // Without a disk reading the byte counts fall back to the default breakdown, even if the
        // model already has totals.
        m_breakdown = DiskBreakdown();
    }
    // Emitted without comparing old and new: a changed selection, busy state or outcome leaves
    // both cached fields equal, yet the views must read again.
    emit changed();
}

QString BottomBarPresenter::volumeName() const
{
    return m_disk ? m_disk->displayName() : QString();
}

QString BottomBarPresenter::diskRemaining() const
{
    return m_disk ? BottomBarText::diskRemaining(*m_disk) : QString();
}

QString BottomBarPresenter::diskRemainingOfTotal() const
{
    return m_disk ? BottomBarText::diskRemainingOfTotal(*m_disk) : QString();
}

QString BottomBarPresenter::diskToolTip() const
{
    return appText(QStringLiteral("「剩余」与访达一致,含系统的可清除空间"));
}

QString BottomBarPresenter::cleanableLegend() const
{
    // Takes the figure from the breakdown, not from the model, so the legend agrees with the byte
    // count the views get.
    return BottomBarText::legend(QStringLiteral("可清理"), m_breakdown.cleanable);
}

QString BottomBarPresenter::reportOnlyLegend() const
{
    return BottomBarText::legend(QStringLiteral("需专用操作"), m_breakdown.reportOnly);
}

QString BottomBarPresenter::hint() const
{
    if (!m_disk)
        return QString();
    return BottomBarText::cleanableHint(m_breakdown).value_or(QString());
}

bool BottomBarPresenter::hasOutcome() const
{
    // The pointer is tested first because it turns null when the model is destroyed; the three
    // getters below rely on this check before they dereference it.
    return m_model && m_model->lastSummary().has_value();
}

QString BottomBarPresenter::outcome() const
{
    return hasOutcome() ? m_model->lastSummary()->text() : QString();
}

QString BottomBarPresenter::outcomeSymbol() const
{
    return hasOutcome() ? BottomBarText::outcomeSymbol(*m_model->lastSummary()) : QString();
}

QString BottomBarPresenter::outcomeColor() const
{
    return hasOutcome() ? rawValue(BottomBarText::outcomeColor(*m_model->lastSummary())) : QString();
}

QString BottomBarPresenter::selectionStatus() const
{
    if (!m_model)
        return BottomBarText::selectionStatus(0, 0, std::nullopt);
    return BottomBarText::selectionStatus(m_model->selectedEntryCount(), m_model->selectedBytes(), m_disk);
}

QString BottomBarPresenter::cleanLabel() const
{
    return BottomBarText::cleanButtonLabel(m_model ? m_model->selectedBytes() : 0);
}

bool BottomBarPresenter::hasSelectedBytes() const
{
    // Counts bytes, not entries: a selection of three empty entries gives false and leaves the
    // clean button disabled.
    return m_model && m_model->selectedBytes() >= 1;
}

bool BottomBarPresenter::cleanEnabled() const
{
    // The order matters: the first test is false for a null model, so `isBusy` is reached only
    // with a model present.
    return hasSelectedBytes() && !m_model->isBusy();
}

QString BottomBarPresenter::confirmationTitle() const
{
    if (!m_model)
        return BottomBarText::confirmationTitle(0, 0);
    // Count and size are read from the model at the same moment, so the title describes the
    // selection as it stands when read.
    return BottomBarText::confirmationTitle(m_model->selectedEntryCount(), m_model->selectedBytes());
}

/*
 * Turns the model's visible groups, route and busy state into rows and panel values for QML.
 * Signals from the model lead to refreshList, which fills the card lists and then the group list,
 * and to refreshPanel, which works out the page, filter and clean note. Both read m_animated, so
 * it has to be set before a change is delivered and reset after it. Texts that are costly to look
 * up again are cached by rule, category, count or checkbox look.
 */
#include "panels/OverviewPresenter.h"

#include "model/AppModel.h"
#include "model/ModelBinding.h"
#include "panels/RuleCardCheckbox.h"
#include "strings/AppText.h"
#include "text/Formatting.h"
#include "theme/RuleStyle.h"
#include "theme/SunburstPalette.h"

namespace {

// The order here fixes the place of each value in a group row. RowListModel::named matches by
// name, so a role added here also needs a value in refreshList, as one added to cardRoles needs
// one in cardRow.
const QStringList groupRoles{
    QStringLiteral("category"), QStringLiteral("name"),      QStringLiteral("countText"),
    QStringLiteral("summary"),  QStringLiteral("collapsed"), QStringLiteral("total"),
    QStringLiteral("dotLight"), QStringLiteral("dotDark"),   QStringLiteral("ruleCount"),
    QStringLiteral("cards"),
};

const QStringList cardRoles{
    QStringLiteral("ruleID"),     QStringLiteral("name"),         QStringLiteral("safety"),
    QStringLiteral("showsBadge"), QStringLiteral("toolTip"),      QStringLiteral("total"),
    QStringLiteral("sizeText"),   QStringLiteral("dimSize"),      QStringLiteral("look"),
    QStringLiteral("symbol"),     QStringLiteral("checkEnabled"), QStringLiteral("checkToolTip"),
    QStringLiteral("selected"),   QStringLiteral("styleColor"),
};

} // namespace

OverviewPresenter::OverviewPresenter(QObject* parent)
    : QObject(parent), m_groups(new RowListModel(groupRoles, this))
{}

void OverviewPresenter::setModel(AppModel* model)
{
    // Its own connections follow below.
    if (!rebindModel(m_model, model, this, {}, &OverviewPresenter::modelChanged))
        return;
    if (m_model) {
        connect(m_model, &AppModel::animatedChanged, this, &OverviewPresenter::followModelAnimation);
        // The switch arrives before the groups it changes, so the flag holds the animation on
        // until the next visibleGroupsChanged has been handled.
        connect(m_model, &AppModel::showEmptyRulesChanged, this, [this] {
            m_emptyRulesSwitched = true;
            setAnimated(true);
        });
        // Every change of the results comes with visibleGroupsChanged.
        connect(m_model, &AppModel::visibleGroupsChanged, this, [this] {
            // The rows must be set while m_animated is still true. Only then is the flag cleared,
            // and followModelAnimation falls back to the model's own state; with the flag still
            // set it would keep the animation on.
            refresh();
            if (m_emptyRulesSwitched) {
                m_emptyRulesSwitched = false;
                followModelAnimation();
            }
        });
        // Neither the route nor the busy state enters a group or card row, so these two signals
        // leave the lists alone.
        connect(m_model, &AppModel::routeChanged, this, [this] { refreshPanel(m_model->visibleGroups()); });
        connect(m_model, &AppModel::isBusyChanged, this, [this] { refreshPanel(m_model->visibleGroups()); });
    }
    // Rows and panel are brought up to date first, so a handler of modelChanged reads the new
    // model's values.
    refresh();
    emit modelChanged();
}

RowListModel* OverviewPresenter::cards(CleanRule::Category category)
{
    // The first access inserts a null pointer, and the reference lets the new list be stored in
    // the hash directly. The presenter is its parent and deletes it.
    RowListModel*& list = m_cards[category];
    if (!list)
        list = new RowListModel(cardRoles, this);
    return list;
}

void OverviewPresenter::refresh()
{
    // Without a model the empty list clears the groups and puts the panel back to "list" with no
    // filter, rule id or note.
    const QList<VisibleGroup> visible = m_model ? m_model->visibleGroups() : QList<VisibleGroup>();
    refreshList(visible);
    refreshPanel(visible);
}

const OverviewPresenter::RuleTexts& OverviewPresenter::ruleTexts(const CleanRule& rule)
{
    // Keyed by id alone: a later rule with the same id gets the texts made first. The returned
    // reference points into the hash, so it must not be kept across a call that may insert another
    // rule.
    auto found = m_ruleTexts.find(rule.id);
    if (found == m_ruleTexts.end()) {
        found = m_ruleTexts.insert(rule.id, RuleTexts{
                                                rule.name(),
                                                rawValue(rule.safety),
                                                rule.safety != SafetyLevel::safe,
                                                ruleCardToolTip(rule),
                                                rawValue(RuleStyle::style(rule).color),
                                            });
    }
    return *found;
}

QString OverviewPresenter::summary(const VisibleGroup& group)
{
    QList<QPair<QString, qint64>> made;
    made.reserve(group.results.size());
    for (const RuleScanResult& result : group.results)
        made.append({result.id(), result.totalSize()});
    Summary& cached = m_summaries[group.category];
    // Ids and sizes are compared in order, so a result growing from 10 to 20 bytes or a reordering
    // makes the text anew. The null test covers the first call for a group without results, whose
    // empty list equals the default one.
    if (cached.made != made || cached.text.isNull()) {
        cached.made = made;
        cached.text = group.summary();
    }
    return cached.text;
}

// Reads m_model without a check, so it may be called only while a model is set, as refreshList
// does.
RowListModel::Row OverviewPresenter::cardRow(const RuleScanResult& result)
{
    const RuleTexts& texts = ruleTexts(result.rule);
    const RuleSelection selection = m_model->selection(result);
    const RuleCardCheckbox look = ruleCardCheckbox(result, selection);
    const qint64 size = result.totalSize();
    QString& checkToolTip = m_checkToolTips[int(look)];
    if (checkToolTip.isNull())
        checkToolTip = toolTip(look);
    // The total goes out as a double, QML's number type, exact up to 2^53; sizeText is formatted
    // from the integer itself.
    return RowListModel::named(cardRoles, result.id(),
                               {
                                   {u"ruleID", result.id()},
                                   {u"name", texts.name},
                                   {u"safety", texts.safety},
                                   {u"showsBadge", texts.showsBadge},
                                   {u"toolTip", texts.toolTip},
                                   {u"total", double(size)},
                                   {u"sizeText", Formatting::bytes(size)},
                                   {u"dimSize", size < 1},
                                   {u"look", rawValue(look)},
                                   {u"symbol", symbol(look)},
                                   {u"checkEnabled", isEnabled(look)},
                                   {u"checkToolTip", checkToolTip},
                                   {u"selected", selection != RuleSelection::none},
                                   {u"styleColor", texts.styleColor},
                               });
}

void OverviewPresenter::refreshList(const QList<VisibleGroup>& visible)
{
    QList<RowListModel::Row> groups;
    groups.reserve(visible.size());
    if (m_model) {
        const QSet<CleanRule::Category>& collapsed = m_model->collapsedCategories();
        for (const VisibleGroup& group : visible) {
            QList<RowListModel::Row> rows;
            rows.reserve(group.results.size());
            for (const RuleScanResult& result : group.results)
                rows.append(cardRow(result));
            // The cards are filled before the group row is announced, so a delegate for a new
            // group finds its cards in place.
            RowListModel* list = cards(group.category);
            // A group that vanishes keeps its last cards while it fades out.
            list->setRows(rows, m_animated);

            const qsizetype count = group.results.size();
            QString& countText = m_countTexts[count];
            if (countText.isNull())
                countText = appText(QStringLiteral("%lld 项"), {QString::number(count)});
            QString& name = m_categoryNames[group.category];
            if (name.isNull())
                name = displayName(group.category);
            // The cards role holds the same list pointer on each refresh, so a change inside a
            // card does not by itself alter the group's row.
            groups.append(RowListModel::named(
                groupRoles, rawValue(group.category),
                {
                    {u"category", rawValue(group.category)},
                    {u"name", name},
                    {u"countText", countText},
                    {u"summary", summary(group)},
                    {u"collapsed", collapsed.contains(group.category)},
                    {u"total", double(group.total())},
                    {u"dotLight", SunburstPalette::categoryColor(group.category, visible, true)},
                    {u"dotDark", SunburstPalette::categoryColor(group.category, visible, false)},
                    {u"ruleCount", qlonglong(count)},
                    {u"cards", QVariant::fromValue<QObject*>(list)},
                }));
        }
    }
    m_groups->setRows(groups, m_animated);
}

void OverviewPresenter::refreshPanel(const QList<VisibleGroup>& visible)
{
    QString panel = QStringLiteral("list");
    QString filter;
    QString ruleID;
    bool cleanNote = false;
    if (m_model) {
        const Route& route = m_model->route();
        if (const auto id = route.ruleID()) {
            ruleID = *id;
            // A rule route shows "missing" until the model holds a result; the refresh after
            // visibleGroupsChanged then turns it into "rule".
            panel = m_model->result(*id) ? QStringLiteral("rule") : QStringLiteral("missing");
        } else {
            const auto category = route.categoryValue();
            if (category)
                filter = rawValue(*category);
            bool any = false;
            for (const VisibleGroup& group : visible) {
                // Without a category any group counts. With a filter only its own group does, so
                // the note can show while other categories still have groups, provided the model
                // is idle.
                if (!category || group.category == *category)
                    any = true;
            }
            cleanNote = !any && !m_model->isBusy();
        }
    }
    if (panel == m_panel && filter == m_filter && ruleID == m_ruleID && cleanNote == m_showsCleanNote)
        return;
    // Another page takes the panel at once: the list that comes or goes takes its new state
    // without the spring.
    const bool otherPage = (panel == QLatin1String("list")) != (m_panel == QLatin1String("list"));
    const bool animated = m_animated;
    m_panel = panel;
    m_filter = filter;
    m_ruleID = ruleID;
    m_showsCleanNote = cleanNote;
    // The animation goes off before panelChanged and back to its saved value after it, so handlers
    // run with it off. The members are already assigned, so they also read one consistent state.
    if (otherPage)
        setAnimated(false);
    emit panelChanged();
    if (otherPage)
        setAnimated(animated);
}

void OverviewPresenter::setAnimated(bool on)
{
    if (m_animated == on)
        return;
    m_animated = on;
    emit animatedChanged();
}

void OverviewPresenter::followModelAnimation()
{
    // A pending switch of empty rules wins over the model: even if the model reports no animation
    // meanwhile, the mark stays on.
    setAnimated(m_emptyRulesSwitched || (m_model && m_model->animated()));
}

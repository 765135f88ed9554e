/*
 * Keeps the list maps, the panel state and the springing flag ready for the views. The list is
 * rebuilt from the model's visible groups, the panel is derived from its route, and springing
 * follows its animation or a pending switch of the empty rules. The model's signals drive all
 * three. Order matters for that switch: it turns springing on, and the next change of the visible
 * groups delivers the list before springing may end.
 */
#include "OverviewPresenter.h"

#include "AppModel.h"
#include "AppText.h"
#include "BuiltinRules.h"
#include "Formatting.h"
#include "ModelBinding.h"
#include "RuleCardCheckbox.h"
#include "RuleStyle.h"
#include "SunburstPalette.h"

OverviewPresenter::OverviewPresenter(QObject* parent) : QObject(parent) {}

void OverviewPresenter::setModel(AppModel* model)
{
    // Its own connections follow below.
    if (!rebindModel(m_model, model, this, {}, &OverviewPresenter::modelChanged))
        return;
    if (m_model) {
        connect(m_model, &AppModel::animatingChanged, this, &OverviewPresenter::followModelAnimation);
        // Raises springing ahead of the list change. The flag keeps followModelAnimation() from
        // lowering it again if the model's own animation ends before the new groups arrive.
        connect(m_model, &AppModel::showEmptyRulesChanged, this, [this] {
            m_emptyRulesSwitched = true;
            setSpringing(true);
        });
        // The list goes out first and the flag drops afterwards; the other way round, springing
        // could already be false while listChanged() is handled. Springing stays on if the model
        // itself is still animating.
        connect(m_model, &AppModel::visibleGroupsChanged, this, [this] {
            refreshList();
            refreshPanel();
            if (m_emptyRulesSwitched) {
                m_emptyRulesSwitched = false;
                followModelAnimation();
            }
        });
        connect(m_model, &AppModel::routeChanged, this, &OverviewPresenter::refreshPanel);
        connect(m_model, &AppModel::isBusyChanged, this, &OverviewPresenter::refreshPanel);
        connect(m_model, &AppModel::resultsChanged, this, &OverviewPresenter::refreshPanel);
    }
    // With a null model these two empty the maps and return the panel to "list", so nothing of the
    // old model remains when modelChanged() goes out.
    refreshList();
    refreshPanel();
    emit modelChanged();
}

// Goes through the catalogue once per category, which keeps the catalogue's order within each. A
// category without rules still gets an entry, with an empty id list. The model plays no part here,
// so the layout does not change with it.
QVariantList OverviewPresenter::categories() const
{
    QVariantList list;
    for (const CleanRule::Category category : allCategories()) {
        QStringList ids;
        for (const CleanRule& rule : BuiltinRules::all()) {
            if (rule.category == category)
                ids.append(rule.id);
        }
        list.append(
            QVariantMap{{QStringLiteral("category"), rawValue(category)}, {QStringLiteral("ruleIDs"), ids}});
    }
    return list;
}

// Both maps are built aside and stored together before the single signal, so a listener cannot see
// new groups beside old cards. Only visible groups and their results get an entry: `shown` is
// never written as false, and a missing key is what tells a view that something is hidden.
void OverviewPresenter::refreshList()
{
    QVariantMap groups;
    QVariantMap cards;
    if (m_model) {
        const QList<VisibleGroup> visible = m_model->visibleGroups();
        const QSet<CleanRule::Category>& collapsed = m_model->collapsedCategories();
        for (const VisibleGroup& group : visible) {
            const qint64 total = group.total();
            // Totals leave as double, the number type of JavaScript in QML, which holds whole byte
            // counts exactly up to 2^53.
            groups.insert(rawValue(group.category),
                          QVariantMap{
                              {QStringLiteral("shown"), true},
                              {QStringLiteral("name"), displayName(group.category)},
                              {QStringLiteral("countText"),
                               appText(QStringLiteral("%lld 项"), {QString::number(group.results.size())})},
                              {QStringLiteral("summary"), group.summary()},
                              {QStringLiteral("collapsed"), collapsed.contains(group.category)},
                              {QStringLiteral("total"), double(total)},
                              {QStringLiteral("dotLight"),
                               SunburstPalette::categoryColor(group.category, visible, true)},
                              {QStringLiteral("dotDark"),
                               SunburstPalette::categoryColor(group.category, visible, false)},
                              {QStringLiteral("ruleCount"), qlonglong(group.results.size())},
                          });
            // Cards are made for collapsed groups too, and `index` starts at 0 again in each
            // group.
            for (qsizetype index = 0; index < group.results.size(); ++index) {
                const RuleScanResult& result = group.results.at(index);
                const RuleSelection selection = m_model->selection(result);
                const RuleCardCheckbox look = ruleCardCheckbox(result, selection);
                const qint64 size = result.totalSize();
                cards.insert(
                    result.id(),
                    QVariantMap{
                        {QStringLiteral("shown"), true},
                        {QStringLiteral("index"), qlonglong(index)},
                        {QStringLiteral("name"), result.rule.name()},
                        {QStringLiteral("safety"), rawValue(result.rule.safety)},
                        {QStringLiteral("showsBadge"), result.rule.safety != SafetyLevel::safe},
                        {QStringLiteral("toolTip"), ruleCardToolTip(result.rule)},
                        {QStringLiteral("total"), double(size)},
                        {QStringLiteral("sizeText"), Formatting::bytes(size)},
                        {QStringLiteral("dimSize"), size < 1},
                        {QStringLiteral("look"), rawValue(look)},
                        {QStringLiteral("symbol"), symbol(look)},
                        {QStringLiteral("enabled"), isEnabled(look)},
                        {QStringLiteral("checkToolTip"), toolTip(look)},
                        {QStringLiteral("selected"), selection != RuleSelection::none},
                        {QStringLiteral("styleColor"), rawValue(RuleStyle::style(result.rule).color)},
                    });
            }
        }
    }
    m_groups = groups;
    m_cards = cards;
    emit listChanged();
}

// Derives the four panel values from the route, where a rule id takes precedence over a category.
// A rule route leaves the filter empty and the clean note off, whatever the list holds.
void OverviewPresenter::refreshPanel()
{
    QString panel = QStringLiteral("list");
    QString filter;
    QString ruleID;
    bool cleanNote = false;
    if (m_model) {
        const Route& route = m_model->route();
        if (const auto id = route.ruleID()) {
            ruleID = *id;
            panel = m_model->result(*id) ? QStringLiteral("rule") : QStringLiteral("missing");
        } else {
            const auto category = route.categoryValue();
            if (category)
                filter = rawValue(*category);
            bool any = false;
            // With a category route only that category's group counts, so the note can appear
            // while groups of other categories are visible. Without a category one visible group
            // is enough to suppress it.
            for (const VisibleGroup& group : m_model->visibleGroups()) {
                if (!category || group.category == *category)
                    any = true;
            }
            cleanNote = !any && !m_model->isBusy();
        }
    }
    // One signal serves all four values, so it is sent when at least one differs; a busy or
    // results change that alters none of them stays silent.
    if (panel == m_panel && filter == m_filter && ruleID == m_ruleID && cleanNote == m_showsCleanNote)
        return;
    m_panel = panel;
    m_filter = filter;
    m_ruleID = ruleID;
    m_showsCleanNote = cleanNote;
    emit panelChanged();
}

void OverviewPresenter::setSpringing(bool on)
{
    if (m_springing == on)
        return;
    m_springing = on;
    emit springingChanged();
}

void OverviewPresenter::followModelAnimation()
{
    setSpringing(m_emptyRulesSwitched || (m_model && m_model->animating()));
}

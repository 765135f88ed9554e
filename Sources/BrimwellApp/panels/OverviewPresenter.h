#pragma once

#include "model/VisibleGroup.h"
#include "panels/RowListModel.h"
#include "rules/CleanRule.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppModel;

// What the right-hand panel shows, computed from the window's model for the QML views: which panel
// the route asks for, and the overview list as item models, every text, size and colour already
// worked out.
//
// `groups` holds one row per visible group in group order (keyed by the category's text value), with
// the roles category, name, countText, summary, collapsed, total, dotLight, dotDark, ruleCount and
// cards. `cards` is the group's own list of rule cards in the group's order (keyed by rule id), with
// the roles ruleID, name, safety, showsBadge, toolTip, total, sizeText, dimSize, look, symbol,
// checkEnabled, checkToolTip, selected and styleColor; a category keeps the same card list for the
// presenter's life. Every change of the model's groups is handed to these lists as the difference
// it makes, so an arriving result, a selection toggle or an expansion touches only the rows whose
// values it changes.
//
// `animated` is true while a change that runs in the standard spring is being delivered: the
// model's animated changes (the model's own `animated`), and the change of the list caused by
// switching empty rules on or off. It turns true before the change's notifications and false after
// them, so a QML Behavior that writes `enabled: presenter.animated` follows the spring for exactly
// those changes. The lists keep the mark (their `animated`) for the changes that insert, remove or
// move rows during that time. A route change that shows the list in place of another page, or
// another page in place of the list, is delivered with `animated` false: the page that comes shows
// its new state at once.
class OverviewPresenter : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/AppModel.h")
    QML_ELEMENT
    Q_PROPERTY(AppModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(RowListModel* groups READ groups CONSTANT)
    // "list" (overview or one category), "rule" (a rule with a result) or "missing" (a rule id the
    // model holds no result for).
    Q_PROPERTY(QString panel READ panel NOTIFY panelChanged)
    // The category text value of a category route, empty otherwise.
    Q_PROPERTY(QString filter READ filter NOTIFY panelChanged)
    // The rule id of a rule route, empty otherwise.
    Q_PROPERTY(QString ruleID READ ruleID NOTIFY panelChanged)
    // The list has no group to show and no scan runs.
    Q_PROPERTY(bool showsCleanNote READ showsCleanNote NOTIFY panelChanged)
    Q_PROPERTY(bool animated READ animated NOTIFY animatedChanged)

public:
    explicit OverviewPresenter(QObject* parent = nullptr);

    AppModel* model() const { return m_model; }
    void setModel(AppModel* model);

    RowListModel* groups() const { return m_groups; }
    // The card list of `category`.
    RowListModel* cards(CleanRule::Category category);
    QString panel() const { return m_panel; }
    QString filter() const { return m_filter; }
    QString ruleID() const { return m_ruleID; }
    bool showsCleanNote() const { return m_showsCleanNote; }
    bool animated() const { return m_animated; }

signals:
    void modelChanged();
    void panelChanged();
    void animatedChanged();

private:
    // The texts of a card that follow from its rule alone.
    struct RuleTexts
    {
        QString name;
        QString safety;
        bool showsBadge = false;
        QString toolTip;
        QString styleColor;
    };
    // A group's summary with what it was made from (the group's results and sizes).
    struct Summary
    {
        QList<QPair<QString, qint64>> made;
        QString text;
    };

    void refresh();
    void refreshList(const QList<VisibleGroup>& visible);
    void refreshPanel(const QList<VisibleGroup>& visible);
    void setAnimated(bool on);
    void followModelAnimation();
    const RuleTexts& ruleTexts(const CleanRule& rule);
    QString summary(const VisibleGroup& group);
    RowListModel::Row cardRow(const RuleScanResult& result);

    QPointer<AppModel> m_model;
    RowListModel* m_groups;
    QHash<CleanRule::Category, RowListModel*> m_cards;
    QHash<QString, RuleTexts> m_ruleTexts;
    QHash<CleanRule::Category, Summary> m_summaries;
    // Texts looked up once for the presenter's life (the window builds its views anew for another
    // language).
    QHash<CleanRule::Category, QString> m_categoryNames;
    QHash<qsizetype, QString> m_countTexts;
    QHash<int, QString> m_checkToolTips;
    QString m_panel = QStringLiteral("list");
    QString m_filter;
    QString m_ruleID;
    bool m_showsCleanNote = false;
    bool m_animated = false;
    bool m_emptyRulesSwitched = false;
};

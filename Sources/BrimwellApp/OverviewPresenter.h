#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class AppModel;

// What the right-hand panel shows, computed from the window's model for the QML views: which panel
// the route asks for, the groups of the overview list and the rule cards, with every text, size and
// colour already worked out.
//
// The list keeps one delegate per category and one per rule of the catalogue, so that groups and
// cards that appear, vanish, expand or move can animate: `categories` is that fixed layout, `groups`
// and `cards` the current state of each (keyed by category text value and rule id).
//
// `springing` is true while a change that runs in the standard spring is being delivered: the
// model's animated changes, and the change of the list caused by switching empty rules on or off.
// It turns true before the change's notifications and false after them, so a QML Behavior that
// writes `enabled: presenter.springing` follows the spring for exactly those changes.
class OverviewPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel* model READ model WRITE setModel NOTIFY modelChanged)
    // [{category, ruleIDs: [rule id in catalogue order]}] for every category in group order.
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    // category → {shown, name, countText, summary, collapsed, total, dotLight, dotDark, ruleCount}
    Q_PROPERTY(QVariantMap groups READ groups NOTIFY listChanged)
    // rule id → {shown, index, name, safety, showsBadge, toolTip, total, sizeText, dimSize, look,
    //            symbol, enabled, checkToolTip, selected, styleColor}
    Q_PROPERTY(QVariantMap cards READ cards NOTIFY listChanged)
    // "list" (overview or one category), "rule" (a rule with a result) or "missing" (a rule id the
    // model holds no result for).
    Q_PROPERTY(QString panel READ panel NOTIFY panelChanged)
    // The category text value of a category route, empty otherwise.
    Q_PROPERTY(QString filter READ filter NOTIFY panelChanged)
    // The rule id of a rule route, empty otherwise.
    Q_PROPERTY(QString ruleID READ ruleID NOTIFY panelChanged)
    // The list has no group to show and no scan runs.
    Q_PROPERTY(bool showsCleanNote READ showsCleanNote NOTIFY panelChanged)
    Q_PROPERTY(bool springing READ springing NOTIFY springingChanged)

public:
    explicit OverviewPresenter(QObject* parent = nullptr);

    AppModel* model() const { return m_model; }
    void setModel(AppModel* model);

    QVariantList categories() const;
    QVariantMap groups() const { return m_groups; }
    QVariantMap cards() const { return m_cards; }
    QString panel() const { return m_panel; }
    QString filter() const { return m_filter; }
    QString ruleID() const { return m_ruleID; }
    bool showsCleanNote() const { return m_showsCleanNote; }
    bool springing() const { return m_springing; }

signals:
    void modelChanged();
    void listChanged();
    void panelChanged();
    void springingChanged();

private:
    void refreshList();
    void refreshPanel();
    void setSpringing(bool on);
    void followModelAnimation();

    QPointer<AppModel> m_model;
    QVariantMap m_groups;
    QVariantMap m_cards;
    QString m_panel = QStringLiteral("list");
    QString m_filter;
    QString m_ruleID;
    bool m_showsCleanNote = false;
    bool m_springing = false;
    bool m_emptyRulesSwitched = false;
};

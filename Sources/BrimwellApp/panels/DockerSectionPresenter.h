#pragma once

#include "panels/RowListModel.h"
#include "rules/RuleIds.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AppModel;

// What the Docker part of a rule page shows, computed from the window's model: the deep-clean rows
// with their hints and button states, and the three inventory sections with their items. Worked out
// anew on every change the part reads, but only what differs reaches the view: the sections and
// their items are item models, and the signals go only when their values changed.
class DockerSectionPresenter : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/AppModel.h")
    QML_ELEMENT
    Q_PROPERTY(AppModel* model READ model WRITE setModel NOTIFY modelChanged)
    // The rule whose breakdown rows give the reclaimable hints.
    Q_PROPERTY(QString ruleId READ ruleId WRITE setRuleId NOTIFY ruleIdChanged)
    // [{id, title, detail, caution, hint ("" for none), pruning, enabled, last}] in prune target order.
    Q_PROPERTY(QVariantList targets READ targets NOTIFY targetsChanged)
    // The inventory's sections, keyed "images", "containers" and "volumes", with the roles key,
    // title, headerText, count and items: the section's own list, keyed by DockerItem::id(), with the
    // roles itemID, kind, name, detail, sizeText, deleteToolTip and last. Empty without an inventory.
    Q_PROPERTY(RowListModel* sections READ sections CONSTANT)
    Q_PROPERTY(bool hasInventory READ hasInventory NOTIFY changed)
    // No inventory yet, and it is being read.
    Q_PROPERTY(bool showsLoading READ showsLoading NOTIFY changed)
    // The items' delete buttons work: no prune runs.
    Q_PROPERTY(bool deleteEnabled READ deleteEnabled NOTIFY changed)

public:
    explicit DockerSectionPresenter(QObject* parent = nullptr);

    AppModel* model() const { return m_model; }
    void setModel(AppModel* model);
    QString ruleId() const { return m_ruleId; }
    void setRuleId(const QString& id);

    QVariantList targets() const { return m_targets; }
    RowListModel* sections() const { return m_sections; }
    bool hasInventory() const { return m_hasInventory; }
    bool showsLoading() const { return m_showsLoading; }
    bool deleteEnabled() const { return m_deleteEnabled; }

    // The "清理" button of a target: the volume prune only asks (returns true: show the
    // confirmation); every other target is pruned at once (returns false).
    Q_INVOKABLE bool pressPrune(const QString& target);
    // The confirmed volume prune.
    Q_INVOKABLE void pruneVolumes();

signals:
    void modelChanged();
    void ruleIdChanged();
    void changed();
    void targetsChanged();

private:
    void refresh();
    RowListModel* items(const QString& key);

    QPointer<AppModel> m_model;
    QString m_ruleId = RuleIds::orbStack;
    QVariantList m_targets;
    RowListModel* m_sections;
    QHash<QString, RowListModel*> m_items;
    bool m_hasInventory = false;
    bool m_showsLoading = false;
    bool m_deleteEnabled = true;
};

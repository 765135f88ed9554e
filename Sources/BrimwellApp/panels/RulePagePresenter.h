#pragma once

#include "docker/DockerItem.h"
#include "entries/ScanEntry.h"
#include "panels/RowListModel.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppModel;

// The rule page's state for QML: every text, size, flag and slot choice of the shown rule worked out
// from the model (see RuleDetailPanel for the decisions), the page's own state for its entries card
// and its two removal confirmations, and the actions its buttons run.
//
// `ruleID` names the shown rule; an id the model holds no result for (or an empty one) makes
// `present` false. Every change of the model that the page reads is worked out anew, but only what
// differs reaches the view: `pageChanged` is emitted when a value of the page or of the card's end
// changed, and the entries card's rows are an item model that announces the rows that came, went,
// moved or changed. The per-rule load (`load()`) is the page's to call when it opens and whenever the
// shown id changes; it does not run by itself on a rescan of the same rule.
class RulePagePresenter : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/AppModel.h")
    QML_ELEMENT
    Q_PROPERTY(AppModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString ruleID READ ruleID WRITE setRuleID NOTIFY ruleIDChanged)
    Q_PROPERTY(bool present READ present NOTIFY pageChanged)
    // {category, categoryName, name, note, safety, reportOnly, styleColor, patternsLine,
    //  patternsToolTip, totalText, totalPositive, countText, notice, embeddedCommand,
    //  hasEmbeddedCommand, startingOrbStack, hasMaintenance, maintenanceCommand, maintenanceDetail,
    //  maintenanceRunning, runEnabled, mainSlot, showsSelectionBar, selectAllTitle, selectAllEnabled,
    //  selectionText, hasDockerInventory, isLoadingInventory, showsSessions, deletesEntries,
    //  entryDeleteMessage}
    Q_PROPERTY(QVariantMap page READ page NOTIFY pageChanged)
    // The shown rows of the entries card, in order, keyed by entry path, with the roles entryID, name,
    // sizeText, fraction, selected, deleteToolTip and last.
    Q_PROPERTY(RowListModel* entries READ entries CONSTANT)
    // The end of the entries card: {expandVisible, expandText, collapseVisible, footnoteVisible,
    //  footnoteText}
    Q_PROPERTY(QVariantMap cardEnd READ cardEnd NOTIFY pageChanged)
    // The entries card shows all its entries.
    Q_PROPERTY(bool entriesExpanded READ entriesExpanded WRITE setEntriesExpanded NOTIFY pageChanged)
    // The entry awaiting its removal confirmation, and the dialog's title.
    Q_PROPERTY(bool hasPendingEntry READ hasPendingEntry NOTIFY pendingChanged)
    Q_PROPERTY(QString pendingEntryTitle READ pendingEntryTitle NOTIFY pendingChanged)
    // The Docker item awaiting its removal confirmation, and the dialog's title and message.
    Q_PROPERTY(bool hasPendingDockerItem READ hasPendingDockerItem NOTIFY pendingChanged)
    Q_PROPERTY(QString pendingDockerTitle READ pendingDockerTitle NOTIFY pendingChanged)
    Q_PROPERTY(QString pendingDockerMessage READ pendingDockerMessage NOTIFY pendingChanged)

public:
    explicit RulePagePresenter(QObject* parent = nullptr);

    AppModel* model() const { return m_model; }
    void setModel(AppModel* model);
    QString ruleID() const { return m_ruleID; }
    void setRuleID(const QString& id);

    bool present() const { return m_present; }
    QVariantMap page() const { return m_page; }
    RowListModel* entries() const { return m_entries; }
    QVariantMap cardEnd() const { return m_cardEnd; }
    bool entriesExpanded() const { return m_entriesExpanded; }
    void setEntriesExpanded(bool expanded);

    bool hasPendingEntry() const { return m_pendingEntry.has_value(); }
    QString pendingEntryTitle() const;
    bool hasPendingDockerItem() const { return m_pendingDockerItem.has_value(); }
    QString pendingDockerTitle() const;
    QString pendingDockerMessage() const;
    const std::optional<ScanEntry>& pendingEntry() const { return m_pendingEntry; }
    const std::optional<DockerItem>& pendingDockerItem() const { return m_pendingDockerItem; }

    // The per-rule load: collapses the entries card, then asks the model for what the rule's page
    // needs (OrbStack refinement and the Docker inventory, the worktree list, the largest sessions).
    Q_INVOKABLE void load();
    // The back row: to the rule's category, in the spring.
    Q_INVOKABLE void goBack();
    // The selection bar's button.
    Q_INVOKABLE void toggleAll();
    // A row: selects or deselects the entry (nothing for a report-only rule).
    Q_INVOKABLE void toggleEntry(const QString& entryID);
    // The report-only note's copy button.
    Q_INVOKABLE void copyEmbeddedCommand();
    Q_INVOKABLE void startOrbStack();
    // The maintenance card's run button.
    Q_INVOKABLE void runMaintenance();

    // Single-entry removal: a row's delete button asks, the dialog confirms or cancels.
    Q_INVOKABLE void askToDeleteEntry(const QString& entryID);
    Q_INVOKABLE void confirmEntryDelete();
    Q_INVOKABLE void cancelEntryDelete();

    // Docker item removal, by DockerItem::id() of an item of the model's inventory.
    Q_INVOKABLE void askToDeleteDockerItem(const QString& itemID);
    Q_INVOKABLE void confirmDockerDelete();
    Q_INVOKABLE void cancelDockerDelete();

signals:
    void modelChanged();
    void ruleIDChanged();
    void pageChanged();
    void pendingChanged();

private:
    // The texts of an entry's row, with the size they were made for.
    struct EntryTexts
    {
        qint64 size = 0;
        QString name;
        QString sizeText;
        QString deleteToolTip;
    };

    // Works the page out anew; true when it emitted pageChanged.
    bool refresh();
    const EntryTexts& entryTexts(const ScanEntry& entry);

    QPointer<AppModel> m_model;
    QString m_ruleID;
    bool m_present = false;
    QVariantMap m_page;
    RowListModel* m_entries;
    QHash<QString, EntryTexts> m_entryTexts;
    QVariantMap m_cardEnd;
    bool m_entriesExpanded = false;
    std::optional<ScanEntry> m_pendingEntry;
    std::optional<DockerItem> m_pendingDockerItem;
};

#pragma once

#include "entries/ScanEntry.h"
#include "panels/RowListModel.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppModel;

// The largest-sessions card of a session rule's page: the model's list of the largest session files
// with the page's own ticks. The ticks start empty and are emptied whenever the rule changes; they
// survive reloads of the list (a ticked file listed again stays ticked). No change of the ticks is
// animated. The rows are an item model: a tick or a reload touches only the rows it changes.
class TopSessionsPresenter : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/AppModel.h")
    QML_ELEMENT
    Q_PROPERTY(AppModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString ruleId READ ruleId WRITE setRuleId NOTIFY ruleIdChanged)
    // The list is present and holds at least one file: the selection bar and the rows show.
    Q_PROPERTY(bool listed READ listed NOTIFY changed)
    // One row per listed file in the model's order, keyed by path, with the roles path, url, name,
    // fileName, sizeText, selected, deleteTitle, deleteToolTip and last; empty while nothing is listed.
    Q_PROPERTY(RowListModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool allTicked READ allTicked NOTIFY changed)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY changed)
    // "全选" or "取消全选".
    Q_PROPERTY(QString selectAllTitle READ selectAllTitle NOTIFY changed)
    // "已选 %lld/%lld 项 · %@".
    Q_PROPERTY(QString barText READ barText NOTIFY changed)
    // The batch confirmation's title, "删除所选 %lld 个会话,共 %@?".
    Q_PROPERTY(QString batchTitle READ batchTitle NOTIFY changed)
    // The ticked paths, sorted (for tests and tools).
    Q_PROPERTY(QStringList ticks READ ticks NOTIFY changed)

public:
    explicit TopSessionsPresenter(QObject* parent = nullptr);

    AppModel* model() const { return m_model; }
    void setModel(AppModel* model);
    QString ruleId() const { return m_ruleId; }
    void setRuleId(const QString& id);

    bool listed() const;
    RowListModel* rows() const { return m_rows; }
    bool allTicked() const;
    int selectedCount() const;
    QString selectAllTitle() const;
    QString barText() const;
    QString batchTitle() const;
    QStringList ticks() const;

    // A row's press.
    Q_INVOKABLE void toggle(const QString& path);
    // "全选"/"取消全选".
    Q_INVOKABLE void toggleAll();
    // The confirmed batch removal: the ticked listed files as they are now, then no ticks.
    Q_INVOKABLE void deleteSelected();
    // A row's delete button: keeps the session file as the row shows it now, so the confirmed
    // removal does not depend on the list still holding it (a reload empties the list meanwhile).
    Q_INVOKABLE void askToDeleteOne(const QString& path);
    // The confirmed single removal; the file's tick, if any, stays.
    Q_INVOKABLE void deleteOne(const QString& path);

signals:
    void modelChanged();
    void ruleIdChanged();
    void changed();

private:
    // The texts of a file's row, with the size they were made for.
    struct RowTexts
    {
        qint64 size = 0;
        QString name;
        QString fileName;
        QString sizeText;
        QString deleteTitle;
        QString deleteToolTip;
    };

    void setTicks(const QSet<QString>& ticks);
    void refreshRows();
    const RowTexts& rowTexts(const ScanEntry& entry);

    QPointer<AppModel> m_model;
    QString m_ruleId;
    QSet<QString> m_ticks;
    std::optional<ScanEntry> m_pendingEntry;
    RowListModel* m_rows;
    QHash<QString, RowTexts> m_rowTexts;
};

#pragma once

#include "WorktreeInfo.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppModel;

// The worktree section of the worktree rule's page, computed from the window's model: what the
// section shows, the summary chips and one card per main repository with its rows, every text, size
// and bar share worked out. Rebuilt on every snapshot of the model's worktree list.
class WorktreeSectionPresenter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppModel* model READ model WRITE setModel NOTIFY modelChanged)
    // "checking" (first discovery, no snapshot yet), "none" (nothing discovered yet), "empty" (no
    // worktrees) or "list".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    // [{text, color}] for the summary row.
    Q_PROPERTY(QVariantList summary READ summary NOTIFY changed)
    // [{repoPath, name, shortPath, headerText, rows: [row]}], the largest repository first, where a
    // row is {id, path, repoName, branchText, hasBranch, branchToolTip, badges: [{text, color, toolTip}],
    // shortPath, ageText ("" without a modification time), measured, sizeText, fraction, removing,
    // deleteDisabled, deleteTitle, deleteWarning, deleteButtonTitle}.
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    // The colour name of the rule's size bars.
    Q_PROPERTY(QString barColor READ barColor CONSTANT)

public:
    explicit WorktreeSectionPresenter(QObject* parent = nullptr);

    AppModel* model() const { return m_model; }
    void setModel(AppModel* model);

    QString state() const { return m_state; }
    QVariantList summary() const { return m_summary; }
    QVariantList groups() const { return m_groups; }
    QString barColor() const;

    // The delete button of the row at `path`: keeps the worktree as the row shows it now, so the
    // removal that is confirmed is the one the dialog warned about (a later snapshot cannot turn a
    // plain removal into a forced one).
    Q_INVOKABLE void askToRemove(const QString& path);
    // The confirmed removal of the kept worktree (the model ignores it while another runs).
    Q_INVOKABLE void confirmRemove();
    // The dialog was dismissed.
    Q_INVOKABLE void cancelRemove();

signals:
    void modelChanged();
    void changed();

private:
    void refresh();

    QPointer<AppModel> m_model;
    std::optional<WorktreeInfo> m_pendingRemoval;
    QString m_state = QStringLiteral("none");
    QVariantList m_summary;
    QVariantList m_groups;
};

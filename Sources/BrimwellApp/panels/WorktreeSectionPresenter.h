#pragma once

#include "panels/RowListModel.h"
#include "worktrees/WorktreeInfo.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppModel;

// The worktree section of the worktree rule's page, computed from the window's model: what the
// section shows, the summary chips and one card per main repository with its rows, every text, size
// and bar share worked out. Worked out anew on every snapshot of the model's worktree list, but the
// chips, the cards and each card's rows are item models, so a snapshot touches only the rows whose
// values it changes.
class WorktreeSectionPresenter : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("model/AppModel.h")
    QML_ELEMENT
    Q_PROPERTY(AppModel* model READ model WRITE setModel NOTIFY modelChanged)
    // "checking" (first discovery, no snapshot yet), "none" (nothing discovered yet), "empty" (no
    // worktrees) or "list".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    // The summary row's chips, keyed by colour, with the roles text, colorName, and textLight and
    // textDark (the text colour in each scheme).
    Q_PROPERTY(RowListModel* summary READ summary CONSTANT)
    // One card per main repository, the largest first, keyed by the repository's path, with the roles
    // repoPath, name, shortPath, headerText and rows: the card's worktrees, keyed by path, with the
    // roles path, repoName, branchText, hasBranch, branchToolTip, branchTextLight and branchTextDark (the
    // chip's text colour in each scheme), badges ([{text, color, textLight, textDark, toolTip}]),
    // shortPath, ageText ("" without a modification time), measured, sizeText, fraction, removing,
    // deleteDisabled, deleteTitle, deleteWarning and deleteButtonTitle.
    Q_PROPERTY(RowListModel* groups READ groups CONSTANT)
    // The colour name of the rule's size bars.
    Q_PROPERTY(QString barColor READ barColor CONSTANT)

public:
    explicit WorktreeSectionPresenter(QObject* parent = nullptr);

    AppModel* model() const { return m_model; }
    void setModel(AppModel* model);

    QString state() const { return m_state; }
    RowListModel* summary() const { return m_summary; }
    RowListModel* groups() const { return m_groups; }
    // The rows of the card of `repoPath`, null for a repository without a card.
    RowListModel* rows(const QString& repoPath) const { return m_rows.value(repoPath); }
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
    void setState(const QString& state);

    QPointer<AppModel> m_model;
    std::optional<WorktreeInfo> m_pendingRemoval;
    QString m_state = QStringLiteral("none");
    RowListModel* m_summary;
    RowListModel* m_groups;
    QHash<QString, RowListModel*> m_rows;
};

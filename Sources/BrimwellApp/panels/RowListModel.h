#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <QtQml/qqmlregistration.h>
#include <initializer_list>
#include <utility>

// A list for the QML views whose rows a presenter works out: every row has a key (its identity in
// the list) and one value per role, the roles named when the list is made. `setRows` takes the whole
// new list and announces only how it differs from the list held: rows that went (removed), rows that
// came (inserted), rows that changed place (moved), and for the rows kept `dataChanged` with just
// the roles whose values differ; nothing at all when the lists are equal. A view on it creates,
// moves, updates or drops only the delegates concerned.
//
// Keys are unique in the list: a key that occurs again in the same list is told apart by its
// occurrence count.
//
// `animated` tells whether the last change that inserted, removed or moved rows ran in the window's
// standard spring: the presenter's `animated` at the time of the change, kept until the next change
// that inserts, removes or moves rows. A view lays such a change out after its notifications, so its
// add, remove, move and displaced transitions write `enabled: model.animated` rather than reading
// the presenter's `animated`, which is over by then.
class RowListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool animated READ animated NOTIFY animatedChanged)

public:
    struct Row
    {
        QString key;
        // One value per role, in the order of the roles.
        QVariantList values;

        bool operator==(const Row&) const = default;
    };

    explicit RowListModel(const QStringList& roles, QObject* parent = nullptr);

    // A row built by role name: each value goes to the place of its role in `roles`, the table of
    // the row's kind. A role of the table that is not given, or a name the table does not hold, is
    // reported as a warning (the presenters' tests fail on it) and the place stays empty.
    static Row named(const QStringList& roles, const QString& key,
                     std::initializer_list<std::pair<QStringView, QVariant>> values);

    // Replaces the rows by `rows`, announcing the difference; `animated` marks the change as one that
    // runs in the spring (it is stored only when rows come, go or move).
    void setRows(QList<Row> rows, bool animated = false);

    int count() const { return int(m_rows.size()); }
    bool animated() const { return m_animated; }
    const QList<Row>& rows() const { return m_rows; }
    const QStringList& roles() const { return m_roles; }

    // The value of `role` in the row at `row`; invalid for a row or role that does not exist.
    Q_INVOKABLE QVariant value(int row, const QString& role) const;
    // The row with `key`, -1 when there is none.
    Q_INVOKABLE int indexOf(const QString& key) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();
    void animatedChanged();

private:
    const QStringList m_roles;
    QList<Row> m_rows;
    bool m_animated = false;
};

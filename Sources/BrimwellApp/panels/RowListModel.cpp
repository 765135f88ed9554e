/*
 * Holds keyed rows for QML and turns each new full list into the smallest set of notifications
 * this simple scheme finds. setRows makes the keys unique, removes the rows that went, then walks
 * the new order inserting and moving, and last compares values. That order matters: each step
 * relies on what the one before has established. Role numbers are Qt::UserRole plus the place in
 * the role table, and setRows, data and roleNames have to agree on that.
 */
#include "panels/RowListModel.h"

#include <QSet>

namespace {

// Tells apart keys that occur more than once: the second "a" becomes "a" U+001F "2" (or the next
// count that no other row uses), and so on.
void makeKeysUnique(QList<RowListModel::Row>& rows)
{
    // All original keys are collected before any is rewritten, so a made-up key cannot clash with
    // a row further down. The first of several equal keys stays as it is, which means that among
    // equal keys the identity follows the position.
    QSet<QString> used;
    used.reserve(rows.size());
    bool repeated = false;
    for (const RowListModel::Row& row : std::as_const(rows)) {
        if (used.contains(row.key))
            repeated = true;
        used.insert(row.key);
    }
    if (!repeated)
        return;
    QHash<QString, int> seen;
    for (RowListModel::Row& row : rows) {
        int& count = seen[row.key];
        if (++count == 1)
            continue;
        QString key;
        do
            key = row.key + QChar(0x1F) + QString::number(count++);
        while (used.contains(key));
        used.insert(key);
        row.key = key;
    }
}

} // namespace

RowListModel::Row RowListModel::named(const QStringList& roles, const QString& key,
                                      std::initializer_list<std::pair<QStringView, QVariant>> values)
{
    Row row{key, QVariantList(roles.size())};
    QList<bool> given(roles.size(), false);
    // The place where the next value is expected. With roles a, b, c and values given as c, a, the
    // first is found by search at 2, the hint becomes 3, past the end, and a is searched for too.
    qsizetype next = 0;
    for (const auto& [name, value] : values) {
        // The values are almost always written in the table's order: look there first.
        qsizetype at = next < roles.size() && roles.at(next) == name ? next : roles.indexOf(name);
        if (at < 0) {
            qWarning("RowListModel: row %s has no role named %s", qUtf8Printable(key),
                     qUtf8Printable(name.toString()));
            continue;
        }
        row.values[at] = value;
        given[at] = true;
        next = at + 1;
    }
    // A missing role is just reported; its place keeps an invalid QVariant, so the later values
    // stay under their own roles.
    for (qsizetype at = 0; at < roles.size(); ++at) {
        if (!given.at(at))
            qWarning("RowListModel: row %s lacks the role %s", qUtf8Printable(key),
                     qUtf8Printable(roles.at(at)));
    }
    return row;
}

RowListModel::RowListModel(const QStringList& roles, QObject* parent)
    : QAbstractListModel(parent), m_roles(roles)
{}

void RowListModel::setRows(QList<Row> rows, bool animated)
{
    makeKeysUnique(rows);
    const qsizetype countBefore = m_rows.size();
    bool structural = false;
    // Runs ahead of the first remove, insert or move, so the view knows the new animated state
    // before the rows change. When only values differ it is not called, and animated keeps its old
    // value.
    auto beginStructuralChange = [&] {
        if (structural)
            return;
        structural = true;
        if (m_animated != animated) {
            m_animated = animated;
            emit animatedChanged();
        }
    };

    QSet<QString> wanted;
    wanted.reserve(rows.size());
    for (const Row& row : rows)
        wanted.insert(row.key);

    // The rows that went, in runs, the last run first.
    for (qsizetype last = m_rows.size() - 1; last >= 0;) {
        if (wanted.contains(m_rows.at(last).key)) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > 0 && !wanted.contains(m_rows.at(first - 1).key))
            --first;
        beginStructuralChange();
        beginRemoveRows(QModelIndex(), int(first), int(last));
        m_rows.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }

    // The rows kept stand in their old order; bring each place in turn to the row it should hold,
    // inserting runs of new rows and moving kept rows up.
    QSet<QString> held;
    held.reserve(m_rows.size());
    for (const Row& row : std::as_const(m_rows))
        held.insert(row.key);
    // Before each round the places below `at` already hold their final keys. With a, d held and a,
    // b, c, d wanted, round 1 inserts b and c as rows 1 to 2 and the walk goes on at 3.
    for (qsizetype at = 0; at < rows.size(); ++at) {
        const QString& key = rows.at(at).key;
        if (at < m_rows.size() && m_rows.at(at).key == key)
            continue;
        if (!held.contains(key)) {
            qsizetype end = at + 1;
            while (end < rows.size() && !held.contains(rows.at(end).key))
                ++end;
            beginStructuralChange();
            beginInsertRows(QModelIndex(), int(at), int(end - 1));
            for (qsizetype index = at; index < end; ++index)
                m_rows.insert(index, rows.at(index));
            endInsertRows();
            at = end - 1;
            continue;
        }
        // The key is held, unique and not in a settled place, so it must stand further on and the
        // search needs no bound. A row moves up here and never down, so `at` can serve as Qt's
        // destination row without the extra one a downward move needs.
        qsizetype from = at + 1;
        while (m_rows.at(from).key != key)
            ++from;
        beginStructuralChange();
        beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(at));
        m_rows.move(from, at);
        endMoveRows();
    }

    // The values of the rows kept, role by role.
    for (qsizetype at = 0; at < rows.size(); ++at) {
        QVariantList& values = m_rows[at].values;
        const QVariantList& next = rows.at(at).values;
        if (values == next)
            continue;
        QList<int> changed;
        // Rows may differ in length; a missing value counts as an invalid QVariant.
        for (qsizetype role = 0; role < std::max(values.size(), next.size()); ++role) {
            const QVariant before = role < values.size() ? values.at(role) : QVariant();
            const QVariant after = role < next.size() ? next.at(role) : QVariant();
            if (before != after)
                changed.append(Qt::UserRole + int(role));
        }
        // Stored before the signal, since a view reads the new value back while handling it.
        values = next;
        const QModelIndex place = index(int(at));
        emit dataChanged(place, place, changed);
    }

    // Compares the net count: one row replaced by another sends a removal and an insertion but no
    // countChanged.
    if (m_rows.size() != countBefore)
        emit countChanged();
}

QVariant RowListModel::value(int row, const QString& role) const
{
    const qsizetype column = m_roles.indexOf(role);
    if (row < 0 || row >= m_rows.size() || column < 0)
        return {};
    return m_rows.at(row).values.value(column);
}

int RowListModel::indexOf(const QString& key) const
{
    for (qsizetype at = 0; at < m_rows.size(); ++at) {
        if (m_rows.at(at).key == key)
            return int(at);
    }
    return -1;
}

int RowListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RowListModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Built-in roles such as Qt::DisplayRole lie below Qt::UserRole, give a negative column and so
    // an invalid value.
    const qsizetype column = role - Qt::UserRole;
    if (column < 0 || column >= m_roles.size())
        return {};
    return m_rows.at(index.row()).values.value(column);
}

QHash<int, QByteArray> RowListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (qsizetype at = 0; at < m_roles.size(); ++at)
        names.insert(Qt::UserRole + int(at), m_roles.at(at).toUtf8());
    return names;
}

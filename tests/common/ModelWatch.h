#pragma once

// Watches the item models of a view's presenter while a test drives them through real changes: Qt's
// model tester checks every announcement of every model found, and a log records what each model
// announced, so a test can tell which rows a change touched.

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <utility>

class ModelWatch
{
public:
    // Watches the item models that `owner` holds now (its children, at any depth).
    explicit ModelWatch(QObject* owner) : m_owner(owner) { refresh(); }

    // Watches the models that `owner` made since (a card's own list, for example).
    void refresh()
    {
        if (!m_owner)
            return;
        for (QAbstractItemModel* model : m_owner->findChildren<QAbstractItemModel*>()) {
            if (m_logs.contains(model))
                continue;
            m_logs.insert(model, {});
            // The tester goes with its model.
            new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                         model);
            record(model);
        }
    }

    // What `model` announced since the last call, as "insert F-L", "remove F-L", "move F>T",
    // "change R role,role" and "reset"; empty for a model that is not watched.
    QStringList take(QAbstractItemModel* model) { return std::exchange(m_logs[model], {}); }
    // Forgets everything announced so far.
    void clear()
    {
        for (QStringList& log : m_logs)
            log.clear();
    }

private:
    void record(QAbstractItemModel* model)
    {
        auto log = [this, model](const QString& line) { m_logs[model].append(line); };
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                         [log](const QModelIndex&, int first, int last) {
                             log(QStringLiteral("insert %1-%2").arg(first).arg(last));
                         });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, model,
                         [log](const QModelIndex&, int first, int last) {
                             log(QStringLiteral("remove %1-%2").arg(first).arg(last));
                         });
        QObject::connect(model, &QAbstractItemModel::rowsMoved, model,
                         [log](const QModelIndex&, int first, int, const QModelIndex&, int to) {
                             log(QStringLiteral("move %1>%2").arg(first).arg(to));
                         });
        QObject::connect(model, &QAbstractItemModel::modelReset, model,
                         [log] { log(QStringLiteral("reset")); });
        QObject::connect(
            model, &QAbstractItemModel::dataChanged, model,
            [log, model](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                QStringList names;
                for (int role : roles)
                    names.append(QString::fromUtf8(model->roleNames().value(role)));
                for (int row = from.row(); row <= to.row(); ++row)
                    log(QStringLiteral("change %1 %2").arg(row).arg(names.join(QLatin1Char(','))));
            });
    }

    QPointer<QObject> m_owner;
    QHash<QAbstractItemModel*, QStringList> m_logs;
};

// The list model behind the views' rows: replacing its rows announces exactly the difference (rows
// removed, inserted, moved, values changed role by role), checked by a mirror that follows only the
// announcements, and by Qt's model tester.

#include "panels/RowListModel.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A role's place here is also its offset from Qt::UserRole and its index in Row::values: "text" is
// Qt::UserRole + 2 and values[2]. rowsOf appends its values in this same order, so a change here
// must be made there too.
const QStringList roles{QStringLiteral("key"), QStringLiteral("size"), QStringLiteral("text")};

// "a b c" → rows a, b, c; "b=2" gives row b the size 2 (1 otherwise) and "b=2:x" the text "x".
QList<RowListModel::Row> rowsOf(const QString& spec)
{
    QList<RowListModel::Row> rows;
    for (const QString& item : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // "b=2:x" splits into "b" and "2:x", then into "2" and "x". A bare "b" has no second part,
        // so value(1) gives an empty string, the size falls back to 1 and the text to "t".
        const QStringList parts = item.split(QLatin1Char('='));
        const QStringList value = parts.value(1).split(QLatin1Char(':'));
        const int size = value.value(0).isEmpty() ? 1 : value.value(0).toInt();
        rows.append({parts.at(0), {parts.at(0), size, value.value(1, QStringLiteral("t"))}});
    }
    return rows;
}

// A copy of the model's rows kept up to date from its announcements alone: inserted rows and
// announced roles are read from the model, nothing else is.
class Mirror
{
public:
    // The connections have the model as their context and capture this mirror, so they last as
    // long as the model. The mirror must therefore still exist whenever setRows is called.
    explicit Mirror(RowListModel* model) : m_model(model)
    {
        m_rows = model->rows();
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                         [this](const QModelIndex&, int first, int last) {
                             // Going upwards puts each row at its final index at once. For "insert
                             // 1-2" into a d, b goes to 1 and c to 2, which pushes d to 3.
                             for (int row = first; row <= last; ++row)
                                 m_rows.insert(row, read(row));
                             m_log.append(QStringLiteral("insert %1-%2").arg(first).arg(last));
                         });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, model,
                         [this](const QModelIndex&, int first, int last) {
                             m_rows.remove(first, last - first + 1);
                             m_log.append(QStringLiteral("remove %1-%2").arg(first).arg(last));
                         });
        QObject::connect(model, &QAbstractItemModel::rowsMoved, model,
                         [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                             // A failed QCOMPARE leaves only this lambda, not the test function.
                             // The list then stays unmoved, and the test function has to notice
                             // the failure itself.
                             QCOMPARE(first, last);
                             // Qt gives the destination as the row to insert before, counted while
                             // the moved row is still in place; QList::move wants the final index.
                             // Moving row 0 before row 2 is thus move(0, 1), while an upward move
                             // such as 2>0 needs no correction.
                             m_rows.move(first, to > first ? to - 1 : to);
                             m_log.append(QStringLiteral("move %1>%2").arg(first).arg(to));
                         });
        QObject::connect(
            model, &QAbstractItemModel::dataChanged, model,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& changed) {
                QStringList names;
                for (int role : changed)
                    names.append(QString::fromUtf8(m_model->roleNames().value(role)));
                // Only the announced roles are read again. An empty role list, which in Qt stands
                // for all roles, updates nothing here, so a value that changed under it would show
                // up as a difference between mirror and model.
                for (int row = from.row(); row <= to.row(); ++row) {
                    for (int role : changed)
                        m_rows[row].values[role - Qt::UserRole] = m_model->data(m_model->index(row), role);
                }
                // The log names the first row of the range only, followed by the role names in the
                // order they were announced, as in "change 1 size,text".
                m_log.append(
                    QStringLiteral("change %1 %2").arg(from.row()).arg(names.join(QLatin1Char(','))));
            });
        // A reset is logged without reading the rows again, so it can't quietly bring the mirror
        // back in step with the model.
        QObject::connect(model, &QAbstractItemModel::modelReset, model,
                         [this] { m_log.append(QStringLiteral("reset")); });
    }

    // Takes the value of the first role and not Row::key, because the model may give a repeated
    // key another form while the value stays as it was set.
    QStringList keys() const
    {
        QStringList keys;
        for (const RowListModel::Row& row : m_rows)
            keys.append(row.values.at(0).toString());
        return keys;
    }
    const QList<RowListModel::Row>& rows() const { return m_rows; }
    // Empties the log as it hands it over, so the next call returns only what was announced in
    // between.
    QStringList takeLog() { return std::exchange(m_log, {}); }

private:
    RowListModel::Row read(int row) const
    {
        // The key comes from rows() because no role carries it; the values go through data(), the
        // way a view gets them.
        RowListModel::Row copy{m_model->rows().at(row).key, {}};
        for (int role = 0; role < roles.size(); ++role)
            copy.values.append(m_model->data(m_model->index(row), Qt::UserRole + role));
        return copy;
    }

    RowListModel* m_model;
    QList<RowListModel::Row> m_rows;
    QStringList m_log;
};

} // namespace

class TestRowListModel : public QObject
{
    Q_OBJECT

private slots:
    // A row built by name puts each value at its role's place; a role left out or a name the table
    // does not hold is warned about, so a presenter's row that drifts from its table is caught.
    void namedRowsFollowTheTable_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("warnings");

        // The columns hold the names in the order they are passed, the row's values as strings in
        // table order, and the exact warnings expected.
        QTest::newRow("every role, in order")
            << QStringList{"a", "b", "c"} << QStringList{"a", "b", "c"} << QStringList{};
        QTest::newRow("every role, out of order")
            << QStringList{"c", "a", "b"} << QStringList{"a", "b", "c"} << QStringList{};
        // The missing role keeps its place as an empty value, so c stays at index 2 instead of
        // sliding to 1.
        QTest::newRow("a role left out") << QStringList{"a", "c"} << QStringList{"a", "", "c"}
                                         << QStringList{"RowListModel: row k lacks the role b"};
        // The unknown name adds no value: the row still has three, with c right after b.
        QTest::newRow("a name the table lacks")
            << QStringList{"a", "b", "x", "c"} << QStringList{"a", "b", "c"}
            << QStringList{"RowListModel: row k has no role named x"};
    }

    void namedRowsFollowTheTable()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, warnings);
        // Must come before the call to named. QtTest also fails the test when an ignored message
        // doesn't arrive, so this checks that each warning is really given.
        for (const QString& warning : warnings)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        const QStringList roles{"a", "b", "c"};
        // Each role's value is its own name.
        const auto value = [&](qsizetype at) {
            // The view points into the string held by names, which outlives the calls below.
            return std::pair<QStringView, QVariant>(names.at(at), names.at(at));
        };
        RowListModel::Row row;
        // A braced list has its length fixed in the source, so each number of names needs a call
        // of its own. The default reads four names; a data row with fewer than two or more than
        // four needs another case.
        switch (names.size()) {
        case 2:
            row = RowListModel::named(roles, "k", {value(0), value(1)});
            break;
        case 3:
            row = RowListModel::named(roles, "k", {value(0), value(1), value(2)});
            break;
        default:
            row = RowListModel::named(roles, "k", {value(0), value(1), value(2), value(3)});
            break;
        }
        QCOMPARE(row.key, QStringLiteral("k"));
        QStringList got;
        for (const QVariant& v : row.values)
            got << v.toString();
        QCOMPARE(got, expected);
    }

    // The announced column lists the log lines in the order the model must emit them; each index
    // counts rows as they stand at that moment, after the steps before it.
    void announcesTheDifference_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("announced");

        QTest::newRow("equal lists say nothing") << "a b c"
                                                 << "a b c" << QStringList{};
        QTest::newRow("one value, one role") << "a b c"
                                             << "a b=5 c" << QStringList{"change 1 size"};
        QTest::newRow("two roles of one row") << "a b c"
                                              << "a b=5:x c" << QStringList{"change 1 size,text"};
        QTest::newRow("appended") << "a b"
                                  << "a b c d" << QStringList{"insert 2-3"};
        QTest::newRow("inserted in the middle") << "a d"
                                                << "a b c d" << QStringList{"insert 1-2"};
        // Runs are removed from the end backwards, so taking out row 4 leaves the indexes 1 and 2
        // valid for the next step.
        QTest::newRow("removed runs") << "a b c d e"
                                      << "a d" << QStringList{"remove 4-4", "remove 1-2"};
        QTest::newRow("emptied") << "a b c"
                                 << "" << QStringList{"remove 0-2"};
        QTest::newRow("filled") << ""
                                << "a b" << QStringList{"insert 0-1"};
        // Bringing c to the front takes one move, not one for each row it passes.
        QTest::newRow("one row moves up") << "a b c"
                                          << "c a b" << QStringList{"move 2>0"};
        // The value change comes after the move and names the new place of b, row 0.
        QTest::newRow("moved and changed") << "a b c"
                                           << "b=3 a c" << QStringList{"move 1>0", "change 0 size"};
        // Step by step: a b c d loses c, then a, leaving b d; e goes in front, giving e b d; d
        // moves before b, giving e d b; f is appended; and last the new size of d is told at row
        // 1.
        QTest::newRow("all at once") << "a b c d"
                                     << "e d=2 b f"
                                     << QStringList{"remove 2-2", "remove 0-0", "insert 0-0",
                                                    "move 2>1",   "insert 3-3", "change 1 size"};
        // The second a of the old list is matched with the second a of the new one: b moves up
        // past it, and its new size is told at row 2.
        QTest::newRow("repeated keys stay apart") << "a a b"
                                                  << "a b a=2" << QStringList{"move 2>1", "change 2 size"};
    }

    void announcesTheDifference()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, announced);

        RowListModel model(roles);
        // Attached before the first setRows, so the initial fill is checked as well.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rowsOf(before));
        // The mirror and the spy start after the first fill, so they see only the step from before
        // to after.
        Mirror mirror(&model);
        QSignalSpy count(&model, &RowListModel::countChanged);

        model.setRows(rowsOf(after));
        QCOMPARE(mirror.takeLog(), announced);
        QCOMPARE(mirror.rows(), model.rows());
        QStringList keys;
        for (const RowListModel::Row& row : rowsOf(after))
            keys.append(row.key);
        // Compared with the requested list as well, since a mirror equal to the model would not
        // show that the model itself has the wrong rows.
        QCOMPARE(mirror.keys(), keys);
        // The signal is expected once, and only if the final size differs. In "all at once" the
        // size changes on the way but ends at 4 as it began, so none is expected.
        QCOMPARE(count.count(), rowsOf(before).size() == rowsOf(after).size() ? 0 : 1);
    }

    // Random edits of a list of 40 rows: the mirror, fed only by the announcements, always equals
    // the list; no reset is ever announced.
    void randomEditsKeepTheMirror()
    {
        RowListModel model(roles);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        Mirror mirror(&model);
        // The fixed seed gives the same edits on each run, so a failure can be repeated.
        QRandomGenerator random(15);
        QList<RowListModel::Row> rows;
        for (int round = 0; round < 300; ++round) {
            QList<RowListModel::Row> next;
            for (const RowListModel::Row& row : std::as_const(rows)) {
                // bounded(8) gives 0 to 7, so about one row in eight is dropped.
                if (random.bounded(8) != 0)
                    next.append(row);
            }
            for (int added = random.bounded(6); added > 0; --added) {
                // Only 60 different keys exist, so repeats turn up among the new rows and the kept
                // ones. The bound of size + 1 below allows appending, and an empty list yields
                // index 0.
                const QString key = QStringLiteral("k%1").arg(random.bounded(60));
                next.insert(random.bounded(int(next.size()) + 1), {key, {key, 1, QStringLiteral("t")}});
            }
            // The size check keeps the swap off an empty list, where no index is valid.
            for (int swaps = random.bounded(4); swaps > 0 && next.size() > 1; --swaps)
                next.swapItemsAt(random.bounded(int(next.size())), random.bounded(int(next.size())));
            for (RowListModel::Row& row : next) {
                // The new size is 0, 1 or 2 and may equal the old one, so some rows are rewritten
                // without any change to announce.
                if (random.bounded(5) == 0)
                    row.values[1] = random.bounded(3);
            }
            model.setRows(next);
            QCOMPARE(mirror.rows(), model.rows());
            QVERIFY(!mirror.takeLog().contains(QStringLiteral("reset")));
            // Catches a failure inside the mirror's lambdas or from the model tester, neither of
            // which returns from this function.
            if (QTest::currentTestFailed())
                return;
            // Goes on from the model's own rows, so keys it has told apart are fed back in the
            // next round.
            rows = model.rows();
        }
    }

    // The spring mark follows the last change that inserted, removed or moved rows; changes of
    // values alone leave it as it is.
    void animatedMarksStructuralChanges()
    {
        RowListModel model(roles);
        QSignalSpy marked(&model, &RowListModel::animatedChanged);
        // The mark starts out false. This insertion sets it, the size change keeps it, the swap of
        // a and b clears it, and setting equal rows leaves it cleared despite the true passed in:
        // two changes in all, as the spy counts.
        model.setRows(rowsOf("a b"), true);
        QVERIFY(model.animated());
        model.setRows(rowsOf("a=2 b"), false);
        QVERIFY(model.animated());
        model.setRows(rowsOf("b a=2"), false);
        QVERIFY(!model.animated());
        model.setRows(rowsOf("b a=2"), true);
        QVERIFY(!model.animated());
        QCOMPARE(marked.count(), 2);
    }

    // A key repeated in a list whose rows already carry a told-apart key gets one of its own.
    void repeatedKeysNeverCollide()
    {
        RowListModel model(roles);
        // The second row already holds a key of the form a, separator, 2. The later repeat of a
        // must get a different one, and the row that came with this key must keep it at index 1.
        const QString apart = QStringLiteral("a") + QChar(0x1F) + QStringLiteral("2");
        model.setRows(
            {{QStringLiteral("a"), {1, 1, 1}}, {apart, {2, 2, 2}}, {QStringLiteral("a"), {3, 3, 3}}});
        QSet<QString> keys;
        for (const RowListModel::Row& row : model.rows())
            keys.insert(row.key);
        QCOMPARE(keys.size(), 3);
        QCOMPARE(model.indexOf(apart), 1);
    }

    void valuesByName()
    {
        RowListModel model(roles);
        model.setRows(rowsOf("a b=7:x"));
        QCOMPARE(model.value(1, QStringLiteral("size")).toInt(), 7);
        QCOMPARE(model.value(1, QStringLiteral("text")).toString(), QStringLiteral("x"));
        // The list has rows 0 and 1 only. A row past the end and an unknown role name both give an
        // invalid QVariant.
        QVERIFY(!model.value(2, QStringLiteral("size")).isValid());
        QVERIFY(!model.value(0, QStringLiteral("none")).isValid());
        QCOMPARE(model.indexOf(QStringLiteral("b")), 1);
        QCOMPARE(model.indexOf(QStringLiteral("z")), -1);
        QCOMPARE(model.roleNames().value(Qt::UserRole + 2), QByteArray("text"));
    }
};

QTEST_MAIN(TestRowListModel)
#include "tst_rowlistmodel.moc"

#pragma once

#include <QRegularExpression>
#include <QtTest>

// Every row a presenter builds must give exactly the roles of its kind's table: a missing or
// unknown role is warned about by RowListModel::named, and a test that calls this in init() fails on
// that warning.
inline void failOnRowTableMismatch()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^RowListModel: ")));
}

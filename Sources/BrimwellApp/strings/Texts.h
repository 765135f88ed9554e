#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Text lookups and formatting for QML (`Texts` singleton). Every call looks up again in the
// effective language, so a view built anew after a change of language shows the new texts.
class Texts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // An application text (Chinese key), optionally filled with `arguments` in order.
    Q_INVOKABLE QString app(const QString& key) const;
    Q_INVOKABLE QString appFilled(const QString& key, const QStringList& arguments) const;
    // A cleaning-core text.
    Q_INVOKABLE QString core(const QString& key) const;
    // A byte count as the window shows it ("Zero KB", "1.5 MB").
    Q_INVOKABLE QString bytes(double count) const;
    // The display name of a safety level given by its text value ("safe", "caution", "report-only").
    Q_INVOKABLE QString safetyName(const QString& raw) const;
};

#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// `Finder.reveal(path)` in QML: shows the file or folder selected in the file manager (see
// revealInFinder). Used by every row of the rule page that offers "在 Finder 中显示".
class Finder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE void reveal(const QString& path) const;
};

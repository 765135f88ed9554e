#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The standard spring for QML animations:
//   NumberAnimation { easing: Spring.standard; duration: Spring.duration }
class Spring : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QEasingCurve standard READ standard CONSTANT)
    Q_PROPERTY(int duration READ duration CONSTANT)

public:
    using QObject::QObject;

    QEasingCurve standard() const;
    int duration() const;
};

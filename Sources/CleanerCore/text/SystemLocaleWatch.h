#pragma once

#include <QObject>

// An event filter that tells the core's localisation about every `QEvent::LocaleChange` of the
// object it watches (the application), so the system's preferred languages are read again.
class SystemLocaleWatch : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override;
};

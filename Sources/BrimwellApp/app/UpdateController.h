#pragma once

#include <QObject>

// What the application asks of a software-update component: whether a user-initiated check may
// start now, the automatic-check setting, a quiet background check and a user-initiated check
// that shows its own progress and result.
class UpdateController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)

public:
    using QObject::QObject;

    virtual bool canCheckForUpdates() const = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    // Tells the user only when a newer version exists.
    virtual void checkForUpdatesInBackground() = 0;
    // Shows its progress and its result, whatever it is.
    Q_INVOKABLE virtual void checkForUpdates() = 0;

signals:
    void canCheckForUpdatesChanged(bool canCheck);
};

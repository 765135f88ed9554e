#pragma once

#include "app/UpdateController.h"

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

// The process's one update wrapper (`Updater` in QML): mirrors the controller's can-check flag,
// starts one background check at creation when automatic checks are on, and starts the
// user-initiated check of the options menu.
class Updater : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(UpdateController* controller READ controller CONSTANT)
    // The window that shows the update dialogs: the focused window when the result arrived.
    Q_PROPERTY(QWindow* dialogWindow READ dialogWindow NOTIFY dialogWindowChanged)

public:
    // Wraps `controller` (taking it over): subscribes to its can-check flag, then asks for one
    // background check when its automatic-check setting is on.
    explicit Updater(std::unique_ptr<UpdateController> controller, QObject* parent = nullptr);
    ~Updater() override;

    // Created on first use with the application's own controller; lives as long as the process.
    static Updater* shared();
    static Updater* create(QQmlEngine*, QJSEngine*);

    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    UpdateController* controller() const { return m_controller.get(); }
    QWindow* dialogWindow() const { return m_dialogWindow; }

    // The user-initiated check.
    Q_INVOKABLE void checkForUpdates();

signals:
    void canCheckForUpdatesChanged();
    void dialogWindowChanged();

private slots:
    void chooseDialogWindow();

private:
    void setCanCheck(bool canCheck);

    std::unique_ptr<UpdateController> m_controller;
    QPointer<QWindow> m_dialogWindow;
    bool m_canCheckForUpdates = false;
};

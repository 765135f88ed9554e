/*
 * Wraps one update controller for the whole process, copying its can-check flag and picking the
 * window for its dialogs. Construction subscribes first and may then start the background check.
 * Later checks come through `checkForUpdates`, and controller signals drive the flag and the
 * window choice.
 */
#include "app/Updater.h"

#include "app/AppcastUpdateController.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlEngine>

Updater::Updater(std::unique_ptr<UpdateController> controller, QObject* parent)
    : QObject(parent), m_controller(std::move(controller))
{
    // Connected before the flag is read and before the background check starts, so a change made
    // during either still arrives.
    connect(m_controller.get(), &UpdateController::canCheckForUpdatesChanged, this, &Updater::setCanCheck);
    setCanCheck(m_controller->canCheckForUpdates());
    // `UpdateController` declares no `statusChanged`, so the signal is looked up by name at run
    // time and controllers without it are left unconnected.
    if (const QMetaObject* meta = m_controller->metaObject(); meta->indexOfSignal("statusChanged()") >= 0)
        connect(m_controller.get(), SIGNAL(statusChanged()), this, SLOT(chooseDialogWindow()));
    if (m_controller->automaticallyChecksForUpdates())
        m_controller->checkForUpdatesInBackground();
}

Updater::~Updater() = default;

Updater* Updater::shared()
{
    static Updater* const instance = [] {
        auto* updater = new Updater(std::make_unique<AppcastUpdateController>());
        // Kept for the process's lifetime; QML must not take it over.
        QQmlEngine::setObjectOwnership(updater, QQmlEngine::CppOwnership);
        if (QCoreApplication::instance())
            updater->moveToThread(QCoreApplication::instance()->thread());
        return updater;
    }();
    return instance;
}

Updater* Updater::create(QQmlEngine*, QJSEngine*)
{
    return shared();
}

void Updater::checkForUpdates()
{
    chooseDialogWindow();
    m_controller->checkForUpdates();
}

void Updater::setCanCheck(bool canCheck)
{
    if (canCheck == m_canCheckForUpdates)
        return;
    m_canCheckForUpdates = canCheck;
    emit canCheckForUpdatesChanged();
}

void Updater::chooseDialogWindow()
{
    // Without a focused window the first visible top-level one serves; if there is none, the
    // previous choice stays.
    QWindow* window = QGuiApplication::focusWindow();
    if (!window) {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (QWindow* candidate : windows) {
            if (candidate->isVisible()) {
                window = candidate;
                break;
            }
        }
    }
    if (!window || window == m_dialogWindow)
        return;
    m_dialogWindow = window;
    emit dialogWindowChanged();
}

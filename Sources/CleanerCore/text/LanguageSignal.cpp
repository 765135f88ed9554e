/*
 * Creates the shared notifier on first use and emits its signal on the thread it lives on,
 * directly or through that thread's event loop.
 */
#include "text/LanguageSignal.h"

#include <QCoreApplication>
#include <QThread>

LanguageSignal* LanguageSignal::instance()
{
    // Never deleted: listeners may still disconnect from it while the process ends.
    static LanguageSignal* const signal = [] {
        auto* made = new LanguageSignal;
        // Without an application object, the instance stays on the thread that first asked for it.
        if (const QCoreApplication* application = QCoreApplication::instance())
            made->moveToThread(application->thread());
        return made;
    }();
    return signal;
}

void LanguageSignal::notify()
{
    LanguageSignal* signal = instance();
    if (signal->thread() == QThread::currentThread())
        emit signal->changed();
    else
        QMetaObject::invokeMethod(
            signal, [signal] { emit signal->changed(); }, Qt::QueuedConnection);
}

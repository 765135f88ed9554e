/*
 * Has the languages read again on a locale change, then lets the event through to its receiver.
 */
#include "text/SystemLocaleWatch.h"

#include "text/Localization.h"

#include <QEvent>

bool SystemLocaleWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        Localization::systemLocaleChanged();
    return QObject::eventFilter(watched, event);
}

#pragma once

#include <QObject>

// The process-wide notice that the effective language may have changed: `changed` follows every
// store of the language choice (`Localization::setLanguage`) and every new reading of the system's
// preferred languages (`Localization::systemLocaleChanged`). It lives on the application's thread
// and is emitted there (queued when the change is made on another thread), so what derives texts
// for display outside a view built anew can look them up again.
class LanguageSignal : public QObject
{
    Q_OBJECT

public:
    // The one instance; made on first use and kept for the process.
    static LanguageSignal* instance();
    // Emits `changed` on the instance's thread.
    static void notify();

signals:
    void changed();

private:
    LanguageSignal() = default;
};

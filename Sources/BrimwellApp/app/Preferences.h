#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The user's language and appearance choices as QML sees them (`Preferences` singleton), with the
// system's light/dark appearance that `system` follows.
class Preferences : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The stored appearance's text value; writing stores it at once.
    Q_PROPERTY(
        QString appearanceMode READ appearanceMode WRITE setAppearanceMode NOTIFY appearanceModeChanged)
    Q_PROPERTY(bool systemDark READ systemDark NOTIFY systemDarkChanged)

public:
    explicit Preferences(QObject* parent = nullptr);

    // The chosen language's text value ("system", "zh-Hans", "en"), read once by each window.
    Q_INVOKABLE QString currentLanguage() const;
    // Stores the language choice (removing it for "system"); unknown values are ignored.
    Q_INVOKABLE void setLanguage(const QString& raw);
    // The effective language's text value, "zh-Hans" or "en" (never "system").
    Q_INVOKABLE QString effectiveLanguage() const;
    // The Qt locale name of the effective language ("zh_CN" or "en_US").
    Q_INVOKABLE QString effectiveLocaleName() const;
    // [{value, name}] for every language in menu order.
    Q_INVOKABLE QVariantList languageOptions() const;

    QString appearanceMode() const;
    void setAppearanceMode(const QString& raw);
    // [{value, name}] for every appearance in menu order.
    Q_INVOKABLE QVariantList appearanceOptions() const;
    // Whether an appearance mode (text value; unknown is `dark`) shows the dark appearance now.
    Q_INVOKABLE bool isDark(const QString& modeRaw) const;

    bool systemDark() const { return m_systemDark; }
    // The system's appearance as the application palette tells it (a dark window colour).
    static bool paletteIsDark();

signals:
    void appearanceModeChanged();
    void systemDarkChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_systemDark = false;
};

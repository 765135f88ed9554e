#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QWindow>

class QQuickItem;

// `Theme.x` in QML: the theme's colours resolved for the window the attachee is shown in. A window
// tells its appearance with a boolean property "darkAppearance"; a window without it, or an object
// in no window yet, is light. Follows the attachee from window to window and the window's changes.
class ThemeAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor bgTop READ bgTop NOTIFY changed)
    Q_PROPERTY(QColor bgBottom READ bgBottom NOTIFY changed)
    Q_PROPERTY(QColor card READ card NOTIFY changed)
    Q_PROPERTY(QColor cardStroke READ cardStroke NOTIFY changed)
    Q_PROPERTY(QColor disabledPill READ disabledPill NOTIFY changed)
    Q_PROPERTY(QColor badgeFill READ badgeFill NOTIFY changed)
    Q_PROPERTY(QColor rowHover READ rowHover NOTIFY changed)
    Q_PROPERTY(QColor barUsed READ barUsed NOTIFY changed)
    Q_PROPERTY(QColor barFree READ barFree NOTIFY changed)
    Q_PROPERTY(QColor accentA READ accentA NOTIFY changed)
    Q_PROPERTY(QColor accentB READ accentB NOTIFY changed)
    Q_PROPERTY(QColor onAccent READ onAccent NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)

public:
    explicit ThemeAttached(QObject* attachee);

    bool dark() const { return m_dark; }
    QColor bgTop() const;
    QColor bgBottom() const;
    QColor card() const;
    QColor cardStroke() const;
    QColor disabledPill() const;
    QColor badgeFill() const;
    QColor rowHover() const;
    QColor barUsed() const;
    QColor barFree() const;
    QColor accentA() const;
    QColor accentB() const;
    QColor onAccent() const;
    QColor primary() const;
    QColor secondary() const;

    // A named system colour ("blue", "orange", …) for this appearance.
    Q_INVOKABLE QColor system(const QString& name) const;
    // The colour of the accent gradient at `fraction` (0 leading edge, 1 trailing edge).
    Q_INVOKABLE QColor accentAt(double fraction) const;

    // Whether `window` shows the dark appearance.
    static bool isDark(const QWindow* window);

signals:
    void changed();

private slots:
    void refresh();
    void followWindow();

private:
    QWindow* findWindow() const;

    QPointer<QQuickItem> m_item;
    QPointer<QWindow> m_window;
    QMetaObject::Connection m_windowConnection;
    bool m_dark = false;
};

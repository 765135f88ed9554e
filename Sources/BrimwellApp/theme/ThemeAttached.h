#pragma once

#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QWindow>

class QQuickItem;

// `Theme.x` in QML: the theme's colours resolved for the window the attachee is shown in. A window
// tells its appearance with a boolean property "darkAppearance"; a window without it, or an object
// in no window yet, is light. Follows the attachee from window to window and the window's changes.
// The colours that take an argument are properties holding a function (`Theme.system("green")`), so
// that a binding calling one is evaluated again when the appearance changes, like one reading a
// colour property.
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
    Q_PROPERTY(QColor popover READ popover NOTIFY changed)
    Q_PROPERTY(QColor controlText READ controlText NOTIFY changed)
    Q_PROPERTY(QColor controlBase READ controlBase NOTIFY changed)
    Q_PROPERTY(QColor controlButton READ controlButton NOTIFY changed)
    Q_PROPERTY(QColor controlMid READ controlMid NOTIFY changed)
    Q_PROPERTY(QColor controlDark READ controlDark NOTIFY changed)
    Q_PROPERTY(QColor controlLight READ controlLight NOTIFY changed)
    Q_PROPERTY(QColor accentFillA READ accentFillA NOTIFY changed)
    Q_PROPERTY(QColor accentFillB READ accentFillB NOTIFY changed)
    Q_PROPERTY(QColor focusRing READ focusRing NOTIFY changed)
    Q_PROPERTY(QColor barFill READ barFill NOTIFY changed)
    // system(name): a named system colour ("blue", "orange", …); the primary colour for an unknown
    // name.
    Q_PROPERTY(QJSValue system READ systemFunction NOTIFY changed)
    // accentAt(fraction): the colour of the accent gradient at `fraction` (0 leading edge, 1
    // trailing edge).
    Q_PROPERTY(QJSValue accentAt READ accentAtFunction NOTIFY changed)
    // readable(color, background): `color` as drawn over the opaque `background` (an opaque colour),
    // darkened or lightened just enough for text in it to keep a contrast of 4.5:1 there, and on the
    // chip, button and hover fills laid over it (`Theme::readable`).
    Q_PROPERTY(QJSValue readable READ readableFunction NOTIFY changed)
    // onBar(color): `color` kept at 4.5:1 on the bottom bar's capsule wherever the bar lies over the
    // window (`Theme::onBar`).
    Q_PROPERTY(QJSValue onBar READ onBarFunction NOTIFY changed)
    // safetyFill(level), safetyText(level): the capsule and the text of the badge of a safety level
    // given by its text value ("safe", "caution", "report-only"; anything else reads as
    // report-only).
    Q_PROPERTY(QJSValue safetyFill READ safetyFillFunction NOTIFY changed)
    Q_PROPERTY(QJSValue safetyText READ safetyTextFunction NOTIFY changed)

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
    QColor popover() const;
    QColor controlText() const;
    QColor controlBase() const;
    QColor controlButton() const;
    QColor controlMid() const;
    QColor controlDark() const;
    QColor controlLight() const;
    QColor accentFillA() const;
    QColor accentFillB() const;
    QColor focusRing() const;
    QColor barFill() const;

    QColor system(const QString& name) const;
    QColor accentAt(double fraction) const;

    // The functions behind `system`, `accentAt`, `readable`, `onBar` and the safety colours; called
    // through those properties.
    Q_INVOKABLE QColor systemColorNamed(const QString& name) const { return system(name); }
    Q_INVOKABLE QColor accentColorAt(double fraction) const { return accentAt(fraction); }
    Q_INVOKABLE QColor readableColor(const QColor& color, const QColor& background) const;
    Q_INVOKABLE QColor onBarColor(const QColor& color) const;
    Q_INVOKABLE QColor safetyFillColor(const QString& level) const;
    Q_INVOKABLE QColor safetyTextColor(const QString& level) const;

    // Whether `window` shows the dark appearance.
    static bool isDark(const QWindow* window);

signals:
    void changed();

private slots:
    void refresh();
    void followWindow();

private:
    QWindow* findWindow() const;
    QJSValue method(const char* name) const;
    QJSValue systemFunction() const { return method("systemColorNamed"); }
    QJSValue accentAtFunction() const { return method("accentColorAt"); }
    QJSValue readableFunction() const { return method("readableColor"); }
    QJSValue onBarFunction() const { return method("onBarColor"); }
    QJSValue safetyFillFunction() const { return method("safetyFillColor"); }
    QJSValue safetyTextFunction() const { return method("safetyTextColor"); }

    QPointer<QQuickItem> m_item;
    QPointer<QWindow> m_window;
    QMetaObject::Connection m_windowConnection;
    bool m_dark = false;
};

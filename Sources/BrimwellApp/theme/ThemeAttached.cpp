/*
 * Resolves the theme's colours for one attachee by the appearance of the window it is shown in.
 * The constructor finds the nearest item and follows its window; followWindow hooks that window's
 * appearance notifications to refresh, which updates m_dark and emits changed. The getters hold no
 * colours of their own: they resolve a shared pair against m_dark on each read, so that one flag
 * and that one signal carry a change of appearance to the bindings. Colours that take an argument
 * reach QML as function values made by method.
 */
#include "theme/ThemeAttached.h"

#include "theme/SystemColor.h"
#include "theme/Theme.h"

#include <QJSEngine>
#include <QMetaProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

constexpr const char* darkProperty = "darkAppearance";

} // namespace

ThemeAttached::ThemeAttached(QObject* attachee) : QObject(attachee)
{
    // Starts at the attachee itself and climbs the parents, so a non-visual object inside an item
    // takes part through the nearest item above it.
    for (QObject* object = attachee; object && !m_item; object = object->parent())
        m_item = qobject_cast<QQuickItem*>(object);
    if (m_item)
        connect(m_item, &QQuickItem::windowChanged, this, &ThemeAttached::followWindow);
    // windowChanged reports later moves, so a window already present has to be picked up here.
    followWindow();
}

QWindow* ThemeAttached::findWindow() const
{
    // An item in no window gives null here, without trying the parents; windowChanged brings the
    // window later.
    if (m_item)
        return m_item->window();
    // The parent is the attachee, so a window used as attachee finds itself.
    for (QObject* object = parent(); object; object = object->parent()) {
        if (auto* window = qobject_cast<QWindow*>(object))
            return window;
    }
    return nullptr;
}

void ThemeAttached::followWindow()
{
    QWindow* window = findWindow();
    if (window != m_window) {
        // Must come before m_windowConnection is overwritten, or the window left behind would go
        // on triggering refresh.
        disconnect(m_windowConnection);
        m_window = window;
        if (window) {
            const QMetaObject* meta = window->metaObject();
            const int index = meta->indexOfProperty(darkProperty);
            // Without a notify signal there is nothing to connect to, and the appearance is read
            // just when the window is followed.
            if (index >= 0 && meta->property(index).hasNotifySignal()) {
                // The signal is known only at run time, so both ends are connected by index. The
                // text must match the slot's signature: after a rename the lookup gives -1 and
                // still compiles.
                const int slot = metaObject()->indexOfSlot("refresh()");
                m_windowConnection =
                    QMetaObject::connect(window, meta->property(index).notifySignalIndex(), this, slot);
            }
        }
    }
    refresh();
}

void ThemeAttached::refresh()
{
    const bool dark = isDark(m_window);
    if (dark == m_dark)
        return;
    // Stored before the signal, because bindings read the getters again while it is being emitted.
    m_dark = dark;
    emit changed();
}

bool ThemeAttached::isDark(const QWindow* window)
{
    // A window lacking the property yields an invalid variant, which converts to false, hence
    // light.
    return window && window->property(darkProperty).toBool();
}

QColor ThemeAttached::bgTop() const
{
    return Theme::bgTop().resolved(m_dark);
}
QColor ThemeAttached::bgBottom() const
{
    return Theme::bgBottom().resolved(m_dark);
}
QColor ThemeAttached::card() const
{
    return Theme::card().resolved(m_dark);
}
QColor ThemeAttached::cardStroke() const
{
    return Theme::cardStroke().resolved(m_dark);
}
QColor ThemeAttached::disabledPill() const
{
    return Theme::disabledPill().resolved(m_dark);
}
QColor ThemeAttached::badgeFill() const
{
    return Theme::badgeFill().resolved(m_dark);
}
QColor ThemeAttached::rowHover() const
{
    return Theme::rowHover().resolved(m_dark);
}
QColor ThemeAttached::barUsed() const
{
    return Theme::barUsed().resolved(m_dark);
}
QColor ThemeAttached::barFree() const
{
    return Theme::barFree().resolved(m_dark);
}
QColor ThemeAttached::accentA() const
{
    return Theme::accentA().resolved(m_dark);
}
QColor ThemeAttached::accentB() const
{
    return Theme::accentB().resolved(m_dark);
}
QColor ThemeAttached::onAccent() const
{
    return Theme::onAccent().resolved(m_dark);
}
QColor ThemeAttached::primary() const
{
    return Theme::primary().resolved(m_dark);
}
QColor ThemeAttached::secondary() const
{
    return Theme::secondary().resolved(m_dark);
}

QColor ThemeAttached::popover() const
{
    return Theme::popover().resolved(m_dark);
}
QColor ThemeAttached::controlText() const
{
    return Theme::controlText().resolved(m_dark);
}
QColor ThemeAttached::controlBase() const
{
    return Theme::controlBase().resolved(m_dark);
}
QColor ThemeAttached::controlButton() const
{
    return Theme::controlButton().resolved(m_dark);
}
QColor ThemeAttached::controlMid() const
{
    return Theme::controlMid().resolved(m_dark);
}
QColor ThemeAttached::controlDark() const
{
    return Theme::controlDark().resolved(m_dark);
}
QColor ThemeAttached::controlLight() const
{
    return Theme::controlLight().resolved(m_dark);
}
QColor ThemeAttached::accentFillA() const
{
    return Theme::accentFillA().resolved(m_dark);
}
QColor ThemeAttached::accentFillB() const
{
    return Theme::accentFillB().resolved(m_dark);
}

QColor ThemeAttached::focusRing() const
{
    return Theme::focusRing().resolved(m_dark);
}
QColor ThemeAttached::barFill() const
{
    return Theme::barFill().resolved(m_dark);
}

QJSValue ThemeAttached::method(const char* name) const
{
    // The engine is found through the attachee; an attachee without one gets an undefined value
    // instead of a function.
    QJSEngine* engine = qjsEngine(parent());
    if (!engine)
        return QJSValue();
    auto* self = const_cast<ThemeAttached*>(this);
    // Keeps the JavaScript garbage collector from deleting this object, which belongs to its
    // attachee.
    QJSEngine::setObjectOwnership(self, QJSEngine::CppOwnership);
    // The name is looked up at run time, so it must be that of an invokable method; a misspelt one
    // gives undefined.
    return engine->newQObject(self).property(QLatin1String(name));
}

QColor ThemeAttached::readableColor(const QColor& color, const QColor& background) const
{
    return Theme::readable(color, background, m_dark);
}

QColor ThemeAttached::onBarColor(const QColor& color) const
{
    return Theme::onBar(color, m_dark);
}

namespace {

SafetyLevel safetyLevelNamed(const QString& level)
{
    return safetyLevelFromRawValue(level).value_or(SafetyLevel::reportOnly);
}

} // namespace

QColor ThemeAttached::safetyFillColor(const QString& level) const
{
    return Theme::safetyBadgeFill(safetyLevelNamed(level)).resolved(m_dark);
}

QColor ThemeAttached::safetyTextColor(const QString& level) const
{
    return Theme::safetyBadgeText(safetyLevelNamed(level)).resolved(m_dark);
}

QColor ThemeAttached::system(const QString& name) const
{
    const std::optional<SystemColor> color = systemColorFromRawValue(name);
    return color ? systemColor(*color).resolved(m_dark) : primary();
}

QColor ThemeAttached::accentAt(double fraction) const
{
    // Fractions outside the gradient take the nearer end: 1.5 becomes 1 and gives accentB.
    const double t = std::clamp(fraction, 0.0, 1.0);
    const QColor a = accentA();
    const QColor b = accentB();
    // Each channel, alpha included, is blended on its own: red 0.2 to 0.6 at t = 0.25 gives 0.2 +
    // 0.4 * 0.25 = 0.3.
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

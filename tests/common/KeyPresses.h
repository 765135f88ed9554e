#pragma once

// Typing on a view from a test, and where the keyboard focus stands.

#include <QKeySequence>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QtTest>

namespace KeyPresses {

// Presses the keys named in `keys`, separated by blanks, as a keyboard sends them: "Tab",
// "Shift+Tab" (the back tab), "Space", "Return", "Enter" (on the keypad), "Escape", "Ctrl+R".
inline void press(QWindow* window, const QString& keys)
{
    const QStringList names = keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        if (name == QLatin1String("Shift+Tab")) {
            QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (name == QLatin1String("Enter")) {
            QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
        } else {
            const QKeyCombination key = QKeySequence(name)[0];
            QTest::keyClick(window, key.key(), key.keyboardModifiers());
        }
    }
}

// True when the window's keyboard focus lies in `item` or below it.
inline bool holdsFocus(QQuickItem* item)
{
    QQuickItem* focus = item && item->window() ? item->window()->activeFocusItem() : nullptr;
    return focus && (focus == item || item->isAncestorOf(focus));
}

} // namespace KeyPresses

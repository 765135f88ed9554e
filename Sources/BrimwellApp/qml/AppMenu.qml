import QtQuick
import QtQuick.Controls.Basic
import Brimwell

// A menu drawn like the platform's: compact rows on a rounded, outlined panel.
Menu {
    id: menu
    padding: 5
    delegate: AppMenuItem {}

    background: Rectangle {
        implicitWidth: 200
        radius: 8
        color: Theme.dark ? Qt.rgba(0.17, 0.17, 0.19, 0.98) : Qt.rgba(0.97, 0.97, 0.98, 0.98)
        border.width: 1
        border.color: Theme.cardStroke
    }
}

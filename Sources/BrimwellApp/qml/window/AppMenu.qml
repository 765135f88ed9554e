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
        color: Theme.popover
        border.width: 1
        border.color: Theme.cardStroke
    }
}

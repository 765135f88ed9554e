import QtQuick
import QtQuick.Controls.Basic
import Brimwell

// One row of an AppMenu: a check mark column, the text, and an arrow for a submenu.
MenuItem {
    id: item
    implicitHeight: 24
    leftPadding: 24
    rightPadding: 22
    font.pixelSize: 13

    readonly property color textColor: item.highlighted && item.enabled ? Theme.onAccent : Theme.primary

    contentItem: Text {
        objectName: "menuItemText"
        text: item.text
        font: item.font
        color: item.textColor
        opacity: item.enabled ? 1 : 0.4
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    indicator: Text {
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: item.checked
        text: "✓"
        font.pixelSize: 12
        font.bold: true
        color: item.textColor
    }

    arrow: SymbolImage {
        x: item.width - width - 8
        anchors.verticalCenter: parent.verticalCenter
        visible: item.subMenu !== null
        name: "chevron.right"
        pointSize: 10
        color: item.textColor
    }

    background: Rectangle {
        radius: 4
        objectName: "menuItemFill"
        color: item.highlighted && item.enabled ? Theme.accentFillA : "transparent"
    }
}

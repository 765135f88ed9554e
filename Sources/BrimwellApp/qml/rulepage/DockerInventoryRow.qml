import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brimwell

// One image, container or volume: its name and detail line, its size and a delete button. A delegate
// of its section's item list: its values are the roles of the item's row.
Column {
    id: root

    required property string itemID
    required property string kind
    required property string name
    required property string detail
    required property string sizeText
    required property string deleteToolTip
    required property bool last
    property bool deleteEnabled: true

    signal deleteRequested()

    readonly property color tertiary: Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b,
                                              Theme.secondary.a * 0.52)

    objectName: "inventoryRow." + itemID

    RowLayout {
        width: parent.width
        spacing: 12

        Column {
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            spacing: 1
            Text {
                objectName: "itemName"
                width: parent.width
                elide: Text.ElideRight
                maximumLineCount: 1
                text: root.name
                font.pixelSize: 13
                color: Theme.primary
            }
            Text {
                width: parent.width
                elide: Text.ElideRight
                maximumLineCount: 1
                text: root.detail
                font.pixelSize: 10
                color: root.tertiary
            }
        }
        Text {
            objectName: "itemSize"
            text: root.sizeText
            font.pixelSize: 13
            color: Theme.secondary
        }
        AbstractButton {
            id: deleteButton
            objectName: "itemDeleteButton"
            enabled: root.deleteEnabled
            focusPolicy: Qt.NoFocus
            hoverEnabled: true
            implicitWidth: 18
            implicitHeight: 18
            opacity: enabled ? 1 : 0.4
            onClicked: root.deleteRequested()
            background: null
            contentItem: Item {
                SymbolImage {
                    anchors.centerIn: parent
                    name: "trash"
                    pointSize: 13
                    color: Theme.secondary
                }
            }
            ToolTip.visible: hovered
            ToolTip.text: root.deleteToolTip
            ToolTip.delay: 600
        }
    }
    Rectangle {
        width: parent.width
        height: 1
        visible: !root.last
        color: Theme.cardStroke
    }
}

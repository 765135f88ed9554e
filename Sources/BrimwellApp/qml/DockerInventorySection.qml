import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brimwell

// One collapsible card of the Docker inventory (images, containers or volumes): a header with the
// count and total that opens and closes it in the spring, and one row per item.
Rectangle {
    id: card

    // {key, title, headerText, count, items: [{id, kind, name, detail, sizeText, deleteToolTip, last}]}
    required property var info
    property bool expanded: false
    property bool deleteEnabled: true

    // True from a press of the header until its opening or closing has run in the spring.
    property bool springing: false

    signal toggleRequested()
    signal deleteRequested(string itemId)

    objectName: "inventorySection." + (info.key || "")
    radius: 12
    color: Theme.card
    border.width: 1
    border.color: Theme.cardStroke
    clip: true
    implicitHeight: column.implicitHeight + 20
    height: implicitHeight

    Column {
        id: column
        x: 14
        y: 10
        width: parent.width - 28

        AbstractButton {
            id: header
            objectName: "sectionHeader"
            width: parent.width
            implicitHeight: headerRow.implicitHeight
            focusPolicy: Qt.NoFocus
            background: Item {}
            onClicked: {
                card.springing = true
                card.toggleRequested()
            }

            contentItem: RowLayout {
                id: headerRow
                spacing: 8
                SymbolImage {
                    objectName: "chevron"
                    name: "chevron.right"
                    pointSize: 10
                    weight: Font.DemiBold
                    color: Theme.secondary
                    rotation: card.expanded ? 90 : 0
                    Behavior on rotation {
                        NumberAnimation { duration: Spring.duration; easing: Spring.standard }
                    }
                }
                Text {
                    text: card.info.title || ""
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: Theme.primary
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "sectionHeaderText"
                    text: card.info.headerText || ""
                    font.pixelSize: 11
                    color: Theme.secondary
                }
            }
        }

        Item {
            id: rowsArea
            objectName: "sectionRows"
            width: parent.width
            height: card.expanded ? rows.implicitHeight : 0
            visible: height > 0
            clip: true
            Behavior on height {
                enabled: card.springing
                NumberAnimation {
                    duration: Spring.duration
                    easing: Spring.standard
                    onRunningChanged: if (!running) card.springing = false
                }
            }

            Column {
                id: rows
                width: parent.width
                topPadding: 4

                Repeater {
                    model: card.info.items || []
                    delegate: DockerInventoryRow {
                        required property var modelData
                        width: rows.width
                        item: modelData
                        deleteEnabled: card.deleteEnabled
                        onDeleteRequested: card.deleteRequested(modelData.id)
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brimwell

// One collapsible card of the Docker inventory (images, containers or volumes): a header with the
// count and total that opens and closes it in the spring, and one row per item. A delegate of the
// presenter's section list: its values are the roles of the section's row.
Rectangle {
    id: card

    // "images", "containers" or "volumes".
    required property string key
    required property string title
    required property string headerText
    required property int count
    // The section's items (a RowListModel).
    required property var items
    property bool expanded: false
    property bool deleteEnabled: true

    // True from a press of the header until its opening or closing has run in the spring.
    property bool springing: false

    signal toggleRequested()
    signal deleteRequested(string itemId)

    objectName: "inventorySection." + key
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
                    text: card.title
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: Theme.primary
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "sectionHeaderText"
                    text: card.headerText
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
                    model: card.items
                    delegate: DockerInventoryRow {
                        width: rows.width
                        deleteEnabled: card.deleteEnabled
                        onDeleteRequested: card.deleteRequested(itemID)
                    }
                }
            }
        }
    }
}

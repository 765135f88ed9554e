import QtQuick
import QtQuick.Controls.Basic
import Brimwell

// The header of one category group: its chart colour, name, rule count, the summary while
// collapsed and the group's total. A click expands or collapses the group.
AbstractButton {
    id: header

    required property AppModel model
    required property string category
    // The group's row of the overview presenter.
    required property string name
    required property string countText
    required property string summary
    required property bool collapsed
    required property real total
    required property color dotLight
    required property color dotDark

    readonly property color tertiary: Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b,
                                              Theme.secondary.a * 0.52)

    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    padding: 8
    implicitHeight: row.implicitHeight + topPadding + bottomPadding
    onClicked: model.toggleExpansionByRaw(category)

    background: Rectangle {
        radius: 10
        color: header.hovered ? Theme.card : "transparent"
    }

    contentItem: Item {
        implicitHeight: row.implicitHeight
        Row {
            id: row
            width: parent.width
            spacing: 10

            Rectangle {
                objectName: "groupDot"
                anchors.verticalCenter: parent.verticalCenter
                width: 8
                height: 8
                radius: 4
                color: Theme.dark ? header.dotDark : header.dotLight
            }
            Text {
                objectName: "groupName"
                anchors.verticalCenter: parent.verticalCenter
                text: header.name
                font.pixelSize: 14
                color: Theme.primary
            }
            Text {
                objectName: "groupCount"
                anchors.verticalCenter: parent.verticalCenter
                text: header.countText
                font.pixelSize: 11
                color: header.tertiary
            }
            Text {
                id: summaryText
                objectName: "groupSummary"
                anchors.verticalCenter: parent.verticalCenter
                visible: header.collapsed
                width: Math.max(0, Math.min(implicitWidth,
                                            row.width - x - bytes.width - 10))
                text: header.summary
                font.pixelSize: 11
                color: header.tertiary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        AnimatedBytes {
            id: bytes
            objectName: "groupTotal"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            bytes: header.total
            size: 14
        }
    }
}

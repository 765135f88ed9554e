import QtQuick
import QtQuick.Controls.Basic
import Brimwell

// The platform's standard push button: a rounded bezel with a title and an optional leading symbol.
AbstractButton {
    id: button
    property string symbol: ""

    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    implicitWidth: content.implicitWidth + 20
    implicitHeight: 24
    opacity: enabled ? 1 : 0.45

    background: Rectangle {
        radius: 6
        color: button.down ? Theme.cardStroke : button.hovered ? Theme.card : Theme.badgeFill
        border.width: 1
        border.color: Theme.cardStroke
    }
    contentItem: Item {
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 5
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                visible: button.symbol.length > 0
                name: button.symbol
                pointSize: 12
                color: Theme.primary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font.pixelSize: 13
                renderType: Text.NativeRendering
                color: Theme.primary
            }
        }
    }
}

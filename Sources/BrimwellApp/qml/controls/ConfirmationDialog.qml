import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Brimwell

// A confirmation with a title, a message, the destructive "删除" (or `confirmText`) and the
// cancelling "取消". Shown while `shown` is true; the destructive button emits `confirmed`, the
// cancel button and every other way of dismissing it emit `dismissed`.
Dialog {
    id: dialog
    property bool shown: false
    property string titleText
    property string message
    property string confirmText: Texts.app("删除")

    signal confirmed()
    signal dismissed()

    property bool answered: false

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: 300
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()

    onOpened: answered = false
    onClosed: {
        if (!answered)
            dismissed()
        answered = false
    }

    background: Rectangle {
        objectName: "dialogCard"
        radius: 12
        color: Theme.popover
        border.width: 1
        border.color: Theme.cardStroke
    }

    contentItem: Column {
        spacing: 14

        Text {
            objectName: "dialogTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: dialog.titleText
            font.pixelSize: 13
            font.weight: Font.Bold
            color: Theme.primary
        }
        Text {
            objectName: "dialogMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: dialog.message
            font.pixelSize: 11
            color: Theme.primary
        }
        Column {
            width: parent.width
            spacing: 8
            DialogButton {
                objectName: "dialogConfirm"
                text: dialog.confirmText
                destructive: true
                onClicked: {
                    dialog.answered = true
                    dialog.confirmed()
                    dialog.close()
                }
            }
            DialogButton {
                objectName: "dialogCancel"
                text: Texts.app("取消")
                onClicked: {
                    dialog.answered = true
                    dialog.dismissed()
                    dialog.close()
                }
            }
        }
    }

    component DialogButton: AbstractButton {
        id: button
        property bool destructive: false
        width: parent ? parent.width : 0
        implicitHeight: 28
        focusPolicy: Qt.NoFocus
        hoverEnabled: true
        background: Rectangle {
            radius: 6
            color: button.hovered ? Theme.card : Theme.badgeFill
            border.width: 1
            border.color: Theme.cardStroke
        }
        contentItem: Text {
            text: button.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 13
            color: button.destructive ? Theme.readable(Theme.system("red"), Theme.popover) : Theme.primary
        }
    }
}

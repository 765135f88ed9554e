import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Brimwell

// A confirmation with a title, a message, the destructive "删除" (or `confirmText`) and the
// cancelling "取消"; with `safeText` set, a first choice that loses nothing for good stands before
// them. Shown while `shown` is true (or after `open()`); the safe choice emits `safeChosen`, the
// destructive one `confirmed`, the cancel button and every other way of dismissing it `dismissed`.
//
// It works from the keyboard as the platform's dialogs do: it takes the focus when it opens and
// gives it back when it closes; Return and Enter take the default button, Escape cancels, Tab and
// Shift-Tab move a focus ring through the buttons and Space presses the one that has it. The
// default is the safe choice; a dialog without one has "取消" as its default, so Return never
// takes a destructive choice. Being modal, it holds back the window's shortcuts while it is open.
Dialog {
    id: dialog
    property bool shown: false
    property string titleText
    property string message
    property string confirmText: Texts.app("删除")
    property string safeText: ""

    signal safeChosen()
    signal confirmed()
    signal dismissed()

    readonly property bool hasSafeChoice: safeText.length > 0
    readonly property AbstractButton defaultButton: hasSafeChoice ? safeButton : cancelButton

    property bool answered: false
    // The item that had the focus before the dialog took it.
    property Item focusBefore: null

    // Takes the default button, as Return does.
    function chooseDefault() {
        dialog.defaultButton.clicked()
    }

    // Closes the dialog, gives the focus back, then takes the choice.
    function answer(choice) {
        dialog.answered = true
        dialog.close()
        choice()
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    width: 320
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()

    onAboutToShow: {
        answered = false
        focusBefore = parent ? parent.Window.activeFocusItem : null
        dialog.defaultButton.focus = true
    }
    onOpened: dialog.defaultButton.forceActiveFocus(Qt.PopupFocusReason)
    onClosed: {
        if (!answered)
            dismissed()
        answered = false
        const before = focusBefore
        focusBefore = null
        if (before && before.visible)
            before.forceActiveFocus(Qt.PopupFocusReason)
    }

    background: Rectangle {
        objectName: "dialogCard"
        radius: 12
        color: Theme.popover
        border.width: 1
        border.color: Theme.cardStroke
    }

    contentItem: FocusScope {
        implicitWidth: body.implicitWidth
        implicitHeight: body.implicitHeight

        Keys.onPressed: (event) => {
            if (event.modifiers & ~Qt.KeypadModifier)
                return
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                event.accepted = true
                dialog.chooseDefault()
            } else if (event.key === Qt.Key_Escape) {
                event.accepted = true
                cancelButton.clicked()
            }
        }

        Column {
            id: body
            width: parent.width
            spacing: 14

            Text {
                objectName: "dialogTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: dialog.titleText
                font.pixelSize: 13
                font.weight: Font.Bold
                renderType: Text.NativeRendering
                color: Theme.primary
            }
            Text {
                objectName: "dialogMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: dialog.message
                font.pixelSize: 11
                renderType: Text.NativeRendering
                color: Theme.primary
            }
            Column {
                width: parent.width
                spacing: 8
                DialogButton {
                    id: safeButton
                    objectName: "dialogSafe"
                    visible: dialog.hasSafeChoice
                    text: dialog.safeText
                    onClicked: dialog.answer(dialog.safeChosen)
                }
                DialogButton {
                    id: confirmButton
                    objectName: "dialogConfirm"
                    text: dialog.confirmText
                    destructive: true
                    onClicked: dialog.answer(dialog.confirmed)
                }
                DialogButton {
                    id: cancelButton
                    objectName: "dialogCancel"
                    text: Texts.app("取消")
                    onClicked: dialog.answer(dialog.dismissed)
                }
            }
        }
    }

    // One full-width button: the default one on the accent fill, a destructive one in red. A
    // click leaves the focus where it is; Tab brings it, with its ring: the focus colour round the
    // button, parted from its fill by a gap of the dialog's surface, so it shows round the accent
    // fill too. The title is drawn natively, in whole glyph pixels of its colour, so it keeps the
    // 4.5:1 its colour has on the fill (the soft edges of distance-field glyphs lose some of it).
    component DialogButton: AbstractButton {
        id: button
        property bool destructive: false
        readonly property bool isDefault: dialog.defaultButton === button
        width: parent ? parent.width : 0
        implicitHeight: 28
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        background: Rectangle {
            radius: 6
            color: button.isDefault ? Theme.accentFillA : (button.hovered ? Theme.card : Theme.badgeFill)
            border.width: button.isDefault ? 0 : 1
            border.color: Theme.cardStroke

            Rectangle {
                objectName: "focusRing"
                readonly property int gap: 2
                visible: button.visualFocus
                anchors.fill: parent
                anchors.margins: -(gap + border.width)
                radius: parent.radius + gap + border.width
                color: "transparent"
                border.width: 3
                border.color: Theme.focusRing
            }
        }
        contentItem: Text {
            text: button.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 13
            renderType: Text.NativeRendering
            color: button.isDefault ? Theme.onAccent
                                    : button.destructive ? Theme.readable(Theme.system("red"), Theme.popover)
                                                         : Theme.primary
        }
    }
}

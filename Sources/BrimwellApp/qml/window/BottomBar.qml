import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Brimwell

// The floating capsule along the lower edge of the window: disk status, the outcome of the last
// operation, the selection and the clean button with its confirmation. As wide as `availableWidth`
// allows, at most 960 points plus its outer padding.
Item {
    id: bar

    required property AppModel model
    // The width of the window content the bar is centred in.
    property real availableWidth: 1200
    // True while the clean confirmation is presented.
    property bool showCleanConfirm: false

    readonly property BottomBarPresenter presenter: state
    readonly property alias cleanButton: cleanButton
    readonly property alias confirmation: confirmation
    readonly property alias diskStatus: diskStatus

    objectName: "bottomBar"
    implicitWidth: Math.min(960, Math.max(0, availableWidth - 56)) + 56
    implicitHeight: capsule.height + 16
    width: implicitWidth
    height: implicitHeight

    BottomBarPresenter {
        id: state
        model: bar.model
    }

    Rectangle {
        id: capsule
        objectName: "bottomBarCapsule"
        x: 28
        width: bar.width - 56
        height: content.implicitHeight + 20
        radius: height / 2
        // A translucent fill of the window's card colour over the background.
        color: Theme.barFill

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.card
        }
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "transparent"
            border.width: 1
            border.color: Theme.cardStroke
        }

        RowLayout {
            id: content
            anchors.fill: parent
            anchors.leftMargin: 18
            anchors.rightMargin: 18
            anchors.topMargin: 10
            anchors.bottomMargin: 10
            spacing: 14

            DiskStatusSegment {
                id: diskStatus
                visible: state.diskPresent
                presenter: state
                Layout.alignment: Qt.AlignVCenter
            }

            // As wide as its text at most; when the bar runs out of room the text gives way first
            // and ends in an ellipsis.
            RowLayout {
                id: outcome
                objectName: "outcomeLine"
                visible: state.hasOutcome
                spacing: 5
                clip: true
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                Layout.maximumWidth: implicitWidth
                Layout.alignment: Qt.AlignVCenter
                // Red with the warning symbol for an outcome that reports a failure, else green
                // with the check mark; symbol and text kept readable on the bar.
                readonly property color tint: Theme.onBar(Theme.system(state.outcomeColor))
                // An elided line shows in full in a tooltip.
                ToolTip.visible: outcomeHover.hovered && outcomeText.truncated
                ToolTip.text: state.outcome
                ToolTip.delay: 600
                HoverHandler {
                    id: outcomeHover
                }
                SymbolImage {
                    objectName: "outcomeSymbol"
                    name: state.outcomeSymbol
                    pointSize: 12
                    color: outcome.tint
                    Layout.alignment: Qt.AlignVCenter
                }
                Text {
                    id: outcomeText
                    objectName: "outcomeText"
                    text: state.outcome
                    font.pixelSize: 12
                    renderType: Text.NativeRendering
                    color: outcome.tint
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    Layout.alignment: Qt.AlignVCenter
                }
            }

            Item {
                objectName: "barSpacer"
                Layout.fillWidth: true
                Layout.minimumWidth: 24
            }

            Text {
                objectName: "selectionStatus"
                text: state.selectionStatus
                font.pixelSize: 12
                renderType: Text.NativeRendering
                color: Theme.secondary
                maximumLineCount: 1
                Layout.alignment: Qt.AlignVCenter
            }

            AbstractButton {
                id: cleanButton
                objectName: "cleanButton"
                readonly property bool active: state.hasSelectedBytes
                enabled: state.cleanEnabled
                focusPolicy: Qt.NoFocus
                leftPadding: 20
                rightPadding: 20
                topPadding: 9
                bottomPadding: 9
                Layout.alignment: Qt.AlignVCenter
                onClicked: bar.showCleanConfirm = true

                contentItem: Row {
                    spacing: 6
                    readonly property color ink: cleanButton.active ? Theme.onAccent : Theme.secondary
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "sparkles"
                        pointSize: 13
                        weight: Font.DemiBold
                        color: parent.ink
                    }
                    Text {
                        objectName: "cleanLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: state.cleanLabel
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        renderType: Text.NativeRendering
                        color: parent.ink
                    }
                }

                background: Item {
                    // The teal glow below the pill: layers of decreasing strength stand in for a
                    // blur of radius 14, offset 2 points down.
                    Repeater {
                        model: cleanButton.active ? 7 : 0
                        delegate: Rectangle {
                            required property int index
                            readonly property real spread: (index + 1) * 2
                            x: -spread
                            y: -spread + 2
                            width: cleanButton.width + 2 * spread
                            height: cleanButton.height + 2 * spread
                            radius: height / 2
                            color: {
                                const c = Theme.system("teal")
                                return Qt.rgba(c.r, c.g, c.b, 0.45 * 0.16 * (1 - index / 7))
                            }
                        }
                    }
                    Rectangle {
                        objectName: "cleanPill"
                        anchors.fill: parent
                        radius: height / 2
                        color: Theme.disabledPill
                        gradient: cleanButton.active ? accent : null
                        Gradient {
                            id: accent
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: Theme.accentFillA }
                            GradientStop { position: 1; color: Theme.accentFillB }
                        }
                    }
                }
            }
        }
    }

    // Return is the default action while the button can be pressed.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: cleanButton.enabled && !confirmation.visible
        onActivated: bar.showCleanConfirm = true
    }

    ConfirmationDialog {
        id: confirmation
        objectName: "cleanConfirmation"
        shown: bar.showCleanConfirm
        titleText: state.confirmationTitle
        message: Texts.app("标记为「安全」的缓存删除后会由对应工具自动重建。")
        safeText: Texts.app("移到废纸篓")
        confirmText: Texts.app("直接删除(立即释放空间)")
        onSafeChosen: bar.model.clean("trash")
        onConfirmed: bar.model.clean("delete")
        onClosed: bar.showCleanConfirm = false
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brimwell

// "深度清理": one row per prune target with its explanation, the reclaimable amount docker reports
// and a clean button; the unused-volumes prune asks first.
Column {
    id: root

    required property DockerSectionPresenter presenter
    // The volume-prune confirmation is shown.
    property bool confirmVolumePrune: false

    readonly property color tertiary: Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b,
                                              Theme.secondary.a * 0.52)

    objectName: "dockerActionsCard"
    spacing: 8

    Text {
        leftPadding: 4
        rightPadding: 4
        text: Texts.app("深度清理")
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: Theme.primary
    }

    Rectangle {
        width: root.width
        height: targets.implicitHeight
        radius: 12
        color: Theme.card
        border.width: 1
        border.color: Theme.cardStroke
        clip: true

        Column {
            id: targets
            width: parent.width

            Repeater {
                model: root.presenter.targets
                delegate: Column {
                    id: block
                    required property var modelData
                    objectName: "pruneTarget." + modelData.id
                    width: targets.width

                    RowLayout {
                        x: 14
                        width: parent.width - 28
                        spacing: 12

                        Column {
                            Layout.fillWidth: true
                            Layout.topMargin: 10
                            Layout.bottomMargin: 10
                            spacing: 2
                            Row {
                                spacing: 6
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: block.modelData.title
                                    font.pixelSize: 13
                                    font.weight: Font.Medium
                                    color: Theme.primary
                                }
                                SafetyBadge {
                                    objectName: "cautionBadge"
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: block.modelData.caution === true
                                    safety: "caution"
                                }
                            }
                            Text {
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: block.modelData.detail
                                font.pixelSize: 10
                                color: root.tertiary
                            }
                        }
                        Text {
                            objectName: "reclaimHint"
                            visible: text.length > 0
                            text: block.modelData.hint
                            font.pixelSize: 12
                            color: Theme.secondary
                        }
                        SmallSpinner {
                            objectName: "pruneSpinner"
                            visible: block.modelData.pruning === true
                        }
                        StandardButton {
                            objectName: "pruneButton"
                            visible: block.modelData.pruning !== true
                            enabled: block.modelData.enabled === true
                            text: Texts.app("清理")
                            onClicked: {
                                if (root.presenter.pressPrune(block.modelData.id))
                                    root.confirmVolumePrune = true
                            }
                        }
                    }
                    CardDivider {
                        width: parent.width
                        inset: 14
                        visible: block.modelData.last !== true
                    }
                }
            }
        }
    }

    ConfirmationDialog {
        objectName: "volumePruneDialog"
        shown: root.confirmVolumePrune
        titleText: Texts.app("删除所有未被容器挂载的数据卷?")
        message: Texts.app("数据卷里可能保存着数据库等重要数据,删除后无法恢复。")
        confirmText: Texts.app("删除未使用数据卷")
        onConfirmed: {
            root.presenter.pruneVolumes()
            root.confirmVolumePrune = false
        }
        onDismissed: root.confirmVolumePrune = false
    }
}

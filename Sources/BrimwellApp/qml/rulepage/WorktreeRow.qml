import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brimwell

// One linked worktree: the shared row look with a turn-down arrow in front, the worktree's name,
// branch chip and risk badges over its shortened path and age, its size and the delete button (an
// activity indicator while it is being removed). Pressing the row does nothing. The card sets its
// values from the worktree's row.
DetailRow {
    id: row

    property string path
    property string repoName
    property string branchText
    property bool hasBranch
    property string branchToolTip
    // The branch chip's text colour in each scheme.
    property color branchTextLight: Theme.secondary
    property color branchTextDark: Theme.secondary
    // [{text, color, textLight, textDark, toolTip}]
    property var badges: []
    property string shortPath
    property string ageText
    property bool measured
    property string measuredSizeText
    property bool removing

    objectName: "worktreeRow"
    pressable: false
    checkStyle: "custom"
    revealPath: path
    sizeText: measured ? measuredSizeText : Texts.app("计算中…")
    sizeColor: measured ? Theme.secondary : row.tertiary
    showsDelete: true
    deleteToolTip: "git worktree remove"
    trailing: removing ? spinner : null

    Component {
        id: spinner
        SmallSpinner {
            objectName: "removingSpinner"
        }
    }

    leading: Component {
        SymbolImage {
            name: "arrow.turn.down.right"
            pointSize: 10
            color: row.tertiary
        }
    }

    nameContent: Component {
        Column {
            spacing: 2.5

            RowLayout {
                width: parent.width
                spacing: 6

                Text {
                    objectName: "worktreeName"
                    text: row.repoName
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Theme.primary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Layout.preferredWidth: implicitWidth
                    Layout.minimumWidth: Math.min(implicitWidth, 60)
                }
                Rectangle {
                    id: chip
                    objectName: "branchChip"
                    readonly property color tint: Theme.dark ? row.branchTextDark : row.branchTextLight
                    // The width of the symbol and the whole branch text: the chip takes it, and gives
                    // some up only when the line has no room left.
                    readonly property real naturalWidth: branchSymbol.implicitWidth + chipRow.spacing
                                                         + branchLabel.implicitWidth + 12
                    Layout.fillWidth: true
                    Layout.preferredWidth: naturalWidth
                    Layout.maximumWidth: naturalWidth
                    Layout.minimumWidth: Math.min(naturalWidth, 40)
                    implicitHeight: chipRow.implicitHeight + 3
                    radius: height / 2
                    color: Theme.badgeFill

                    Row {
                        id: chipRow
                        x: 6
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 3
                        SymbolImage {
                            id: branchSymbol
                            anchors.verticalCenter: parent.verticalCenter
                            name: "arrow.triangle.branch"
                            pointSize: 8
                            weight: Font.DemiBold
                            color: chip.tint
                        }
                        Text {
                            id: branchLabel
                            // What the chip leaves the text (a rounding short of the whole text still
                            // shows it whole).
                            readonly property real room: chip.width - 12 - branchSymbol.width - chipRow.spacing
                            objectName: "branchText"
                            anchors.verticalCenter: parent.verticalCenter
                            width: room >= implicitWidth - 0.5 ? implicitWidth : Math.max(0, room)
                            text: row.branchText
                            font.pixelSize: 10
                            color: chip.tint
                            elide: Text.ElideMiddle
                            maximumLineCount: 1
                        }
                    }
                    HoverHandler {
                        id: chipHover
                    }
                    ToolTip.visible: chipHover.hovered
                    ToolTip.text: row.branchToolTip
                    ToolTip.delay: 600
                }
                // The badges sit in a row of their own: the layout keeps one item while they change.
                // It takes the line's spare width (its badges stay at its start) and never less than
                // its badges.
                Row {
                    spacing: 6
                    visible: row.badges.length > 0
                    Layout.alignment: Qt.AlignVCenter
                    Layout.fillWidth: true
                    Layout.minimumWidth: implicitWidth
                    Repeater {
                        model: row.badges
                        delegate: Rectangle {
                            required property var modelData
                            readonly property color tint: Theme.system(modelData.color)
                            readonly property color textColor: Theme.dark ? modelData.textDark
                                                                          : modelData.textLight
                            objectName: "worktreeBadge"
                            implicitWidth: badgeText.implicitWidth + 10
                            implicitHeight: badgeText.implicitHeight + 3
                            radius: height / 2
                            color: Qt.rgba(tint.r, tint.g, tint.b, 0.18)
                            Text {
                                id: badgeText
                                anchors.centerIn: parent
                                text: parent.modelData.text
                                font.pixelSize: 10
                                color: parent.textColor
                            }
                            HoverHandler {
                                id: badgeHover
                            }
                            ToolTip.visible: badgeHover.hovered
                            ToolTip.text: modelData.toolTip
                            ToolTip.delay: 600
                        }
                    }
                }
            }

            RowLayout {
                width: parent.width
                spacing: 5

                Text {
                    objectName: "worktreePath"
                    text: row.shortPath
                    font.pixelSize: 10
                    color: row.tertiary
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    Layout.preferredWidth: implicitWidth
                    Layout.minimumWidth: 0
                    HoverHandler {
                        id: pathHover
                    }
                    ToolTip.visible: pathHover.hovered
                    ToolTip.text: row.path
                    ToolTip.delay: 600
                }
                Text {
                    visible: row.ageText.length > 0
                    text: "·"
                    font.pixelSize: 10
                    color: row.tertiary
                }
                Text {
                    objectName: "worktreeAge"
                    visible: text.length > 0
                    text: row.ageText
                    font.pixelSize: 10
                    color: row.tertiary
                    HoverHandler {
                        id: ageHover
                    }
                    ToolTip.visible: ageHover.hovered
                    ToolTip.text: Texts.app("最后一次有文件改动的时间")
                    ToolTip.delay: 600
                }
                Item {
                    Layout.fillWidth: true
                    implicitHeight: 1
                }
            }
        }
    }
}

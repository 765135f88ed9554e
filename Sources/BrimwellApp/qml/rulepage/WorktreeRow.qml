import QtQuick
import QtQuick.Controls.Basic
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

            // The name line gives its width out by NameLineLayout: the badges keep theirs, the chip
            // gives way first (down to its minimum), then the name; the spare width stays at the
            // line's end. Nothing is drawn past the line, so the size text and the buttons beside it
            // stay clear.
            Item {
                id: nameLine
                objectName: "worktreeNameLine"

                readonly property real spacing: 6
                readonly property real badgesWidth: badgeRow.visible ? badgeRow.implicitWidth : 0
                readonly property var widths: NameLineLayout.worktreeNameLineWidths(
                                                  width, spacing, nameText.implicitWidth, chip.naturalWidth,
                                                  badgesWidth)
                readonly property real nameWidth: widths.name
                readonly property real chipWidth: widths.chip

                width: parent.width
                implicitHeight: Math.max(nameText.implicitHeight, chip.implicitHeight,
                                         badgeRow.visible ? badgeRow.implicitHeight : 0)
                clip: nameWidth + spacing + chipWidth + (badgesWidth > 0 ? spacing + badgesWidth : 0) > width + 0.5

                Text {
                    id: nameText
                    objectName: "worktreeName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: nameLine.nameWidth
                    text: row.repoName
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: Theme.primary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Rectangle {
                    id: chip
                    objectName: "branchChip"
                    readonly property color tint: Theme.dark ? row.branchTextDark : row.branchTextLight
                    // The width of the symbol and the whole branch text.
                    readonly property real naturalWidth: branchSymbol.implicitWidth + chipRow.spacing
                                                         + branchLabel.implicitWidth + 12
                    x: nameText.width + nameLine.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    width: nameLine.chipWidth
                    implicitHeight: chipRow.implicitHeight + 3
                    height: implicitHeight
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
                Row {
                    id: badgeRow
                    x: chip.x + chip.width + nameLine.spacing
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    visible: row.badges.length > 0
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

            // The path gives up width first (elided in the middle); the age stays whole.
            Row {
                id: pathLine
                readonly property real ageWidth: ageText.visible ? separator.implicitWidth + ageText.implicitWidth
                                                                    + 2 * spacing : 0
                width: parent.width
                spacing: 5

                Text {
                    objectName: "worktreePath"
                    width: Math.max(0, Math.min(implicitWidth, pathLine.width - pathLine.ageWidth))
                    text: row.shortPath
                    font.pixelSize: 10
                    color: row.tertiary
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    HoverHandler {
                        id: pathHover
                    }
                    ToolTip.visible: pathHover.hovered
                    ToolTip.text: row.path
                    ToolTip.delay: 600
                }
                Text {
                    id: separator
                    visible: ageText.visible
                    text: "·"
                    font.pixelSize: 10
                    color: row.tertiary
                }
                Text {
                    id: ageText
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
            }
        }
    }
}

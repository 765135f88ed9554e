import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brimwell

// One main repository of the worktree section: a header with its name, shortened path, count and
// total (its context menu reveals the repository), then one row per worktree, largest first.
Rectangle {
    id: card

    // {repoPath, name, shortPath, headerText, rows: [row map]}
    required property var group
    property color barColor: Theme.system("teal")

    signal deleteRequested(var row)

    readonly property color tertiary: Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b,
                                              Theme.secondary.a * 0.52)

    objectName: "worktreeRepoCard"
    radius: 12
    color: Theme.card
    border.width: 1
    border.color: Theme.cardStroke
    clip: true
    implicitHeight: column.implicitHeight
    height: implicitHeight

    Column {
        id: column
        width: parent.width

        Item {
            id: header
            objectName: "repoHeader"
            width: parent.width
            implicitHeight: headerRow.implicitHeight + 20

            RowLayout {
                id: headerRow
                x: 14
                y: 10
                width: parent.width - 28
                spacing: 8

                SymbolImage {
                    name: "folder.fill"
                    pointSize: 13
                    color: Theme.secondary
                }
                Text {
                    objectName: "repoName"
                    text: card.group.name || ""
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: Theme.primary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Layout.preferredWidth: implicitWidth
                    Layout.minimumWidth: Math.min(implicitWidth, 60)
                }
                Text {
                    id: repoPath
                    objectName: "repoPath"
                    text: card.group.shortPath || ""
                    font.pixelSize: 10
                    color: card.tertiary
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    Layout.preferredWidth: implicitWidth
                    Layout.minimumWidth: 0
                    HoverHandler {
                        id: pathHover
                    }
                    ToolTip.visible: pathHover.hovered
                    ToolTip.text: card.group.repoPath || ""
                    ToolTip.delay: 600
                }
                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 10
                    implicitHeight: 1
                }
                Text {
                    objectName: "repoHeaderText"
                    text: card.group.headerText || ""
                    font.pixelSize: 11
                    color: Theme.secondary
                }
            }

            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: (point) => repoMenu.popup(header, point.position.x, point.position.y)
            }
            Menu {
                id: repoMenu
                objectName: "repoContextMenu"
                MenuItem {
                    objectName: "revealRepoMenuItem"
                    text: Texts.app("在 Finder 中显示主仓")
                    onTriggered: Finder.reveal(card.group.repoPath)
                }
            }
        }

        Repeater {
            model: card.group.rows || []
            delegate: Column {
                id: block
                required property var modelData
                width: column.width
                CardDivider {
                    width: parent.width
                    inset: 34
                }
                WorktreeRow {
                    width: parent.width
                    info: block.modelData
                    barColor: card.barColor
                    onDeleteRequested: card.deleteRequested(block.modelData)
                }
            }
        }
    }
}

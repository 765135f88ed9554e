import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brimwell

// One main repository of the worktree section: a header with its name, shortened path, count and
// total (its context menu reveals the repository), then one row per worktree, largest first. A
// delegate of the section's card list: its values are the roles of the repository's row.
Rectangle {
    id: card

    required property string repoPath
    required property string name
    required property string shortPath
    required property string headerText
    // The card's worktrees (a RowListModel).
    required property var rows
    property color barColor: Theme.system("teal")

    // A row's delete button: {path, deleteTitle, deleteWarning, deleteButtonTitle} of the row.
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
                // The count and total keep their width; the path gives up width first (elided in
                // the middle), then the name (NameLineLayout).
                readonly property var widths: NameLineLayout.repositoryHeaderWidths(
                                                  width, spacing, folderSymbol.implicitWidth,
                                                  repoName.implicitWidth, repoPath.implicitWidth,
                                                  headerText.implicitWidth)
                x: 14
                y: 10
                width: parent.width - 28
                spacing: 8

                SymbolImage {
                    id: folderSymbol
                    name: "folder.fill"
                    pointSize: 13
                    color: Theme.secondary
                }
                Text {
                    id: repoName
                    objectName: "repoName"
                    text: card.name
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: Theme.primary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Layout.preferredWidth: headerRow.widths.name
                }
                Text {
                    id: repoPath
                    objectName: "repoPath"
                    text: card.shortPath
                    font.pixelSize: 10
                    color: card.tertiary
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    Layout.preferredWidth: headerRow.widths.path
                    HoverHandler {
                        id: pathHover
                    }
                    ToolTip.visible: pathHover.hovered
                    ToolTip.text: card.repoPath
                    ToolTip.delay: 600
                }
                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: NameLineLayout.headerMinimumGap
                    implicitHeight: 1
                }
                Text {
                    id: headerText
                    objectName: "repoHeaderText"
                    text: card.headerText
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
                    onTriggered: Finder.reveal(card.repoPath)
                }
            }
        }

        Repeater {
            model: card.rows
            delegate: Column {
                id: block
                required property string path
                required property string repoName
                required property string branchText
                required property bool hasBranch
                required property string branchToolTip
                required property color branchTextLight
                required property color branchTextDark
                required property var badges
                required property string shortPath
                required property string ageText
                required property bool measured
                required property string sizeText
                required property real fraction
                required property bool removing
                required property bool deleteDisabled
                required property string deleteTitle
                required property string deleteWarning
                required property string deleteButtonTitle
                width: column.width
                CardDivider {
                    width: parent.width
                    inset: 34
                }
                WorktreeRow {
                    width: parent.width
                    path: block.path
                    repoName: block.repoName
                    branchText: block.branchText
                    hasBranch: block.hasBranch
                    branchToolTip: block.branchToolTip
                    branchTextLight: block.branchTextLight
                    branchTextDark: block.branchTextDark
                    badges: block.badges
                    shortPath: block.shortPath
                    ageText: block.ageText
                    measured: block.measured
                    measuredSizeText: block.sizeText
                    fraction: block.fraction
                    removing: block.removing
                    deleteEnabled: !block.deleteDisabled
                    barColor: card.barColor
                    onDeleteRequested: card.deleteRequested({
                        path: block.path,
                        deleteTitle: block.deleteTitle,
                        deleteWarning: block.deleteWarning,
                        deleteButtonTitle: block.deleteButtonTitle
                    })
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brimwell

// The page of one rule: the back row, the header, then the notice, maintenance, main and sessions
// slots, each chosen by the presenter and taking no room while empty. The page's view state lives
// here and in its presenter; it is kept from rule to rule except what the per-rule load resets, and
// set back to its start values while no rule is shown.
//
// The sections of the Docker inventory, the largest sessions and the worktrees stand in the items
// "dockerSection", "sessionsSection" and "worktreeSection" for the page's whole life and keep their
// own view state (open inventory sections, session ticks, pending confirmations); they are shown only
// when the slot chooses them.
Item {
    id: page

    required property AppModel model
    // The shown rule; empty while the window shows no rule page.
    property string ruleID

    readonly property RulePagePresenter presenter: presenterObject
    readonly property var info: presenterObject.page
    readonly property Flickable flickable: scroll
    readonly property color tertiary: Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b,
                                              Theme.secondary.a * 0.52)

    // The section slots (for the sections built into them).
    readonly property Item dockerSection: dockerSlot
    readonly property Item sessionsSection: sessionsSlot
    readonly property Item worktreeSection: worktreeSlot

    objectName: "ruleDetailPanel"

    RulePagePresenter {
        id: presenterObject
        model: page.model
    }

    // The per-rule load: on opening and on every change of the shown rule id. Every rule's page
    // opens at its top.
    function load() {
        scroll.contentY = 0
        presenterObject.ruleID = ruleID
        if (ruleID.length === 0) {
            resetViewState()
            return
        }
        presenterObject.load()
    }

    function resetViewState() {
        dockerContent.imagesExpanded = true
        dockerContent.containersExpanded = false
        dockerContent.volumesExpanded = true
        presenterObject.entriesExpanded = false
        presenterObject.cancelEntryDelete()
        presenterObject.cancelDockerDelete()
    }

    onRuleIDChanged: load()
    Component.onCompleted: load()

    Shortcut {
        sequence: "Escape"
        enabled: page.visible && presenterObject.present
        onActivated: presenterObject.goBack()
    }

    Flickable {
        id: scroll
        objectName: "rulePageScroll"
        anchors.fill: parent
        visible: presenterObject.present
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: width
        contentHeight: stack.height + 6 + 22

        Column {
            id: stack
            y: 6
            width: scroll.width
            spacing: 16

            // Back row.
            AbstractButton {
                id: backRow
                objectName: "backRow"
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                onClicked: presenterObject.goBack()
                background: null
                contentItem: Row {
                    spacing: 4
                    SymbolImage {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.left"
                        pointSize: 12
                        weight: Font.Medium
                        color: Theme.secondary
                    }
                    Text {
                        objectName: "backLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.info.categoryName || ""
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: Theme.secondary
                    }
                }
            }

            // Header.
            RowLayout {
                objectName: "header"
                width: parent.width
                spacing: 14

                RuleIconTile {
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 46
                    Layout.preferredHeight: 46
                    ruleId: page.ruleID
                    size: 46
                }
                Column {
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    spacing: 3
                    Row {
                        spacing: 8
                        Text {
                            objectName: "ruleName"
                            anchors.verticalCenter: parent.verticalCenter
                            text: page.info.name || ""
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            color: Theme.primary
                        }
                        SafetyBadge {
                            anchors.verticalCenter: parent.verticalCenter
                            safety: page.info.safety || "safe"
                        }
                    }
                    Text {
                        objectName: "ruleNote"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: page.info.note || ""
                        font.pixelSize: 12
                        color: Theme.secondary
                    }
                    Text {
                        id: patterns
                        objectName: "rulePatterns"
                        visible: text.length > 0
                        width: parent.width
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        text: page.info.patternsLine || ""
                        font.pixelSize: 10
                        color: page.tertiary
                        HoverHandler {
                            id: patternsHover
                        }
                        ToolTip.visible: patternsHover.hovered && visible
                        ToolTip.text: page.info.patternsToolTip || ""
                        ToolTip.delay: 600
                    }
                }
                Column {
                    Layout.alignment: Qt.AlignTop
                    spacing: 2
                    GradientText {
                        objectName: "ruleTotal"
                        anchors.right: parent.right
                        text: page.info.totalText || ""
                        gradient: page.info.totalPositive === true
                        plainColor: page.tertiary
                        font.pixelSize: 28
                        font.weight: Font.Bold
                    }
                    Text {
                        objectName: "ruleCount"
                        anchors.right: parent.right
                        text: page.info.countText || ""
                        font.pixelSize: 10
                        color: Theme.secondary
                    }
                }
            }

            // Notice slot.
            OrbStackLoadingBanner {
                width: parent.width
                visible: page.info.notice === "orbStackLoading"
            }
            OrbStackOffBanner {
                width: parent.width
                visible: page.info.notice === "orbStackOff"
                presenter: presenterObject
            }
            ReportOnlyBox {
                width: parent.width
                visible: page.info.notice === "reportOnly"
                presenter: presenterObject
            }

            // Maintenance slot.
            MaintenanceCard {
                width: parent.width
                visible: page.info.hasMaintenance === true
                presenter: presenterObject
            }

            // Main slot: the worktree section.
            Column {
                id: worktreeSlot
                objectName: "worktreeSection"
                width: parent.width
                visible: page.info.mainSlot === "worktrees"
                spacing: 16

                WorktreeSection {
                    width: parent.width
                    appModel: page.model
                }
            }

            // Main slot: the Docker deep-clean card and the inventory.
            Column {
                id: dockerSlot
                objectName: "dockerSection"
                width: parent.width
                visible: page.info.mainSlot === "docker"
                spacing: 16

                DockerSection {
                    id: dockerContent
                    width: parent.width
                    appModel: page.model
                    ruleId: page.ruleID
                    onDeleteRequested: (itemId) => presenterObject.askToDeleteDockerItem(itemId)
                }
            }
            Row {
                objectName: "inventoryLoadingRow"
                visible: page.info.mainSlot === "docker" && page.info.hasDockerInventory !== true
                         && page.info.isLoadingInventory === true
                topPadding: 8
                spacing: 8
                SmallSpinner { anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Texts.app("正在读取镜像/容器/数据卷清单…")
                    font.pixelSize: 13
                    color: Theme.secondary
                }
            }

            // Main slot: the empty state.
            Item {
                objectName: "emptyState"
                visible: page.info.mainSlot === "empty"
                width: parent.width
                height: visible ? 40 + emptyNote.height : 0
                ContentUnavailable {
                    id: emptyNote
                    y: 40
                    width: parent.width - 40
                    anchors.horizontalCenter: parent.horizontalCenter
                    symbol: "sparkles"
                    title: Texts.app("此项没有缓存")
                    description: Texts.app("目录不存在或已被清理")
                }
            }

            // Main slot: the selection bar and the entries card.
            RowLayout {
                objectName: "selectionBar"
                width: parent.width
                visible: page.info.showsSelectionBar === true
                StandardButton {
                    objectName: "selectAllButton"
                    text: page.info.selectAllTitle || ""
                    enabled: page.info.selectAllEnabled === true
                    onClicked: presenterObject.toggleAll()
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "selectionText"
                    text: page.info.selectionText || ""
                    font.pixelSize: 12
                    color: Theme.secondary
                }
            }
            EntriesCard {
                width: parent.width
                visible: page.info.mainSlot === "entries"
                presenter: presenterObject
                flickable: scroll
            }

            // Sessions slot.
            Column {
                id: sessionsSlot
                objectName: "sessionsSection"
                width: parent.width
                visible: page.info.showsSessions === true
                spacing: 16

                TopSessionsCard {
                    width: parent.width
                    appModel: page.model
                    ruleId: page.ruleID
                }
            }
        }
    }

    ConfirmationDialog {
        objectName: "dockerDeleteDialog"
        shown: presenterObject.hasPendingDockerItem
        titleText: presenterObject.pendingDockerTitle
        message: presenterObject.pendingDockerMessage
        onConfirmed: presenterObject.confirmDockerDelete()
        onDismissed: presenterObject.cancelDockerDelete()
    }
}

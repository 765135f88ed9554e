import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brimwell

// The worktree rule's page section: the checking row while the first discovery runs, the empty state
// when no worktree was found, or the summary chips and one card per main repository, largest first.
// A row's delete button asks here; confirming removes the worktree through the model.
Column {
    id: root

    required property AppModel appModel

    readonly property WorktreeSectionPresenter presenter: presenterObject
    // The row awaiting the removal confirmation ({path, deleteTitle, deleteWarning,
    // deleteButtonTitle} as the row showed them), null for none.
    property var pendingDelete: null

    readonly property color tertiary: Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b,
                                              Theme.secondary.a * 0.52)

    objectName: "worktreeSectionContent"
    spacing: 12

    WorktreeSectionPresenter {
        id: presenterObject
        model: root.appModel
    }

    Row {
        objectName: "worktreeCheckingRow"
        visible: presenterObject.state === "checking"
        topPadding: 8
        spacing: 8
        SmallSpinner {
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Texts.app("正在检查各 worktree 的 git 状态…")
            font.pixelSize: 13
            color: Theme.secondary
        }
    }

    Item {
        objectName: "worktreeEmptyState"
        visible: presenterObject.state === "empty"
        width: root.width
        height: visible ? 40 + note.height : 0
        ContentUnavailable {
            id: note
            y: 40
            width: parent.width - 40
            anchors.horizontalCenter: parent.horizontalCenter
            symbol: "sparkles"
            title: Texts.app("没有派生 worktree")
            description: Texts.app("会话库里的主仓都没有登记 worktree")
        }
    }

    Row {
        objectName: "worktreeSummary"
        visible: presenterObject.state === "list"
        spacing: 8
        Repeater {
            // The chips and cards are built while the section shows.
            model: root.visible ? presenterObject.summary : null
            delegate: Rectangle {
                id: chip
                required property string text
                required property string colorName
                required property color textLight
                required property color textDark
                readonly property color tint: Theme.system(colorName)
                objectName: "summaryChip"
                implicitWidth: chipText.implicitWidth + 18
                implicitHeight: chipText.implicitHeight + 7
                radius: height / 2
                color: Qt.rgba(tint.r, tint.g, tint.b, 0.16)
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: chip.text
                    font.pixelSize: 10
                    font.weight: Font.Medium
                    color: Theme.dark ? chip.textDark : chip.textLight
                }
            }
        }
    }

    Repeater {
        model: root.visible ? presenterObject.groups : null
        delegate: WorktreeRepoCard {
            width: root.width
            barColor: Theme.system(presenterObject.barColor)
            onDeleteRequested: (row) => {
                presenterObject.askToRemove(row.path)
                root.pendingDelete = row
            }
        }
    }

    ConfirmationDialog {
        objectName: "worktreeDeleteDialog"
        shown: root.pendingDelete !== null
        titleText: root.pendingDelete ? root.pendingDelete.deleteTitle : ""
        message: root.pendingDelete ? root.pendingDelete.deleteWarning : ""
        confirmText: root.pendingDelete ? root.pendingDelete.deleteButtonTitle : Texts.app("删除")
        onConfirmed: {
            if (root.pendingDelete)
                presenterObject.confirmRemove()
            root.pendingDelete = null
        }
        onDismissed: {
            presenterObject.cancelRemove()
            root.pendingDelete = null
        }
    }
}

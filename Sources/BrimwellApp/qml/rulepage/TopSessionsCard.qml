import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brimwell

// The largest session logs of a session rule's page: a selection bar over the ticked files, a card
// with one row per file, and the confirmations of the batch and the single removal. The ticks are
// the page's own (kept in the presenter) and start empty for every rule.
Column {
    id: root

    required property AppModel appModel
    required property string ruleId

    readonly property TopSessionsPresenter presenter: presenterObject
    property bool confirmBatchDelete: false
    // The path of the file awaiting the single-removal confirmation, "" for none.
    property string pendingDeleteID: ""
    property string pendingDeleteTitle: ""

    objectName: "topSessionsCard"
    spacing: 10

    TopSessionsPresenter {
        id: presenterObject
        model: root.appModel
        ruleId: root.ruleId
    }

    onRuleIdChanged: {
        confirmBatchDelete = false
        pendingDeleteID = ""
    }

    RowLayout {
        objectName: "sessionSelectionBar"
        width: root.width
        visible: presenterObject.listed

        StandardButton {
            objectName: "sessionSelectAllButton"
            text: presenterObject.selectAllTitle
            onClicked: presenterObject.toggleAll()
        }
        StandardButton {
            objectName: "sessionDeleteSelectedButton"
            visible: presenterObject.selectedCount > 0
            text: Texts.app("删除所选")
            onClicked: root.confirmBatchDelete = true
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: "sessionSelectionText"
            text: presenterObject.barText
            font.pixelSize: 12
            color: Theme.secondary
        }
    }

    Rectangle {
        width: root.width
        height: cardColumn.implicitHeight + 20
        radius: 12
        color: Theme.card
        border.width: 1
        border.color: Theme.cardStroke
        clip: true

        Column {
            id: cardColumn
            x: 14
            y: 10
            width: parent.width - 28

            RowLayout {
                width: parent.width
                spacing: 8
                Text {
                    text: Texts.app("最大的会话")
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: Theme.primary
                }
                Item {
                    Layout.fillWidth: true
                    implicitHeight: 16
                }
                SmallSpinner {
                    objectName: "sessionsLoading"
                    visible: root.appModel.isLoadingTopSessions
                }
            }

            Column {
                objectName: "sessionRows"
                width: parent.width
                visible: presenterObject.rows.count > 0
                topPadding: 8

                Repeater {
                    // The rows are built while the card shows.
                    model: root.visible ? presenterObject.rows : null
                    delegate: Column {
                        id: block
                        required property string path
                        required property string url
                        required property string name
                        required property string fileName
                        required property string sizeText
                        required property bool selected
                        required property string deleteTitle
                        required property string deleteToolTip
                        required property bool last
                        width: cardColumn.width

                        TopSessionRow {
                            width: parent.width
                            url: block.url
                            name: block.name
                            fileName: block.fileName
                            sizeText: block.sizeText
                            selected: block.selected
                            deleteToolTip: block.deleteToolTip
                            onToggled: presenterObject.toggle(block.path)
                            onDeleteRequested: {
                                presenterObject.askToDeleteOne(block.path)
                                root.pendingDeleteTitle = block.deleteTitle
                                root.pendingDeleteID = block.path
                            }
                        }
                        CardDivider {
                            width: parent.width
                            inset: 30
                            visible: !block.last
                        }
                    }
                }
            }
        }
    }

    ConfirmationDialog {
        objectName: "sessionBatchDialog"
        shown: root.confirmBatchDelete
        titleText: presenterObject.batchTitle
        message: Texts.app("将所选会话文件移到废纸篓;之后无法在对应工具里 resume 这些对话。")
        onConfirmed: {
            presenterObject.deleteSelected()
            root.confirmBatchDelete = false
        }
        onDismissed: root.confirmBatchDelete = false
    }

    ConfirmationDialog {
        objectName: "sessionDeleteDialog"
        shown: root.pendingDeleteID.length > 0
        titleText: root.pendingDeleteTitle
        message: Texts.app("将该会话文件移到废纸篓;之后无法在对应工具里 resume 这份对话。")
        onConfirmed: {
            presenterObject.deleteOne(root.pendingDeleteID)
            root.pendingDeleteID = ""
        }
        onDismissed: root.pendingDeleteID = ""
    }
}

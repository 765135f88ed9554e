import QtQuick
import QtQuick.Controls.Basic
import Brimwell

// The list of a rule's entries: one row per shown entry, the expand or collapse button of a long
// list, the footnote on entries it does not list, and the confirmation of a single entry's removal.
// Collapsing scrolls the page back to the card's top ("entries-card-top"). The rows are a list view
// over the presenter's entry list, so a change touches only the rows it concerns, and only the rows
// in or near the page's visible area are built: the list view is as tall as the page's view and
// follows its scrolling inside an area as tall as all the rows (a long list holds hundreds).
Rectangle {
    id: card
    required property RulePagePresenter presenter
    // The page's scroll view, scrolled by the collapse button.
    property Flickable flickable: null
    readonly property string scrollID: "entries-card-top"
    readonly property var cardEnd: presenter.cardEnd
    // The page's values the rows share.
    readonly property var page: presenter.page
    property bool springing: false

    objectName: "entriesCard"
    radius: 12
    color: Theme.card
    border.width: 1
    border.color: Theme.cardStroke
    clip: true
    implicitHeight: column.implicitHeight
    height: implicitHeight

    Behavior on height {
        enabled: card.springing
        NumberAnimation {
            duration: Spring.duration
            easing: Spring.standard
            onRunningChanged: if (!running) card.springing = false
        }
    }

    function expand() {
        springing = true
        presenter.entriesExpanded = true
    }

    function collapse() {
        if (flickable) {
            const top = card.mapToItem(flickable.contentItem, 0, 0).y
            flickable.contentY = Math.max(0, Math.min(top, flickable.contentHeight - flickable.height))
        }
        springing = true
        presenter.entriesExpanded = false
    }

    Column {
        id: column
        width: parent.width

        Item {
            id: rowsArea
            objectName: "entryRows"
            width: parent.width
            height: rowList.count > 0 ? rowList.contentHeight : 0
            // Where the page's view stands over the area, and the slice of it the list view shows.
            readonly property real topInPage: card.y + (card.parent ? card.parent.y : 0)
            readonly property real viewTop: card.flickable ? card.flickable.contentY - topInPage : 0
            readonly property real viewHeight: card.flickable ? card.flickable.height : height
            readonly property real sliceTop: Math.max(0, Math.min(viewTop, height - viewHeight))

            ListView {
                id: rowList
                y: rowsArea.sliceTop
                width: parent.width
                height: Math.max(rowsArea.viewHeight, 1)
                contentY: rowsArea.sliceTop
                interactive: false
                currentIndex: -1
                reuseItems: false
                model: card.presenter.entries
                delegate: Column {
                    id: rowBlock
                    required property string entryID
                    required property string name
                    required property string sizeText
                    required property real fraction
                    required property bool selected
                    required property string deleteToolTip
                    required property bool last
                    width: rowList.width
                    DetailEntryRow {
                        width: parent.width
                        presenter: card.presenter
                        entryID: rowBlock.entryID
                        name: rowBlock.name
                        sizeText: rowBlock.sizeText
                        fraction: rowBlock.fraction
                        selected: rowBlock.selected
                        deleteToolTip: rowBlock.deleteToolTip
                        checkStyle: card.page.reportOnly === true ? "dot" : "check"
                        barColor: Theme.system(card.page.styleColor || "blue")
                        showsDelete: card.page.deletesEntries === true
                    }
                    CardDivider {
                        width: parent.width
                        visible: !rowBlock.last
                    }
                }
            }
        }

        CardDivider {
            width: parent.width
            visible: expandButton.visible || collapseButton.visible
        }
        CardButton {
            id: expandButton
            objectName: "expandButton"
            visible: card.cardEnd.expandVisible === true
            symbol: "chevron.down"
            text: card.cardEnd.expandText || ""
            onClicked: card.expand()
        }
        CardButton {
            id: collapseButton
            objectName: "collapseButton"
            visible: card.cardEnd.collapseVisible === true
            symbol: "chevron.up"
            text: Texts.app("收起")
            onClicked: card.collapse()
        }

        CardDivider {
            width: parent.width
            visible: footnote.visible
        }
        Text {
            id: footnote
            objectName: "entriesFootnote"
            visible: card.cardEnd.footnoteVisible === true
            width: parent.width
            leftPadding: 14
            rightPadding: 14
            topPadding: 8
            bottomPadding: 8
            wrapMode: Text.Wrap
            text: card.cardEnd.footnoteText || ""
            font.pixelSize: 10
            color: Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b, Theme.secondary.a * 0.52)
        }
    }

    ConfirmationDialog {
        id: entryDelete
        objectName: "entryDeleteDialog"
        shown: card.presenter.hasPendingEntry
        titleText: card.presenter.pendingEntryTitle
        message: card.page.entryDeleteMessage || ""
        onConfirmed: card.presenter.confirmEntryDelete()
        onDismissed: card.presenter.cancelEntryDelete()
    }

    component CardButton: AbstractButton {
        id: button
        property string symbol
        width: column.width
        focusPolicy: Qt.NoFocus
        leftPadding: 14
        rightPadding: 14
        topPadding: 8
        bottomPadding: 8
        background: Item {}
        contentItem: Row {
            spacing: 6
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: button.symbol
                pointSize: 10
                weight: Font.DemiBold
                color: Theme.secondary
            }
            Text {
                objectName: "cardButtonText"
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font.pixelSize: 10
                color: Theme.secondary
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Brimwell

// The compact disk status of the bottom bar: volume, a small bar and the free space. Hovering it
// shows the disk detail in a popover.
Item {
    id: segment

    required property BottomBarPresenter presenter
    // The pointer is over the row (gaps included); the popover shows while it is.
    property bool hovering: false
    readonly property alias popover: popover

    objectName: "diskStatus"
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    HoverHandler {
        onHoveredChanged: segment.hovering = hovered
    }

    onHoveringChanged: {
        if (hovering)
            popover.open()
        else
            popover.close()
    }

    Row {
        id: row
        spacing: 8
        SymbolImage {
            anchors.verticalCenter: parent.verticalCenter
            name: "internaldrive"
            pointSize: 10
            color: Theme.secondary
        }
        Text {
            objectName: "volumeName"
            anchors.verticalCenter: parent.verticalCenter
            text: segment.presenter.volumeName
            font.pixelSize: 12
            font.weight: Font.Medium
            color: Theme.primary
        }
        DiskSegmentedBar {
            anchors.verticalCenter: parent.verticalCenter
            width: 150
            height: 6
            otherUsed: segment.presenter.otherUsed
            reportOnly: segment.presenter.reportOnly
            cleanable: segment.presenter.cleanable
            available: segment.presenter.available
            total: segment.presenter.total
            dark: Theme.dark
        }
        Text {
            objectName: "diskRemaining"
            anchors.verticalCenter: parent.verticalCenter
            text: segment.presenter.diskRemaining
            font.pixelSize: 12
            color: Theme.secondary
        }
    }

    // Anchored to the row with its arrow on the top edge; with no room below the row (the bar
    // sits on the window's lower edge) it opens above it. Where is worked out each time it opens,
    // and again while it shows when its height or the window's changes: the row's place in the
    // window is known only once the bar is laid out, which a content built anew after a language
    // switch is not yet when its bindings are first evaluated (and a binding would not see the row
    // move).
    Popup {
        id: popover
        objectName: "diskPopover"
        width: 340
        padding: 0
        x: (segment.width - width) / 2

        function place() {
            const window = segment.Window.window
            const bottom = window ? segment.mapToItem(null, 0, segment.height).y : 0
            const roomBelow = !window || bottom + 8 + implicitHeight <= window.height
            y = roomBelow ? segment.height + 8 : -implicitHeight - 8
        }

        onAboutToShow: place()
        onImplicitHeightChanged: if (visible) place()
        Connections {
            target: popover.visible ? segment.Window.window : null
            function onHeightChanged() { popover.place() }
        }
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        onClosed: segment.hovering = false

        background: Rectangle {
            radius: 10
            color: Theme.popover
            border.width: 1
            border.color: Theme.cardStroke
        }
        contentItem: DiskBar {
            width: popover.width
            presenter: segment.presenter
        }
    }
}

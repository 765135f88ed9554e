import QtQuick
import QtQuick.Controls.Basic
import Brimwell

// The disk detail of the popover: volume and free space of the total, the four-part bar, the
// legends of cleanable and report-only space, and what cleaning would free.
Column {
    id: detail

    required property BottomBarPresenter presenter

    objectName: "diskBar"
    padding: 14
    spacing: 8

    Item {
        width: detail.width - 28
        height: Math.max(volume.implicitHeight, remaining.implicitHeight)

        Row {
            spacing: 6
            anchors.verticalCenter: parent.verticalCenter
            SymbolImage {
                anchors.verticalCenter: parent.verticalCenter
                name: "internaldrive"
                pointSize: 10
                color: Theme.secondary
            }
            Text {
                id: volume
                objectName: "diskVolumeName"
                anchors.verticalCenter: parent.verticalCenter
                text: detail.presenter.volumeName
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Theme.primary
            }
        }
        Text {
            id: remaining
            objectName: "diskRemainingOfTotal"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: detail.presenter.diskRemainingOfTotal
            font.pixelSize: 11
            color: Theme.secondary

            HoverHandler {
                id: remainingHover
            }
            ToolTip.visible: remainingHover.hovered
            ToolTip.text: detail.presenter.diskToolTip
            ToolTip.delay: 600
        }
    }

    DiskSegmentedBar {
        width: detail.width - 28
        height: 8
        otherUsed: detail.presenter.otherUsed
        reportOnly: detail.presenter.reportOnly
        cleanable: detail.presenter.cleanable
        available: detail.presenter.available
        total: detail.presenter.total
        dark: Theme.dark
    }

    Row {
        spacing: 12

        Row {
            spacing: 5
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 5
                radius: 2.5
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.accentA }
                    GradientStop { position: 1; color: Theme.accentB }
                }
            }
            Text {
                objectName: "cleanableLegend"
                text: detail.presenter.cleanableLegend
                font.pixelSize: 10
                color: Theme.secondary
            }
        }
        Row {
            spacing: 5
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 10
                height: 5
                radius: 2.5
                color: {
                    const c = Theme.system("orange")
                    return Qt.rgba(c.r, c.g, c.b, 0.55)
                }
            }
            Text {
                objectName: "reportOnlyLegend"
                text: detail.presenter.reportOnlyLegend
                font.pixelSize: 10
                color: Theme.secondary
            }
        }
    }

    Text {
        objectName: "cleanableHint"
        visible: detail.presenter.hint.length > 0
        width: detail.width - 28
        wrapMode: Text.Wrap
        text: detail.presenter.hint
        font.pixelSize: 10
        // The secondary style, kept readable: the platform's tertiary grey is too faint on the light
        // popover.
        color: Theme.readable(Theme.secondary, Theme.popover)
    }
}

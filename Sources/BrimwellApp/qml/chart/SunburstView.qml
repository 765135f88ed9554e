import QtQuick
import Brimwell

// The radial chart of the scan results at the model's route: the drawing, the centre label, the
// tooltip of the hovered sector, and the pointer handling. Geometry and state live in SunburstState.
Item {
    id: root
    objectName: "sunburstView"

    required property AppModel model
    // The state behind the chart, for the window and tests.
    readonly property alias chartState: chart

    SunburstState {
        id: chart
        model: root.model
        viewSize: Qt.size(root.width, root.height)
        centerLabelNaturalWidth: bigNumber.implicitWidth
        captionNaturalWidth: centerRow.implicitWidth
    }

    MorphCanvas {
        id: canvas
        objectName: "morphCanvas"
        anchors.fill: parent
        chart: root.chartState
        progress: chart.morphProgress
        hoverID: chart.hoverID
        light: !Theme.dark
    }

    // The centre label: the number over the caption row, the pair centred in the chart. Each shrinks
    // on its own to fit the innermost ring, so a wide number leaves the caption at its size.
    Item {
        id: centerLabel
        objectName: "centerLabel"

        readonly property real gap: 3
        // The heights as drawn, and the top of the pair.
        readonly property real shownHeight: height * scale
        readonly property real captionHeight: centerCaption.height * centerCaption.scale
        readonly property real pairTop: (root.height - shownHeight - gap - captionHeight) / 2

        x: (root.width - width) / 2
        y: pairTop + (shownHeight - height) / 2
        width: bigNumber.implicitWidth
        height: bigNumber.implicitHeight
        scale: chart.labelScale
        visible: !chart.centerEmpty

        AnimatedBytes {
            id: bigNumber
            objectName: "centerBytes"
            bytes: chart.centerBytes
            size: 22
            weight: Font.Bold
            design: "rounded"
            gradient: chart.centerGradient
        }
    }

    Item {
        id: centerCaption
        objectName: "centerCaption"
        x: (root.width - width) / 2
        y: centerLabel.pairTop + centerLabel.shownHeight + centerLabel.gap
           + (centerLabel.captionHeight - height) / 2
        width: centerRow.implicitWidth
        height: centerRow.implicitHeight
        scale: chart.captionScale
        visible: !chart.centerEmpty

        Row {
            id: centerRow
            objectName: "centerRow"
            spacing: 6

            SmallSpinner {
                objectName: "centerSpinner"
                visible: chart.centerBusy
                width: 10
                height: 10
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "centerText"
                text: chart.centerText
                font.pixelSize: 10
                color: Theme.secondary
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    // Above the centre label, on the opaque surface every tooltip of the window shows on.
    Item {
        id: tooltip
        objectName: "tooltip"
        visible: chart.tooltipShown
        x: chart.tooltipCenter.x - width / 2
        y: chart.tooltipCenter.y - height / 2
        width: tooltipColumn.implicitWidth + 20
        height: tooltipColumn.implicitHeight + 12

        ToolTipPlate {
            anchors.fill: parent
            radius: 8
        }

        Column {
            id: tooltipColumn
            x: 10
            y: 6
            spacing: 2

            Text {
                objectName: "tooltipTitle"
                text: chart.tooltipTitle
                font.pixelSize: 10
                font.weight: Font.Medium
                color: Theme.primary
            }
            Text {
                text: chart.tooltipBytes
                font.pixelSize: 10
                color: Theme.secondary
            }
            Text {
                objectName: "tooltipHint"
                visible: chart.tooltipHint.length > 0
                text: chart.tooltipHint
                font.pixelSize: 10
                color: Theme.secondary
                opacity: 0.7
            }
        }

    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton
        onPositionChanged: mouse => chart.hover(mouse.x, mouse.y)
        onExited: chart.leave()
        onClicked: mouse => chart.tap(mouse.x, mouse.y)
    }
}

import QtQuick
import QtQuick.Templates as T
import Brimwell

// The radial chart of the scan results at the model's route: the drawing, the centre label, the
// tooltip of the hovered sector, and the pointer handling. Geometry and state live in SunburstState.
Item {
    id: root
    objectName: "sunburstView"

    required property AppModel model
    // The state behind the chart, for the window and tests.
    readonly property alias chartState: chart
    // The window's top layer (its overlay), once the view is in a window.
    readonly property Item topLayer: Window.window ? T.Overlay.overlay : null

    SunburstState {
        id: chart
        model: root.model
        viewSize: Qt.size(root.width, root.height)
        centerLabelNaturalWidth: bigNumber.implicitWidth
        captionNaturalWidth: centerCaption.width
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

    // The centre label: the number over the caption, the pair centred in the chart. The number
    // shrinks to fit the innermost ring; the caption keeps its size and wraps instead.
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

    CenterCaption {
        id: centerCaption
        objectName: "centerCaption"
        x: (root.width - width) / 2
        y: centerLabel.pairTop + centerLabel.shownHeight + centerLabel.gap
           + (centerLabel.captionHeight - height) / 2
        text: chart.centerText
        busy: chart.centerBusy
        wrapWidth: chart.captionWrapWidth
        scale: chart.captionScale
        visible: !chart.centerEmpty
    }

    // In the window's top layer, so it draws above every panel of the window, on the opaque surface
    // every tooltip of the window shows on; as wide as its lines, wrapped at the tooltips' width, and
    // kept inside the window.
    Item {
        id: tooltip
        objectName: "tooltip"

        readonly property real padding: 10
        // The width of its longest line unwrapped.
        readonly property real naturalWidth: Math.ceil(Math.max(titleMetrics.advanceWidth, bytesMetrics.advanceWidth,
                                                                tooltipHint.visible ? hintMetrics.advanceWidth : 0))
        // The centre that the chart asks for, in the layer's coordinates (the pointer moves with
        // every change of it), and the corner that keeps the tooltip inside the window.
        readonly property point place: chart.tooltipTopLeft(
                                           root.mapToItem(parent, chart.tooltipCenter.x, chart.tooltipCenter.y),
                                           Qt.size(width, height), Qt.size(parent.width, parent.height))

        parent: root.topLayer ? root.topLayer : root
        visible: chart.tooltipShown
        x: place.x
        y: place.y
        width: Math.min(naturalWidth + 2 * padding, ToolTipLook.maximumWidth)
        height: tooltipColumn.implicitHeight + 12

        TextMetrics {
            id: titleMetrics
            font: tooltipTitle.font
            text: tooltipTitle.text
        }
        TextMetrics {
            id: bytesMetrics
            font: tooltipBytes.font
            text: tooltipBytes.text
        }
        TextMetrics {
            id: hintMetrics
            font: tooltipHint.font
            text: tooltipHint.text
        }

        ToolTipPlate {
            anchors.fill: parent
            radius: 8
        }

        Column {
            id: tooltipColumn
            x: tooltip.padding
            y: 6
            width: tooltip.width - 2 * tooltip.padding
            spacing: 2

            Text {
                id: tooltipTitle
                objectName: "tooltipTitle"
                width: parent.width
                text: chart.tooltipTitle
                font.pixelSize: 10
                font.weight: Font.Medium
                color: Theme.primary
                wrapMode: Text.Wrap
            }
            Text {
                id: tooltipBytes
                width: parent.width
                text: chart.tooltipBytes
                font.pixelSize: 10
                color: Theme.secondary
                wrapMode: Text.Wrap
            }
            Text {
                id: tooltipHint
                objectName: "tooltipHint"
                width: parent.width
                visible: chart.tooltipHint.length > 0
                text: chart.tooltipHint
                font.pixelSize: 10
                color: Theme.secondary
                opacity: 0.7
                wrapMode: Text.Wrap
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

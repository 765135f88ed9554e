import QtQuick
import Brimwell

// The caption under the chart's centre number, with the progress spinner beside it while a scan
// runs. It keeps its own size: a caption wider than `wrapWidth` takes a second line (after its " · "
// separator when it has one) instead of shrinking.
Item {
    id: caption

    property string text
    property bool busy
    property real wrapWidth

    width: row.implicitWidth
    height: row.implicitHeight

    TextMetrics {
        id: oneLine
        font: label.font
        text: caption.text
    }

    Row {
        id: row
        objectName: "centerRow"
        spacing: 6

        SmallSpinner {
            id: spinner
            objectName: "centerSpinner"
            visible: caption.busy
            width: 10
            height: 10
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: label
            objectName: "centerText"
            // What the spinner leaves the text.
            readonly property real room: Math.max(0, caption.wrapWidth - (spinner.visible ? spinner.width
                                                                                           + row.spacing : 0))
            readonly property bool wraps: oneLine.advanceWidth > room + 0.5
            // The shown text: the caption, broken after its separator when it needs two lines.
            readonly property string shownText: wraps ? caption.text.replace(" · ", " ·\n") : caption.text
            width: Math.min(Math.ceil(oneLine.advanceWidth), room)
            text: shownText
            font.pixelSize: 10
            color: Theme.secondary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}

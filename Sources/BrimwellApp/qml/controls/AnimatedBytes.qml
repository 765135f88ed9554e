import QtQuick
import Brimwell

// A byte count whose changed digits roll up (larger) or down (smaller) in the standard spring.
// Digits sit in cells of one width, so the text does not jitter while it changes.
Row {
    id: root
    property double bytes: 0
    property real size: 13
    property int weight: Font.Normal
    // "default" or "rounded"; the interface face has no rounded design, so both draw the same.
    property string design: "default"
    property bool gradient: false

    readonly property string text: Texts.bytes(bytes)
    property double previousBytes: bytes
    property bool rollingUp: true

    objectName: "animatedBytes"
    spacing: 0

    onBytesChanged: {
        rollingUp = bytes >= previousBytes
        previousBytes = bytes
    }

    FontMetrics {
        id: metrics
        font.pixelSize: root.size
        font.weight: root.weight
    }
    readonly property real digitWidth: {
        var widest = 0
        for (var d = 0; d < 10; ++d)
            widest = Math.max(widest, metrics.advanceWidth(String(d)))
        return widest
    }

    Repeater {
        model: root.text.length
        delegate: Item {
            id: cell
            required property int index
            readonly property string character: root.text.charAt(index)
            readonly property bool isDigit: character >= "0" && character <= "9"
            property string shown: character
            property string leaving: ""
            property real offset: 0

            width: isDigit ? root.digitWidth : metrics.advanceWidth(character)
            height: metrics.height
            clip: true

            onCharacterChanged: {
                if (!isDigit || shown === character) {
                    shown = character
                    return
                }
                leaving = shown
                shown = character
                roll.stop()
                offset = root.rollingUp ? height : -height
                roll.start()
            }

            NumberAnimation {
                id: roll
                target: cell
                property: "offset"
                to: 0
                duration: Spring.duration
                easing: Spring.standard
            }

            readonly property color ink: root.gradient
                                         ? Theme.accentAt(root.width > 0 ? (cell.x + cell.width / 2) / root.width : 0)
                                         : Theme.primary

            Text {
                text: cell.leaving
                visible: cell.offset !== 0
                y: cell.offset - (cell.offset > 0 ? cell.height : -cell.height)
                width: cell.width
                horizontalAlignment: Text.AlignHCenter
                font: metrics.font
                color: cell.ink
            }
            Text {
                text: cell.shown
                y: cell.offset
                width: cell.width
                horizontalAlignment: Text.AlignHCenter
                font: metrics.font
                color: cell.ink
            }
        }
    }
}

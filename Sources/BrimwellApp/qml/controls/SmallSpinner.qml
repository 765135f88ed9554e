import QtQuick
import Brimwell

// The platform's small indeterminate progress indicator: a ring of spokes, darkest at the head and
// fading behind it, that turns a spoke at a time while it is shown and running.
Item {
    id: spinner

    property bool running: true
    property color color: Theme.secondary
    readonly property int spokes: 8
    // The spoke the head stands on; the whole ring turns with it.
    property int step: 0

    implicitWidth: 16
    implicitHeight: 16
    rotation: step * 360 / spokes

    Repeater {
        model: spinner.spokes

        Item {
            required property int index
            width: spinner.width
            height: spinner.height
            rotation: index * 360 / spinner.spokes

            Rectangle {
                width: Math.max(1.5, spinner.width * 0.13)
                height: spinner.height * 0.3
                x: (parent.width - width) / 2
                radius: width / 2
                color: spinner.color
                // The head at full strength, the spokes behind it (counter-clockwise) fading.
                opacity: 1 - ((spinner.spokes - parent.index) % spinner.spokes) / spinner.spokes * 0.85
            }
        }
    }

    NumberAnimation on step {
        from: 0
        to: spinner.spokes
        duration: 800
        loops: Animation.Infinite
        running: spinner.running && spinner.visible
    }
}

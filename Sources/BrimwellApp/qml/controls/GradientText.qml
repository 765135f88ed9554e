import QtQuick
import Brimwell

// A one-line text filled with the accent gradient from its leading to its trailing edge (one colour
// per character), or drawn in `plainColor` when `gradient` is false.
Row {
    id: root
    property string text
    property font font
    property bool gradient: true
    property color plainColor: Theme.primary

    Repeater {
        model: root.text.length
        Text {
            required property int index
            text: root.text.charAt(index)
            font: root.font
            color: root.gradient ? Theme.accentAt(root.width > 0 ? (x + width / 2) / root.width : 0)
                                 : root.plainColor
        }
    }
}

import QtQuick
import Brimwell

// A one-pixel divider across a card, inset at its leading edge.
Item {
    property real inset: 44
    implicitHeight: 1
    Rectangle {
        x: parent.inset
        width: parent.width - parent.inset
        height: 1
        color: Theme.cardStroke
    }
}

import QtQuick
import Brimwell

// The text of the shared tooltip: its note in the tooltip's font and the primary colour, wrapped
// once it would be wider than `maximumWidth`.
Item {
    id: part
    required property QtObject tip
    required property real maximumWidth

    objectName: "toolTipText"
    implicitWidth: Math.min(label.implicitWidth, maximumWidth)
    implicitHeight: label.contentHeight

    Text {
        id: label
        objectName: "toolTipLabel"
        width: part.width
        text: part.tip.text
        font: part.tip.font
        wrapMode: Text.Wrap
        color: Theme.primary
    }
}

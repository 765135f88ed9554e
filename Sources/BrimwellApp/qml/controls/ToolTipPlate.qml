import QtQuick
import Brimwell

// The background of the shared tooltip: the popover surface with a hairline border.
Rectangle {
    objectName: "toolTipPlate"
    radius: 4
    color: Theme.popover
    border.width: 1
    border.color: Theme.cardStroke
}

import QtQuick
import QtQuick.Controls.Basic
import Brimwell

// The divider between groups of an AppMenu.
MenuSeparator {
    topPadding: 4
    bottomPadding: 4
    leftPadding: 8
    rightPadding: 8
    contentItem: Rectangle {
        implicitHeight: 1
        color: Theme.cardStroke
    }
}

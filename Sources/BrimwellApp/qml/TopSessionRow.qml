import QtQuick
import QtQuick.Controls.Basic
import Brimwell

// One session log of the largest-sessions card: the shared row look with the check circle of the
// page's tick, the session's name over its file name, and the reveal and delete buttons; no size
// bar, hover fill or context menu.
DetailRow {
    id: row

    // {id, url, name, fileName, sizeText, selected, deleteTitle, deleteToolTip, last}
    required property var info

    objectName: "sessionRow"
    leftPadding: 0
    rightPadding: 0
    topPadding: 6
    bottomPadding: 6
    checkStyle: "check"
    selected: info.selected === true
    revealPath: info.url || ""
    showsContextMenu: false
    showsBar: false
    showsHoverFill: false
    sizeText: info.sizeText || ""
    showsDelete: true
    deleteToolTip: info.deleteToolTip || ""

    nameContent: Component {
        Column {
            spacing: 1
            Text {
                objectName: "sessionName"
                width: Math.min(implicitWidth, parent.width)
                elide: Text.ElideRight
                maximumLineCount: 1
                text: row.info.name || ""
                font.pixelSize: 13
                color: Theme.primary
            }
            Text {
                objectName: "sessionFileName"
                width: Math.min(implicitWidth, parent.width)
                elide: Text.ElideRight
                maximumLineCount: 1
                text: row.info.fileName || ""
                font.pixelSize: 10
                color: row.tertiary
            }
            HoverHandler {
                id: nameHover
            }
            ToolTip.visible: nameHover.hovered
            ToolTip.text: row.info.url || ""
            ToolTip.delay: 600
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Brimwell

// One session log of the largest-sessions card: the shared row look with the check circle of the
// page's tick, the session's name over its file name, and the reveal and delete buttons; no size
// bar, hover fill or context menu. The card sets its values from the file's row.
DetailRow {
    id: row

    // The session file's location and its file name; `name`, `sizeText`, `selected` and
    // `deleteToolTip` are the row look's own.
    property string url
    property string fileName

    objectName: "sessionRow"
    leftPadding: 0
    rightPadding: 0
    topPadding: 6
    bottomPadding: 6
    checkStyle: "check"
    revealPath: url
    showsContextMenu: false
    showsBar: false
    showsHoverFill: false
    showsDelete: true

    nameContent: Component {
        Column {
            spacing: 1
            Text {
                objectName: "sessionName"
                width: Math.min(implicitWidth, parent.width)
                elide: Text.ElideRight
                maximumLineCount: 1
                text: row.name
                font.pixelSize: 13
                color: Theme.primary
            }
            Text {
                objectName: "sessionFileName"
                width: Math.min(implicitWidth, parent.width)
                elide: Text.ElideRight
                maximumLineCount: 1
                text: row.fileName
                font.pixelSize: 10
                color: row.tertiary
            }
            HoverHandler {
                id: nameHover
            }
            ToolTip.visible: nameHover.hovered
            ToolTip.text: row.url
            ToolTip.delay: 600
        }
    }
}

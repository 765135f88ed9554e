import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Brimwell

// The row look of the rule page, shared by the entry, session and worktree rows: a check circle (or
// a small dot, or a leading component of the row's own), a one-line name, a flexible space of at
// least 12 points, the reveal button that shows only under the pointer, the size text, the delete
// button, a size bar and a hover fill behind the row, and the context menu "在 Finder 中显示".
// Every part can be switched off or replaced; the defaults are the entry row's.
AbstractButton {
    id: row

    // "check" (the check circle showing `selected`), "dot" (a report-only rule's small dot), or
    // "custom" (the `leading` component).
    property string checkStyle: "check"
    property bool selected: false
    property Component leading: null

    property string name
    property string nameToolTip
    // Replaces the one-line name when set (it is given the available width).
    property Component nameContent: null

    // The file or folder the reveal button and the context menu show in the file manager.
    property string revealPath
    property bool showsContextMenu: true

    property string sizeText
    property color sizeColor: Theme.secondary

    property bool showsDelete: false
    property string deleteToolTip
    property bool deleteEnabled: true
    // Replaces the delete button when set (for example an activity indicator).
    property Component trailing: null

    property bool showsBar: true
    property color barColor: Theme.system("blue")
    property real fraction: 0
    property bool showsHoverFill: true
    // Pressing the row emits `toggled`; a row that is not pressable does nothing when pressed.
    property bool pressable: true

    readonly property bool hovering: hover.hovered
    readonly property color tertiary: Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b,
                                              Theme.secondary.a * 0.52)

    signal toggled()
    signal deleteRequested()

    focusPolicy: Qt.NoFocus
    hoverEnabled: false
    leftPadding: 14
    rightPadding: 14
    topPadding: 9
    bottomPadding: 9
    implicitHeight: topPadding + bottomPadding + Math.max(20, content.implicitHeight)
    onClicked: if (pressable) toggled()

    HoverHandler {
        id: hover
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        enabled: row.showsContextMenu
        onTapped: (point) => menu.popup(row, point.position.x, point.position.y)
    }

    Menu {
        id: menu
        objectName: "rowContextMenu"
        MenuItem {
            objectName: "revealMenuItem"
            text: Texts.app("在 Finder 中显示")
            onTriggered: Finder.reveal(row.revealPath)
        }
    }

    background: Item {
        Rectangle {
            objectName: "hoverFill"
            anchors.fill: parent
            color: row.showsHoverFill && row.hovering ? Theme.rowHover : "transparent"
        }
        Rectangle {
            objectName: "sizeBar"
            visible: row.showsBar
            anchors.left: parent.left
            height: parent.height
            width: parent.width * Math.max(0, Math.min(1, row.fraction))
            readonly property color base: row.barColor
            color: Qt.rgba(base.r, base.g, base.b, 0.1)
        }
    }

    contentItem: RowLayout {
        id: content
        spacing: 12

        Item {
            objectName: "checkCircle"
            readonly property string symbol: row.checkStyle === "dot" ? "circle.fill"
                                             : row.selected ? "checkmark.circle.fill" : "circle"
            visible: row.checkStyle !== "custom" || row.leading !== null
            Layout.preferredWidth: row.checkStyle === "custom" ? leadingLoader.implicitWidth : 18
            Layout.preferredHeight: 18
            Layout.alignment: Qt.AlignVCenter

            AccentSymbol {
                anchors.centerIn: parent
                visible: row.checkStyle === "check" && row.selected
                name: "checkmark.circle.fill"
                pointSize: 15
                dark: Theme.dark
            }
            SymbolImage {
                anchors.centerIn: parent
                visible: row.checkStyle === "check" && !row.selected
                name: "circle"
                pointSize: 15
                color: Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b, Theme.secondary.a * 0.5)
            }
            SymbolImage {
                anchors.centerIn: parent
                visible: row.checkStyle === "dot"
                name: "circle.fill"
                pointSize: 4
                color: row.tertiary
            }
            Loader {
                id: leadingLoader
                anchors.centerIn: parent
                active: row.checkStyle === "custom"
                sourceComponent: row.leading
            }
        }

        Item {
            id: nameArea
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.rightMargin: 0
            implicitHeight: row.nameContent ? nameLoader.implicitHeight : nameText.implicitHeight
            Layout.preferredHeight: implicitHeight

            Text {
                id: nameText
                objectName: "rowName"
                visible: row.nameContent === null
                width: Math.min(implicitWidth, parent.width)
                anchors.verticalCenter: parent.verticalCenter
                text: row.name
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                color: Theme.primary

                HoverHandler {
                    id: nameHover
                }
                ToolTip.visible: nameHover.hovered && row.nameToolTip.length > 0
                ToolTip.text: row.nameToolTip
                ToolTip.delay: 600
            }
            Loader {
                id: nameLoader
                active: row.nameContent !== null
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: row.nameContent
            }
        }

        // The flexible space of at least 12 points (on top of the row's spacing before it).
        Item {
            Layout.preferredWidth: 0
        }

        AbstractButton {
            id: revealButton
            objectName: "revealButton"
            focusPolicy: Qt.NoFocus
            hoverEnabled: true
            opacity: row.hovering ? 1 : 0
            implicitWidth: 18
            implicitHeight: 18
            Layout.alignment: Qt.AlignVCenter
            onClicked: Finder.reveal(row.revealPath)
            background: null
            contentItem: Item {
                SymbolImage {
                    anchors.centerIn: parent
                    name: "magnifyingglass"
                    pointSize: 12
                    color: Theme.secondary
                }
            }
            ToolTip.visible: hovered && opacity > 0
            ToolTip.text: Texts.app("在 Finder 中显示")
            ToolTip.delay: 600
        }

        Text {
            objectName: "rowSize"
            Layout.alignment: Qt.AlignVCenter
            text: row.sizeText
            font.pixelSize: 13
            color: row.sizeColor
        }

        AbstractButton {
            id: deleteButton
            objectName: "deleteButton"
            visible: row.showsDelete && row.trailing === null
            enabled: row.deleteEnabled
            focusPolicy: Qt.NoFocus
            hoverEnabled: true
            implicitWidth: 18
            implicitHeight: 18
            opacity: enabled ? 1 : 0.4
            Layout.alignment: Qt.AlignVCenter
            onClicked: row.deleteRequested()
            background: null
            contentItem: Item {
                SymbolImage {
                    anchors.centerIn: parent
                    name: "trash"
                    pointSize: 13
                    color: Theme.secondary
                }
            }
            ToolTip.visible: hovered && row.deleteToolTip.length > 0
            ToolTip.text: row.deleteToolTip
            ToolTip.delay: 600
        }

        Loader {
            visible: row.showsDelete && row.trailing !== null
            active: row.trailing !== null
            sourceComponent: row.trailing
            Layout.alignment: Qt.AlignVCenter
        }
    }
}

import QtQuick
import QtQuick.Window
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Brimwell

// The window layout: background, top bar, the chart beside the right-hand panel, the bottom bar,
// and the first scan when the model holds no results.
Item {
    id: content
    objectName: "contentView"

    required property AppModel model
    property string language
    property alias showCleanConfirm: bottomBar.showCleanConfirm
    readonly property Updater updater: Updater
    readonly property bool isMac: Qt.platform.os === "osx"

    // The language picker's choice: the root view stores it and rebuilds the content.
    signal languagePicked(string value)

    function pickLanguage(value) {
        if (value === content.language)
            return
        Preferences.setLanguage(value)
        content.languagePicked(value)
    }

    function pickAppearance(value) {
        Preferences.appearanceMode = value
    }

    // The platform's way of naming the command key in a tooltip.
    function shortcutText(text) {
        return isMac ? text : text.replace("⌘", "Ctrl+")
    }

    Component.onCompleted: {
        if (!content.model.hasResults)
            content.model.scan()
    }

    NebulaBackground {
        anchors.fill: parent
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.bottomMargin: bottomBarArea.height
        spacing: 0

        // ---- Top bar ----
        Item {
            id: topBar
            objectName: "topBar"
            Layout.fillWidth: true
            Layout.preferredHeight: 58

            // Dragging the bar outside its controls moves the window.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.LeftButton
                onPressed: if (content.Window.window) content.Window.window.startSystemMove()
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 84
                anchors.rightMargin: 24
                spacing: 12

                BrandMark {
                    objectName: "brandMark"
                    size: 26
                    Layout.preferredWidth: 26
                    Layout.preferredHeight: 26
                }

                Column {
                    spacing: 1
                    Text {
                        objectName: "titleText"
                        text: "Brimwell"
                        font.pixelSize: 15
                        font.bold: true
                        color: Theme.primary
                    }
                    Text {
                        objectName: "subtitleText"
                        text: Texts.app("开发者缓存清理")
                        font.pixelSize: 10
                        color: Theme.secondary
                    }
                }

                Item {
                    Layout.fillWidth: true
                }

                CircleButton {
                    id: rescanButton
                    objectName: "rescanButton"
                    symbol: "arrow.clockwise"
                    enabled: !content.model.isBusy
                    toolTip: content.shortcutText(Texts.app("重新扫描 (⌘R)"))
                    onClicked: content.model.scan()
                }

                CircleButton {
                    id: optionsButton
                    objectName: "optionsButton"
                    symbol: "ellipsis"
                    onClicked: optionsMenu.popup(optionsButton, 0, optionsButton.height + 4)

                    AppMenu {
                        id: optionsMenu
                        objectName: "optionsMenu"

                        AppMenuItem {
                            objectName: "showEmptyItem"
                            text: Texts.app("显示空项")
                            checkable: true
                            checked: content.model.showEmptyRules
                            onTriggered: {
                                content.model.showEmptyRules = checked
                                // A click toggles the mark by itself; it follows the model again.
                                checked = Qt.binding(() => content.model.showEmptyRules)
                            }
                        }
                        AppMenuSeparator {}
                        AppMenu {
                            id: appearanceMenu
                            objectName: "appearanceMenu"
                            title: Texts.app("外观")
                            Instantiator {
                                model: Preferences.appearanceOptions()
                                delegate: AppMenuItem {
                                    required property var modelData
                                    objectName: "appearance." + modelData.value
                                    text: modelData.name
                                    checkable: true
                                    checked: Preferences.appearanceMode === modelData.value
                                    onTriggered: {
                                        content.pickAppearance(modelData.value)
                                        // A click toggles the mark by itself; it marks the stored choice again.
                                        checked = Qt.binding(() => Preferences.appearanceMode === modelData.value)
                                    }
                                }
                                onObjectAdded: (index, object) => appearanceMenu.insertItem(index, object)
                                onObjectRemoved: (index, object) => appearanceMenu.removeItem(object)
                            }
                        }
                        AppMenu {
                            id: languageMenu
                            objectName: "languageMenu"
                            title: Texts.app("语言")
                            Instantiator {
                                model: Preferences.languageOptions()
                                delegate: AppMenuItem {
                                    required property var modelData
                                    objectName: "language." + modelData.value
                                    text: modelData.name
                                    checkable: true
                                    checked: content.language === modelData.value
                                    onTriggered: {
                                        content.pickLanguage(modelData.value)
                                        checked = Qt.binding(() => content.language === modelData.value)
                                    }
                                }
                                onObjectAdded: (index, object) => languageMenu.insertItem(index, object)
                                onObjectRemoved: (index, object) => languageMenu.removeItem(object)
                            }
                        }
                        AppMenuSeparator {}
                        AppMenuItem {
                            objectName: "checkForUpdatesItem"
                            text: Texts.app("检查更新…")
                            enabled: content.updater.canCheckForUpdates
                            onTriggered: content.updater.checkForUpdates()
                        }
                    }
                }
            }
        }

        // ---- Chart and right-hand panel ----
        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 28
            Layout.rightMargin: 28
            spacing: 28

            Item {
                id: chartArea
                objectName: "chartArea"
                Layout.fillWidth: true
                Layout.fillHeight: true

                SunburstView {
                    anchors.fill: parent
                    model: content.model
                }
            }

            Item {
                id: rightPanel
                objectName: "rightPanel"
                Layout.preferredWidth: 540
                Layout.minimumWidth: 540
                Layout.maximumWidth: 540
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignTop

                RightPanel {
                    anchors.fill: parent
                    model: content.model
                }
            }
        }
    }

    // The floating bottom bar: the content above ends where it begins; the background runs on.
    Item {
        id: bottomBarArea
        objectName: "bottomBarArea"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: childrenRect.width
        height: childrenRect.height

        BottomBar {
            id: bottomBar
            model: content.model
            availableWidth: content.width
        }
    }

    Shortcut {
        sequence: "Ctrl+R"
        enabled: !content.model.isBusy
        onActivated: content.model.scan()
    }

    UpdateDialog {
        updater: content.updater
    }

    // A 30-point circular button of the top bar with a symbol on a card-coloured circle.
    component CircleButton: AbstractButton {
        id: button
        property string symbol
        property string toolTip
        implicitWidth: 30
        implicitHeight: 30
        Layout.preferredWidth: 30
        Layout.preferredHeight: 30
        focusPolicy: Qt.NoFocus
        hoverEnabled: true
        opacity: enabled ? 1 : 0.4

        background: Rectangle {
            radius: width / 2
            color: Theme.card
            border.width: 1
            border.color: Theme.cardStroke
        }
        contentItem: Item {
            SymbolImage {
                anchors.centerIn: parent
                name: button.symbol
                pointSize: 14
                weight: Font.DemiBold
                color: Theme.primary
            }
        }
        ToolTip.visible: toolTip.length > 0 && hovered
        ToolTip.text: toolTip
        ToolTip.delay: 600
    }
}

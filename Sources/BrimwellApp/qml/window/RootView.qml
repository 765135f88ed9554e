import QtQuick
import QtQuick.Window
import QtQuick.Controls.Basic
import Brimwell

// One window: owns the window's model and its language choice. The content is built anew when
// the language changes (a Repeater keyed by the language), while the model lives on.
ApplicationWindow {
    id: root
    objectName: "rootView"
    title: Texts.app("Brimwell")
    width: 1200
    height: 760
    minimumWidth: 1080
    minimumHeight: 680
    visible: true

    readonly property AppModel model: appModel
    // The language chosen for this window; its first value is the stored choice.
    property string language: Preferences.currentLanguage()
    // Read by every Theme colour of the views in this window.
    readonly property bool darkAppearance: Preferences.systemDark, Preferences.isDark(Preferences.appearanceMode)
    // Its first use creates the process's updater.
    readonly property Updater updater: Updater

    color: Theme.bgBottom
    locale: Qt.locale(localeName)
    readonly property string localeName: language, Preferences.effectiveLocaleName()

    palette {
        window: Theme.popover
        windowText: Theme.controlText
        base: Theme.controlBase
        text: Theme.controlText
        button: Theme.controlButton
        buttonText: Theme.controlText
        mid: Theme.controlMid
        dark: Theme.controlDark
        light: Theme.controlLight
        highlight: Theme.accentA
        highlightedText: Theme.onAccent
        toolTipBase: Theme.controlButton
        toolTipText: Theme.controlText
    }

    AppModel {
        id: appModel
    }

    // Gives the tooltip every view of the window shares its look.
    Item {
        Component.onCompleted: ToolTipLook.install(ToolTip.toolTip)
    }

    Shortcut {
        sequence: StandardKey.New
        onActivated: AppDelegate.newWindow()
    }

    Repeater {
        model: [root.language]
        delegate: ContentView {
            width: root.contentItem.width
            height: root.contentItem.height
            model: appModel
            language: root.language
            onLanguagePicked: function (value) {
                // Rebuilt after the menu's handler has returned.
                Qt.callLater(function () { root.language = value })
            }
        }
    }
}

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
        window: darkAppearance ? "#26262a" : "#f6f7f9"
        windowText: darkAppearance ? "#ececee" : "#1d1d1f"
        base: darkAppearance ? "#232326" : "#ffffff"
        text: darkAppearance ? "#ececee" : "#1d1d1f"
        button: darkAppearance ? "#3a3a3e" : "#ffffff"
        buttonText: darkAppearance ? "#ececee" : "#1d1d1f"
        mid: darkAppearance ? "#55555a" : "#c8c8cc"
        dark: darkAppearance ? "#1a1a1c" : "#8e8e93"
        light: darkAppearance ? "#48484c" : "#ffffff"
        highlight: Theme.accentA
        highlightedText: Theme.onAccent
        toolTipBase: darkAppearance ? "#3a3a3e" : "#ffffff"
        toolTipText: darkAppearance ? "#ececee" : "#1d1d1f"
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

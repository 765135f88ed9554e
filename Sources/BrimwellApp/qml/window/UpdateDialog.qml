import QtQuick
import QtQuick.Window
import QtQuick.Layouts
import QtQuick.Controls
import QtQuick.Controls.Basic
import Brimwell

// The update check's own dialogs: checking, up to date, a newer version with its link, an error.
// Shown, for every status but idle, by the window the check belongs to (a popup's own attached window
// is null, so the window is the one of the overlay it sits on). Return takes the highlighted button,
// Escape cancels.
Popup {
    id: dialog
    objectName: "updateDialog"

    required property Updater updater
    readonly property var controller: updater.controller
    readonly property string status: controller ? controller.status : "idle"

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 20
    width: 360
    readonly property var hostWindow: parent ? parent.Window.window : null
    visible: status !== "idle" && hostWindow !== null && updater.dialogWindow === hostWindow
    focus: true
    closePolicy: Popup.CloseOnEscape
    onClosed: if (status !== "idle") controller.dismiss()

    // The highlighted button's action.
    function accept() {
        if (status === "updateAvailable")
            controller.openDownload()
        else if (status === "upToDate" || status === "failed")
            controller.dismiss()
    }

    background: Rectangle {
        radius: 12
        color: Theme.popover
        border.width: 1
        border.color: Theme.cardStroke
    }

    contentItem: ColumnLayout {
        spacing: 14
        focus: true
        Keys.onReturnPressed: dialog.accept()
        Keys.onEnterPressed: dialog.accept()
        Text {
            objectName: "updateDialogTitle"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: Theme.primary
            text: {
                switch (dialog.status) {
                case "checking": return Texts.app("正在检查更新…")
                case "upToDate": return Texts.app("已是最新版本")
                case "updateAvailable": return Texts.app("有新版本可用")
                case "failed": return Texts.app("无法检查更新")
                }
                return ""
            }
        }
        Text {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Theme.secondary
            visible: text.length > 0
            text: {
                if (!dialog.controller)
                    return ""
                switch (dialog.status) {
                case "upToDate":
                    return Texts.appFilled("Brimwell %@ 是当前最新的版本。", [dialog.controller.currentVersion])
                case "updateAvailable":
                    return Texts.appFilled("Brimwell %@ 已发布，当前版本为 %@。",
                                           [dialog.controller.latestVersion, dialog.controller.currentVersion])
                case "failed":
                    return Texts.app("无法读取更新源，请稍后再试。")
                }
                return ""
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                text: Texts.app("取消")
                visible: dialog.status === "checking" || dialog.status === "updateAvailable"
                onClicked: dialog.controller.dismiss()
            }
            Button {
                text: Texts.app("下载")
                visible: dialog.status === "updateAvailable"
                highlighted: true
                onClicked: dialog.controller.openDownload()
            }
            Button {
                text: Texts.app("好")
                visible: dialog.status === "upToDate" || dialog.status === "failed"
                highlighted: true
                onClicked: dialog.controller.dismiss()
            }
        }
    }
}

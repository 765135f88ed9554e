import QtQuick
import QtQuick.Layouts
import Brimwell

// A rule's maintenance command: the command line and its explanation, with the button that runs it,
// or the running indicator while it runs.
Rectangle {
    id: card
    required property RulePagePresenter presenter
    readonly property var page: presenter.page

    objectName: "maintenanceCard"
    radius: 10
    color: Theme.card
    border.width: 1
    border.color: Theme.cardStroke
    implicitHeight: layout.implicitHeight + 24

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12

        SymbolImage {
            Layout.alignment: Qt.AlignVCenter
            name: "terminal.fill"
            pointSize: 13
            color: Theme.accentA
        }
        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            Text {
                objectName: "maintenanceCommand"
                width: parent.width
                wrapMode: Text.Wrap
                text: card.page.maintenanceCommand || ""
                font.family: "monospace"
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Theme.primary
            }
            Text {
                objectName: "maintenanceDetail"
                width: parent.width
                wrapMode: Text.Wrap
                text: card.page.maintenanceDetail || ""
                font.pixelSize: 10
                color: Theme.secondary
            }
        }
        Row {
            objectName: "maintenanceRunning"
            Layout.alignment: Qt.AlignVCenter
            visible: card.page.maintenanceRunning === true
            spacing: 6
            SmallSpinner { anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Texts.app("执行中…")
                font.pixelSize: 10
                color: Theme.secondary
            }
        }
        StandardButton {
            objectName: "runButton"
            Layout.alignment: Qt.AlignVCenter
            visible: card.page.maintenanceRunning !== true
            enabled: card.page.runEnabled === true
            text: Texts.app("运行")
            onClicked: card.presenter.runMaintenance()
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Brimwell

// The common look of the page's notices: a leading sign, a title over a second text, a flexible space
// and an optional trailing control, padded 12 points on a filled rounded rectangle.
Rectangle {
    id: box
    property Component sign: null
    property Component control: null
    property string title
    property string detail
    property int detailSize: 10
    property bool topAligned: true

    radius: 10
    implicitHeight: layout.implicitHeight + 24

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        Loader {
            Layout.alignment: box.topAligned ? Qt.AlignTop : Qt.AlignVCenter
            sourceComponent: box.sign
        }
        Column {
            Layout.fillWidth: true
            Layout.alignment: box.topAligned ? Qt.AlignTop : Qt.AlignVCenter
            spacing: 2
            Text {
                objectName: "noticeTitle"
                width: parent.width
                wrapMode: Text.Wrap
                text: box.title
                font.pixelSize: 13
                font.weight: Font.Medium
                color: Theme.primary
            }
            Text {
                objectName: "noticeDetail"
                width: parent.width
                wrapMode: Text.Wrap
                text: box.detail
                font.pixelSize: box.detailSize
                color: Theme.secondary
            }
        }
        Loader {
            Layout.alignment: box.topAligned ? Qt.AlignTop : Qt.AlignVCenter
            active: box.control !== null
            sourceComponent: box.control
        }
    }
}

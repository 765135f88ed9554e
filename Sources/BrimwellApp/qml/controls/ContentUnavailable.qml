import QtQuick
import Brimwell

// The platform's "nothing here" note: a large symbol, a title and an optional description, centred.
Column {
    id: note
    property string symbol
    property string title
    property string description

    spacing: 8

    SymbolImage {
        anchors.horizontalCenter: parent.horizontalCenter
        name: note.symbol
        pointSize: 38
        color: Theme.secondary
    }
    Text {
        objectName: "noteTitle"
        width: note.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: note.title
        font.pixelSize: 17
        font.weight: Font.Bold
        color: Theme.primary
    }
    Text {
        objectName: "noteDescription"
        visible: note.description.length > 0
        width: note.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: note.description
        font.pixelSize: 13
        color: Theme.secondary
    }
}

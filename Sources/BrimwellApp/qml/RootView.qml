import QtQuick
import QtQuick.Window

Window {
    id: window
    title: "Brimwell"
    width: 1200
    height: 760
    minimumWidth: 1080
    minimumHeight: 680
    visible: true
    color: "#0b0d14"
}

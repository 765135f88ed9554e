import QtQuick
import Brimwell

// The coloured capsule of a safety level ("safe", "caution", "report-only").
Rectangle {
    id: badge
    objectName: "safetyBadge"
    property string safety: "safe"
    readonly property color levelColor: safety === "safe" ? Theme.system("green")
                                        : safety === "caution" ? Theme.system("orange")
                                        : Theme.system("gray")

    implicitWidth: label.implicitWidth + 10
    implicitHeight: label.implicitHeight + 3
    radius: height / 2
    color: Qt.rgba(levelColor.r, levelColor.g, levelColor.b, 0.18)

    Text {
        id: label
        anchors.centerIn: parent
        text: Texts.safetyName(badge.safety)
        font.pixelSize: 10
        // The level colour, kept readable on the tinted capsule.
        color: Theme.readable(badge.levelColor, Qt.tint(Theme.bgTop, badge.color))
    }
}

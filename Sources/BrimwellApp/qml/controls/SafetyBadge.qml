import QtQuick
import Brimwell

// The coloured capsule of a safety level ("safe", "caution", "report-only"): the level colour at a
// low opacity behind the level's name in that colour, kept readable on the capsule wherever in the
// window the badge sits. The name is drawn natively, in whole glyph pixels of its colour: the soft
// edges of distance-field glyphs would take the small text below 4.5:1.
Rectangle {
    id: badge
    objectName: "safetyBadge"
    property string safety: "safe"

    implicitWidth: label.implicitWidth + 10
    implicitHeight: label.implicitHeight + 3
    radius: height / 2
    color: Theme.safetyFill(safety)

    Text {
        id: label
        anchors.centerIn: parent
        text: Texts.safetyName(badge.safety)
        font.pixelSize: 10
        renderType: Text.NativeRendering
        color: Theme.safetyText(badge.safety)
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Brimwell

// The platform's small indeterminate progress indicator.
BusyIndicator {
    implicitWidth: 16
    implicitHeight: 16
    padding: 0
    running: visible
    palette.dark: Theme.secondary
}

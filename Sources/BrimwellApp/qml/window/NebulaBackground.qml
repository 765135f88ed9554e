import QtQuick
import Brimwell

// The window background: the theme's top colour fading into its bottom colour.
Rectangle {
    objectName: "nebulaBackground"
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.bgTop }
        GradientStop { position: 1; color: Theme.bgBottom }
    }
}

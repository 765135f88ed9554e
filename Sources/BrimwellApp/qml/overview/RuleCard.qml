import QtQuick
import QtQuick.Controls.Basic
import Brimwell

// One rule of a group: icon, name, safety badge, size, check box and chevron. A click on the check
// box selects or deselects all entries of the rule; a click anywhere else opens the rule page. The
// card is a delegate of its group's card list: its values are the roles of the card's row.
AbstractButton {
    id: card

    required property AppModel appModel
    required property string ruleID
    required property string name
    required property string safety
    required property bool showsBadge
    required property string toolTip
    required property string sizeText
    required property bool dimSize
    required property string look
    required property string symbol
    required property bool checkEnabled
    required property string checkToolTip
    required property bool selected
    required property string styleColor

    readonly property color tertiary: Qt.rgba(Theme.secondary.r, Theme.secondary.g, Theme.secondary.b,
                                              Theme.secondary.a * 0.52)

    objectName: "ruleCard." + ruleID
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    height: 38
    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    visible: opacity > 0

    onClicked: appModel.showRule(ruleID, true)

    background: Rectangle {
        objectName: "cardBackground"
        radius: 12
        color: card.hovered ? Theme.card : "transparent"
        border.width: 1
        border.color: {
            if (!card.selected)
                return "transparent"
            const c = Theme.system(card.styleColor)
            return Qt.rgba(c.r, c.g, c.b, 0.45)
        }
    }

    contentItem: Item {
        RuleIconTile {
            id: tile
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            ruleId: card.ruleID
            size: 22
        }

        Row {
            id: nameRow
            objectName: "nameRow"
            anchors.left: tile.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            readonly property string toolTip: card.toolTip

            Text {
                objectName: "ruleName"
                anchors.verticalCenter: parent.verticalCenter
                text: card.name
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Theme.primary
            }
            SafetyBadge {
                anchors.verticalCenter: parent.verticalCenter
                visible: card.showsBadge
                safety: card.safety
            }

            HoverHandler {
                id: nameHover
            }
            ToolTip.visible: nameHover.hovered && toolTip.length > 0
            ToolTip.text: toolTip
            ToolTip.delay: 600
        }

        Text {
            id: size
            objectName: "ruleSize"
            anchors.right: checkbox.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: card.sizeText
            font.pixelSize: 12
            font.weight: Font.Medium
            color: card.dimSize ? card.tertiary : Theme.primary
        }

        AbstractButton {
            id: checkbox
            objectName: "checkbox"
            // For tests and tools: the look's name and symbol.
            readonly property string look: card.look
            readonly property string symbol: card.symbol
            readonly property string toolTipText: card.checkToolTip

            anchors.right: chevron.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            focusPolicy: Qt.NoFocus
            hoverEnabled: true
            enabled: card.checkEnabled
            onClicked: card.appModel.toggleRuleById(card.ruleID)

            background: null
            contentItem: Item {
                SymbolImage {
                    anchors.centerIn: parent
                    visible: checkbox.look !== "partial" && checkbox.look !== "all"
                    name: checkbox.symbol
                    pointSize: checkbox.look === "reportOnly" || checkbox.look === "empty" ? 13 : 16
                    color: {
                        const s = Theme.secondary
                        const k = checkbox.look === "reportOnly" ? 0.7 : checkbox.look === "empty" ? 0.5 : 0.55
                        return Qt.rgba(s.r, s.g, s.b, s.a * k)
                    }
                }
                AccentSymbol {
                    anchors.centerIn: parent
                    visible: checkbox.look === "partial" || checkbox.look === "all"
                    name: checkbox.symbol
                    pointSize: 16
                    dark: Theme.dark
                }
            }

            ToolTip.visible: hovered && toolTipText.length > 0
            ToolTip.text: toolTipText
            ToolTip.delay: 600
        }

        SymbolImage {
            id: chevron
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.right"
            pointSize: 10
            weight: Font.DemiBold
            color: card.tertiary
        }
    }
}

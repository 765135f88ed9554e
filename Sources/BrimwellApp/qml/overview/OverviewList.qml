import QtQuick
import QtQuick.Controls.Basic
import Brimwell

// The scrolling list of category groups: all of them, or those of the category the route names,
// with the back button in the category view and the "clean" note when there is nothing to show.
// The groups and their cards are the presenter's item models, so only the delegates of rows that
// come, go, move or change are touched. Groups and cards that come, go, expand or move animate with
// the spring: changes of a row's values follow the presenter's `animated` at once, rows that come, go
// or move follow their list's `animated` when the view lays them out.
ListView {
    id: list

    required property AppModel appModel
    required property OverviewPresenter presenter

    readonly property bool filtered: presenter.filter.length > 0
    // The route the list last opened for ("list:" and the filter), or the other page shown.
    property string openedFor: ""
    // True from a route's opening until the user moves the list: the list keeps to its top while
    // its header takes the new route's height.
    property bool keepsTop: false

    // Each route opens the list at its top: the overview and every category alike, however far the
    // list was scrolled on the route before.
    function follow() {
        const route = presenter.panel === "list" ? "list:" + presenter.filter : presenter.panel
        if (route === openedFor)
            return
        openedFor = route
        keepsTop = presenter.panel === "list"
        if (keepsTop)
            positionViewAtBeginning()
    }

    Connections {
        target: list.presenter
        function onPanelChanged() { list.follow() }
    }
    Component.onCompleted: follow()
    onMovementStarted: keepsTop = false

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: presenter.groups
    spacing: 0
    reuseItems: false

    component Spring: NumberAnimation {
        duration: Spring.duration
        easing: Spring.standard
    }

    header: Column {
        width: list.width
        onHeightChanged: if (list.keepsTop) list.positionViewAtBeginning()
        topPadding: 6
        bottomPadding: backButton.visible || cleanNote.visible ? 22 : 0
        spacing: 22

        AbstractButton {
            id: backButton
            objectName: "backButton"
            visible: list.filtered
            focusPolicy: Qt.NoFocus
            hoverEnabled: true
            onClicked: list.appModel.showOverview(true)
            contentItem: Row {
                spacing: 4
                SymbolImage {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.left"
                    pointSize: 12
                    weight: Font.Medium
                    color: Theme.secondary
                }
                Text {
                    objectName: "backLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: Texts.app("全部分类")
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: Theme.secondary
                }
            }
            background: null

            Shortcut {
                sequence: "Escape"
                enabled: list.filtered && list.visible
                onActivated: list.appModel.showOverview(true)
            }
        }

        Item {
            id: cleanNote
            objectName: "cleanNote"
            visible: list.presenter.showsCleanNote
            width: list.width
            height: visible ? 80 + note.height : 0
            ContentUnavailable {
                id: note
                y: 80
                width: parent.width - 40
                anchors.horizontalCenter: parent.horizontalCenter
                symbol: "sparkles"
                title: Texts.app("已经很干净了")
                description: Texts.app("没有发现可清理的缓存;可在右上角选项里打开「显示空项」")
            }
        }
    }

    delegate: Item {
        id: block

        required property string category
        required property string name
        required property string countText
        required property string summary
        required property bool collapsed
        required property real total
        required property color dotLight
        required property color dotDark
        required property int ruleCount
        // The group's cards (a RowListModel).
        required property var cards

        // The share of its height and opacity the group shows while it comes or goes in the spring.
        property real grow: 1
        readonly property bool present: !list.filtered || list.presenter.filter === category
        readonly property bool expanded: present && !collapsed

        objectName: "group." + category
        width: list.width
        height: present ? (column.height + 22) * grow : 0
        opacity: present ? grow : 0
        visible: height > 0 || opacity > 0
        clip: true

        Behavior on height { enabled: list.presenter.animated; Spring {} }
        Behavior on opacity { enabled: list.presenter.animated; Spring {} }

        ListView.onAdd: if (list.presenter.groups.animated) arrival.start()
        ListView.onRemove: if (list.presenter.groups.animated) departure.start()

        Spring {
            id: arrival
            target: block
            property: "grow"
            from: 0
            to: 1
        }
        SequentialAnimation {
            id: departure
            PropertyAction { target: block; property: "ListView.delayRemove"; value: true }
            Spring { target: block; property: "grow"; to: 0 }
            PropertyAction { target: block; property: "ListView.delayRemove"; value: false }
        }

        Column {
            id: column
            width: parent.width
            spacing: 10

            GroupHeader {
                objectName: "groupHeader." + block.category
                width: parent.width
                model: list.appModel
                category: block.category
                name: block.name
                countText: block.countText
                summary: block.summary
                collapsed: block.collapsed
                total: block.total
                dotLight: block.dotLight
                dotDark: block.dotDark
            }

            Item {
                id: cardsArea
                objectName: "cards." + block.category
                readonly property real rowHeight: 38 + 6
                readonly property real fullHeight: Math.max(0, block.ruleCount * rowHeight - 6)
                x: 18
                width: parent.width - 18
                height: block.expanded ? fullHeight : 0
                opacity: block.expanded ? 1 : 0
                visible: opacity > 0
                clip: true

                Behavior on height { enabled: list.presenter.animated; Spring {} }
                Behavior on opacity { enabled: list.presenter.animated; Spring {} }

                ListView {
                    id: cardList
                    objectName: "cardList." + block.category
                    width: parent.width
                    // While the area shrinks in the spring, the cards that leave stay in view.
                    height: Math.max(cardsArea.height, cardsArea.fullHeight)
                    interactive: false
                    spacing: 6
                    reuseItems: false
                    // The cards are built while the group shows them.
                    model: cardsArea.visible ? block.cards : null
                    delegate: RuleCard {
                        id: card
                        width: cardList.width
                        appModel: list.appModel

                        // A card fades in on its own rather than in the view's add transition: a move
                        // or a displacement, in the spring or not, takes the card's transition over
                        // and would stop a fade there halfway, leaving the card see-through.
                        ListView.onAdd: if (block.cards.animated) arrival.start()
                        ListView.onRemove: arrival.stop()

                        Spring {
                            id: arrival
                            target: card
                            property: "opacity"
                            from: 0
                            to: 1
                        }
                    }

                    remove: Transition {
                        enabled: block.cards.animated
                        Spring { property: "opacity"; to: 0 }
                    }
                    move: Transition {
                        enabled: block.cards.animated
                        Spring { property: "y" }
                    }
                    displaced: Transition {
                        enabled: block.cards.animated
                        Spring { property: "y" }
                    }
                }
            }
        }
    }
}

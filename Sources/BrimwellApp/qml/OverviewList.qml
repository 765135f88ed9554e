import QtQuick
import QtQuick.Controls.Basic
import Brimwell

// The scrolling list of category groups: all of them, or those of the category the route names,
// with the back button in the category view and the "clean" note when there is nothing to show.
// One block per category and one card per rule stay built; groups and cards that come, go, expand
// or move animate with the spring.
ListView {
    id: list

    required property AppModel appModel
    required property OverviewPresenter presenter

    readonly property bool filtered: presenter.filter.length > 0

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: presenter.categories
    spacing: 0
    reuseItems: false

    component Spring: NumberAnimation {
        duration: Spring.duration
        easing: Spring.standard
    }

    header: Column {
        width: list.width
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

        required property var modelData
        readonly property string category: modelData.category
        readonly property var group: list.presenter.groups[category]
        property var lastGroup: ({})
        readonly property var shownGroup: group !== undefined ? group : lastGroup
        readonly property bool present: group !== undefined
                                         && (!list.filtered || list.presenter.filter === category)
        readonly property bool expanded: present && !group.collapsed

        objectName: "group." + category
        width: list.width
        height: present ? column.height + 22 : 0
        opacity: present ? 1 : 0
        visible: height > 0 || opacity > 0
        clip: true

        onGroupChanged: if (group !== undefined) lastGroup = group
        Component.onCompleted: if (group !== undefined) lastGroup = group

        Behavior on height { enabled: list.presenter.springing; Spring {} }
        Behavior on opacity { enabled: list.presenter.springing; Spring {} }

        Column {
            id: column
            width: parent.width
            spacing: 10

            GroupHeader {
                objectName: "groupHeader." + block.category
                width: parent.width
                model: list.appModel
                category: block.category
                group: block.shownGroup
            }

            Item {
                id: cards
                objectName: "cards." + block.category
                readonly property int count: block.shownGroup.ruleCount !== undefined ? block.shownGroup.ruleCount : 0
                readonly property real rowHeight: 38 + 6
                x: 18
                width: parent.width - 18
                height: block.expanded ? Math.max(0, count * rowHeight - 6) : 0
                opacity: block.expanded ? 1 : 0
                visible: opacity > 0
                clip: true

                Behavior on height { enabled: list.presenter.springing; Spring {} }
                Behavior on opacity { enabled: list.presenter.springing; Spring {} }

                Repeater {
                    model: block.modelData.ruleIDs
                    delegate: RuleCard {
                        required property string modelData
                        ruleID: modelData
                        model: list.appModel
                        presenter: list.presenter
                        width: cards.width
                        y: slot * cards.rowHeight
                        Behavior on y { enabled: list.presenter.springing; Spring {} }
                    }
                }
            }
        }
    }
}

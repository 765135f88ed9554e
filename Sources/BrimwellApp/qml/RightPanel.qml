import QtQuick
import Brimwell

// The right-hand panel by route: the overview list (all groups or one category), the rule page, or
// the note that the routed rule no longer exists.
Item {
    id: panel
    objectName: "rightPanelContent"

    required property AppModel model
    readonly property OverviewPresenter presenter: overview

    // Where the rule page goes; it shows while the route names a rule the model has a result for.
    readonly property Item rulePage: rulePageArea

    OverviewPresenter {
        id: overview
        model: panel.model
    }

    component RouteFade: Behavior {
        enabled: overview.springing
        NumberAnimation {
            duration: Spring.duration
            easing: Spring.standard
        }
    }

    OverviewList {
        id: list
        objectName: "overviewList"
        anchors.fill: parent
        appModel: panel.model
        presenter: overview
        opacity: overview.panel === "list" ? 1 : 0
        visible: opacity > 0
        RouteFade on opacity {}
    }

    Item {
        id: rulePageArea
        objectName: "rulePage"
        anchors.fill: parent
        opacity: overview.panel === "rule" ? 1 : 0
        visible: opacity > 0
        RouteFade on opacity {}

        RuleDetailPanel {
            anchors.fill: parent
            model: panel.model
            ruleID: overview.panel === "rule" ? overview.ruleID : ""
        }
    }

    ContentUnavailable {
        objectName: "missingRuleNote"
        anchors.centerIn: parent
        width: parent.width - 40
        symbol: "questionmark.folder"
        title: Texts.app("该项已不存在")
        opacity: overview.panel === "missing" ? 1 : 0
        visible: opacity > 0
        RouteFade on opacity {}
    }
}

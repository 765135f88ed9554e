import QtQuick
import Brimwell

// The right-hand panel by route: the overview list (all groups or one category), the rule page, or
// the note that the routed rule no longer exists. One of them shows at a time: a route change puts
// the new one in place of the old at once, without a cross-fade.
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

    OverviewList {
        id: list
        objectName: "overviewList"
        anchors.fill: parent
        appModel: panel.model
        presenter: overview
        visible: overview.panel === "list"
    }

    Item {
        id: rulePageArea
        objectName: "rulePage"
        anchors.fill: parent
        visible: overview.panel === "rule"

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
        visible: overview.panel === "missing"
    }
}

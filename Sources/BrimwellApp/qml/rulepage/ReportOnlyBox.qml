import QtQuick
import Brimwell

// The note that a rule is only measured, with its own note and, when that note quotes a command
// between backticks, a button that copies the command.
NoticeBox {
    id: box
    required property RulePagePresenter presenter
    readonly property color blue: Theme.system("blue")

    objectName: "reportOnlyBox"
    color: Qt.rgba(blue.r, blue.g, blue.b, 0.1)
    detailSize: 12
    sign: Component {
        SymbolImage {
            name: "info.circle.fill"
            pointSize: 13
            color: box.blue
        }
    }
    title: Texts.app("此项只统计大小,不直接删除")
    detail: presenter.page.note || ""
    control: presenter.page.hasEmbeddedCommand === true ? copyControl : null

    Component {
        id: copyControl
        StandardButton {
            objectName: "copyCommandButton"
            symbol: "doc.on.doc"
            text: Texts.app("复制命令")
            onClicked: box.presenter.copyEmbeddedCommand()
        }
    }
}

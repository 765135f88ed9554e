import QtQuick
import Brimwell

// OrbStack is not running, so its disk cannot be broken down: offers to start it.
NoticeBox {
    id: banner
    required property RulePagePresenter presenter
    readonly property color orange: Theme.system("orange")

    objectName: "orbStackOffBanner"
    color: Qt.rgba(orange.r, orange.g, orange.b, 0.12)
    sign: Component {
        SymbolImage {
            name: "moon.zzz.fill"
            pointSize: 13
            color: banner.orange
        }
    }
    title: Texts.app("OrbStack 未在运行")
    detail: Texts.app("虚拟磁盘是 Linux 文件系统镜像,macOS 无法直接解析内部构成;启动后会自动细分并可执行清理")
    control: Component {
        Item {
            implicitWidth: banner.presenter.page.startingOrbStack === true ? starting.implicitWidth
                                                                            : startButton.implicitWidth
            implicitHeight: Math.max(starting.implicitHeight, startButton.implicitHeight)
            Row {
                id: starting
                objectName: "orbStackStarting"
                visible: banner.presenter.page.startingOrbStack === true
                spacing: 6
                SmallSpinner { anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Texts.app("启动中…")
                    font.pixelSize: 10
                    color: Theme.secondary
                }
            }
            StandardButton {
                id: startButton
                objectName: "startOrbStackButton"
                visible: banner.presenter.page.startingOrbStack !== true
                text: Texts.app("启动 OrbStack")
                onClicked: banner.presenter.startOrbStack()
            }
        }
    }
}

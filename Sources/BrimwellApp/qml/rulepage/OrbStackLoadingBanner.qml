import QtQuick
import Brimwell

// While the OrbStack disk is being broken down by Docker usage.
NoticeBox {
    objectName: "orbStackLoadingBanner"
    topAligned: false
    color: Theme.card
    sign: Component { SmallSpinner {} }
    title: Texts.app("正在读取 Docker 占用分解…")
    detail: Texts.app("docker system df 需要几秒,镜像/容器/数据卷越多越慢")
}

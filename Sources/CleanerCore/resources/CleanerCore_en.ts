<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CleanerCore</name>
    <message>
        <source>删除 store 中不再被任何项目引用的包(官方推荐,只作用于现用版本)</source>
        <translation>Removes packages in the store that no project references any more (officially recommended; affects only the version in use)</translation>
    </message>
    <message>
        <source>清理所有旧版本安装包与过期下载</source>
        <translation>Removes all old package versions and stale downloads</translation>
    </message>
    <message>
        <source>官方方式清空 Go 构建缓存</source>
        <translation>Empties the Go build cache the official way</translation>
    </message>
    <message>
        <source>删除已失效/系统版本过时的模拟器设备,现役模拟器不受影响</source>
        <translation>Deletes unavailable simulator devices and those with outdated system versions; simulators in use are not affected</translation>
    </message>
    <message>
        <source>镜像</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>容器</source>
        <translation>Containers</translation>
    </message>
    <message>
        <source>数据卷</source>
        <translation>Volumes</translation>
    </message>
    <message>
        <source>构建缓存</source>
        <translation>Build Cache</translation>
    </message>
    <message>
        <source>系统与其他</source>
        <translation>System &amp; Other</translation>
    </message>
    <message>
        <source>未使用镜像</source>
        <translation>Unused Images</translation>
    </message>
    <message>
        <source>删除未被任何容器引用的镜像,需要时重新拉取</source>
        <translation>Removes images no container refers to; pulled again when needed</translation>
    </message>
    <message>
        <source>已停止容器</source>
        <translation>Stopped Containers</translation>
    </message>
    <message>
        <source>删除所有已退出的容器</source>
        <translation>Removes every container that has exited</translation>
    </message>
    <message>
        <source>未使用数据卷</source>
        <translation>Unused Volumes</translation>
    </message>
    <message>
        <source>删除未被容器挂载的数据卷,卷内数据(如数据库)永久丢失</source>
        <translation>Removes volumes no container mounts; the data in them (such as databases) is lost for good</translation>
    </message>
    <message>
        <source>docker builder prune,下次构建时重新生成</source>
        <translation>docker builder prune; regenerated on the next build</translation>
    </message>
    <message>
        <source>未被容器使用</source>
        <translation>Not used by any container</translation>
    </message>
    <message>
        <source>未被容器挂载</source>
        <translation>Not mounted by any container</translation>
    </message>
    <message>
        <source>DerivedData 编译产物</source>
        <translation>DerivedData Build Products</translation>
    </message>
    <message>
        <source>各项目的中间编译产物与索引,重新编译即可再生</source>
        <translation>Intermediate build products and indexes of each project; rebuilt on the next build</translation>
    </message>
    <message>
        <source>设备支持文件 (DeviceSupport)</source>
        <translation>Device Support Files</translation>
    </message>
    <message>
        <source>按系统版本缓存的调试符号,连接设备时会自动重新生成</source>
        <translation>Debug symbols cached per OS version; regenerated automatically when a device connects</translation>
    </message>
    <message>
        <source>Archives 打包归档</source>
        <translation>Archives</translation>
    </message>
    <message>
        <source>包含已发布版本的 dSYM,删了将无法符号化对应版本的崩溃日志</source>
        <translation>Holds the dSYMs of released builds; without them, crash logs of those versions can no longer be symbolicated</translation>
    </message>
    <message>
        <source>模拟器缓存</source>
        <translation>Simulator Caches</translation>
    </message>
    <message>
        <source>模拟器 dyld 缓存,自动重建</source>
        <translation>Simulator dyld caches, rebuilt automatically</translation>
    </message>
    <message>
        <source>Xcode 自身缓存</source>
        <translation>Xcode Caches</translation>
    </message>
    <message>
        <source>Xcode 的下载与索引缓存</source>
        <translation>Xcode's download and index caches</translation>
    </message>
    <message>
        <source>SwiftUI 预览缓存</source>
        <translation>SwiftUI Preview Caches</translation>
    </message>
    <message>
        <source>SwiftUI Canvas 预览用的模拟器数据,按预览设备列出</source>
        <translation>Simulator data used by SwiftUI canvas previews, listed per preview device</translation>
    </message>
    <message>
        <source>XCTest 测试设备</source>
        <translation>XCTest Devices</translation>
    </message>
    <message>
        <source>跑 UI 测试时克隆出的临时模拟器</source>
        <translation>Temporary simulators cloned for UI test runs</translation>
    </message>
    <message>
        <source>文档缓存</source>
        <translation>Documentation Cache</translation>
    </message>
    <message>
        <source>Xcode 文档索引缓存</source>
        <translation>Xcode documentation index cache</translation>
    </message>
    <message>
        <source>模拟器设备数据</source>
        <translation>Simulator Device Data</translation>
    </message>
    <message>
        <source>按设备列出,行尾垃圾桶单台删除(simctl delete);下方命令一键清理全部失效设备</source>
        <translation>Listed per device; the trash button at the end of a row deletes one device (simctl delete); the command below removes all unavailable devices at once</translation>
    </message>
    <message>
        <source>Swift Package Manager</source>
        <translation>Swift Package Manager</translation>
    </message>
    <message>
        <source>SwiftPM 依赖仓库缓存,重新解析依赖时再下载</source>
        <translation>SwiftPM dependency repository cache; downloaded again when dependencies are resolved</translation>
    </message>
    <message>
        <source>CocoaPods</source>
        <translation>CocoaPods</translation>
    </message>
    <message>
        <source>Pods 下载缓存,pod install 时按需重新下载</source>
        <translation>Pods download cache; downloaded again as needed by pod install</translation>
    </message>
    <message>
        <source>Carthage</source>
        <translation>Carthage</translation>
    </message>
    <message>
        <source>Carthage 编译与下载缓存</source>
        <translation>Carthage build and download cache</translation>
    </message>
    <message>
        <source>Homebrew</source>
        <translation>Homebrew</translation>
    </message>
    <message>
        <source>已下载的安装包缓存(按包列出),等价于 brew cleanup</source>
        <translation>Cache of downloaded packages (listed per package), the same as brew cleanup</translation>
    </message>
    <message>
        <source>npm</source>
        <translation>npm</translation>
    </message>
    <message>
        <source>npm 内容寻址缓存,安装时按需重新下载</source>
        <translation>npm content-addressable cache; downloaded again as needed on install</translation>
    </message>
    <message>
        <source>Yarn</source>
        <translation>Yarn</translation>
    </message>
    <message>
        <source>Yarn 离线镜像缓存</source>
        <translation>Yarn offline mirror cache</translation>
    </message>
    <message>
        <source>pnpm store</source>
        <translation>pnpm store</translation>
    </message>
    <message>
        <source>只统计删除后真正释放的独占部分(与项目硬链接共享的不计);现用版本建议 pnpm store prune</source>
        <translation>Counts only the exclusive part that removal really frees (files hard-linked into projects are not counted); for the version in use, pnpm store prune is recommended</translation>
    </message>
    <message>
        <source>Bun</source>
        <translation>Bun</translation>
    </message>
    <message>
        <source>Bun 安装缓存</source>
        <translation>Bun install cache</translation>
    </message>
    <message>
        <source>pip</source>
        <translation>pip</translation>
    </message>
    <message>
        <source>pip 下载缓存</source>
        <translation>pip download cache</translation>
    </message>
    <message>
        <source>uv</source>
        <translation>uv</translation>
    </message>
    <message>
        <source>uv 的 wheel 与源码缓存</source>
        <translation>uv wheel and source cache</translation>
    </message>
    <message>
        <source>Cargo (Rust)</source>
        <translation>Cargo (Rust)</translation>
    </message>
    <message>
        <source>已下载的 crate 与解压源码,构建时重新下载</source>
        <translation>Downloaded crates and unpacked sources; downloaded again on the next build</translation>
    </message>
    <message>
        <source>Go 构建缓存</source>
        <translation>Go Build Cache</translation>
    </message>
    <message>
        <source>go build 增量缓存,等价于 go clean -cache</source>
        <translation>go build incremental cache, the same as go clean -cache</translation>
    </message>
    <message>
        <source>Gradle</source>
        <translation>Gradle</translation>
    </message>
    <message>
        <source>依赖与构建缓存,删除后首次构建会明显变慢</source>
        <translation>Dependency and build caches; the first build after removal is noticeably slower</translation>
    </message>
    <message>
        <source>Maven</source>
        <translation>Maven</translation>
    </message>
    <message>
        <source>本地仓库,删除后所有依赖需重新下载</source>
        <translation>Local repository; after removal every dependency must be downloaded again</translation>
    </message>
    <message>
        <source>Docker Desktop 虚拟磁盘</source>
        <translation>Docker Desktop Virtual Disk</translation>
    </message>
    <message>
        <source>请用 `docker system prune` 清理镜像/容器,直接删会丢失全部数据</source>
        <translation>Use `docker system prune` to clean images/containers; deleting the disk directly loses all data</translation>
    </message>
    <message>
        <source>OrbStack 虚拟磁盘</source>
        <translation>OrbStack Virtual Disk</translation>
    </message>
    <message>
        <source>Docker/Linux 虚拟机磁盘镜像,请用 `docker system prune` 或在 OrbStack 里删镜像/容器来瘦身</source>
        <translation>Docker/Linux VM disk images; slim them down with `docker system prune` or by deleting images/containers in OrbStack</translation>
    </message>
    <message>
        <source>Ollama 模型</source>
        <translation>Ollama Models</translation>
    </message>
    <message>
        <source>本地大模型权重,按模型列出,点行尾垃圾桶单个删除(ollama rm)</source>
        <translation>Local LLM weights, listed per model; the trash button at the end of a row deletes one model (ollama rm)</translation>
    </message>
    <message>
        <source>Playwright 浏览器</source>
        <translation>Playwright Browsers</translation>
    </message>
    <message>
        <source>测试用浏览器二进制(按内核版本列出),npx playwright install 可重装</source>
        <translation>Browser binaries for testing (listed per engine version); reinstall with npx playwright install</translation>
    </message>
    <message>
        <source>Puppeteer 浏览器</source>
        <translation>Puppeteer Browsers</translation>
    </message>
    <message>
        <source>Puppeteer 下载的 Chromium</source>
        <translation>Chromium downloaded by Puppeteer</translation>
    </message>
    <message>
        <source>Electron</source>
        <translation>Electron</translation>
    </message>
    <message>
        <source>Electron 预编译包缓存</source>
        <translation>Electron prebuilt binary cache</translation>
    </message>
    <message>
        <source>Chrome 缓存</source>
        <translation>Chrome Cache</translation>
    </message>
    <message>
        <source>网页与代码缓存,删后自动重建,不含 Cookie/登录态;浏览器开着时个别文件可能占用失败,建议先退出</source>
        <translation>Web and code caches, rebuilt automatically; cookies and logins are not included. While the browser is open some files may be in use and fail, so quit it first</translation>
    </message>
    <message>
        <source>Arc 缓存</source>
        <translation>Arc Cache</translation>
    </message>
    <message>
        <source>Edge 缓存</source>
        <translation>Edge Cache</translation>
    </message>
    <message>
        <source>Firefox 缓存</source>
        <translation>Firefox Cache</translation>
    </message>
    <message>
        <source>Git Worktrees</source>
        <translation>Git Worktrees</translation>
    </message>
    <message>
        <source>从主仓派生的工作副本,按仓分组;删除走 git worktree remove,不动主仓</source>
        <translation>Working copies derived from main repositories, grouped by repository; removal uses git worktree remove and leaves the main repository alone</translation>
    </message>
    <message>
        <source>Claude Code 会话记录</source>
        <translation>Claude Code Sessions</translation>
    </message>
    <message>
        <source>按项目列出的对话历史(resume 用);逐项删除只清会话文件,保留 memory/ 记忆。删后 worktree 扫描会少一路发现种子</source>
        <translation>Conversation history per project (used by resume); removing an item deletes only its session files and keeps memory/. Afterwards the worktree scan has one less source to discover from</translation>
    </message>
    <message>
        <source>Codex 会话记录</source>
        <translation>Codex Sessions</translation>
    </message>
    <message>
        <source>按月列出的 Codex 对话历史;删除后不能 resume 对应会话,resume 列表可能残留失效条目</source>
        <translation>Codex conversation history listed per month; removed sessions can no longer be resumed, and the resume list may keep stale entries</translation>
    </message>
    <message>
        <source>系统临时文件</source>
        <translation>System Temporary Files</translation>
    </message>
    <message>
        <source>/private/var/folders 下当前用户的临时与缓存目录;运行中的 App 可能占用(失败会提示),重启后系统也会自行清理</source>
        <translation>The current user's temporary and cache folders under /&#x2060;private/&#x2060;var/&#x2060;folders; running apps may hold them (failures are reported), and the system also cleans them on restart</translation>
    </message>
    <message>
        <source>下载目录安装包</source>
        <translation>Installers in Downloads</translation>
    </message>
    <message>
        <source>Downloads 里的 dmg/pkg/xip/iso 安装镜像,装完通常不再需要;建议用「移到废纸篓」</source>
        <translation>dmg/pkg/xip/iso installer images in Downloads, usually not needed after installing; "Move to Trash" is recommended</translation>
    </message>
    <message>
        <source>Xcode 与模拟器</source>
        <translation>Xcode &amp; Simulators</translation>
    </message>
    <message>
        <source>包管理器缓存</source>
        <translation>Package Caches</translation>
    </message>
    <message>
        <source>容器与虚拟机</source>
        <translation>Containers &amp; VMs</translation>
    </message>
    <message>
        <source>浏览器与运行时下载</source>
        <translation>Browsers &amp; Runtimes</translation>
    </message>
    <message>
        <source>系统与下载</source>
        <translation>System &amp; Downloads</translation>
    </message>
    <message>
        <source>安全</source>
        <translation>Safe</translation>
    </message>
    <message>
        <source>谨慎</source>
        <translation>Caution</translation>
    </message>
    <message>
        <source>仅报告</source>
        <translation>Report Only</translation>
    </message>
    <message>
        <source>零 KB</source>
        <translation>Zero KB</translation>
    </message>
    <message>
        <source>刚刚</source>
        <translation>Just now</translation>
    </message>
    <message>
        <source>今天</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>昨天</source>
        <translation>Yesterday</translation>
    </message>
    <message>
        <source>1 年多前</source>
        <translation>Over a year ago</translation>
    </message>
    <message>
        <source>启动磁盘</source>
        <translation>Startup Disk</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>System</translation>
    </message>
</context>
</TS>

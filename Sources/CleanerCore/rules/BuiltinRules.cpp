#include "rules/BuiltinRules.h"

#include "rules/RuleIds.h"

using Category = CleanRule::Category;

// In the simulator device pattern each "?" is escaped, so that no compiler reads "??-" as a trigraph.

namespace BuiltinRules {

const QList<CleanRule>& xcode()
{
    static const QList<CleanRule> rules{
        CleanRule(QStringLiteral("xcode.derived-data"), QStringLiteral("DerivedData 编译产物"),
                  Category::xcode, QStringList{QStringLiteral("~/Library/Developer/Xcode/DerivedData/*")},
                  SafetyLevel::safe, QStringLiteral("各项目的中间编译产物与索引,重新编译即可再生")),
        CleanRule(QStringLiteral("xcode.device-support"), QStringLiteral("设备支持文件 (DeviceSupport)"),
                  Category::xcode,
                  QStringList{QStringLiteral("~/Library/Developer/Xcode/iOS DeviceSupport/*"),
                              QStringLiteral("~/Library/Developer/Xcode/watchOS DeviceSupport/*"),
                              QStringLiteral("~/Library/Developer/Xcode/tvOS DeviceSupport/*")},
                  SafetyLevel::safe, QStringLiteral("按系统版本缓存的调试符号,连接设备时会自动重新生成")),
        CleanRule(QStringLiteral("xcode.archives"), QStringLiteral("Archives 打包归档"), Category::xcode,
                  QStringList{QStringLiteral("~/Library/Developer/Xcode/Archives/*/*")}, SafetyLevel::caution,
                  QStringLiteral("包含已发布版本的 dSYM,删了将无法符号化对应版本的崩溃日志")),
        CleanRule(QStringLiteral("xcode.simulator-caches"), QStringLiteral("模拟器缓存"), Category::xcode,
                  QStringList{QStringLiteral("~/Library/Developer/CoreSimulator/Caches")}, SafetyLevel::safe,
                  QStringLiteral("模拟器 dyld 缓存,自动重建")),
        CleanRule(QStringLiteral("xcode.xcode-caches"), QStringLiteral("Xcode 自身缓存"), Category::xcode,
                  QStringList{QStringLiteral("~/Library/Caches/com.apple.dt.Xcode")}, SafetyLevel::safe,
                  QStringLiteral("Xcode 的下载与索引缓存")),
        CleanRule(QStringLiteral("xcode.previews"), QStringLiteral("SwiftUI 预览缓存"), Category::xcode,
                  QStringList{QStringLiteral("~/Library/Developer/Xcode/UserData/Previews/*/*")},
                  SafetyLevel::safe, QStringLiteral("SwiftUI Canvas 预览用的模拟器数据,按预览设备列出")),
        CleanRule(QStringLiteral("xcode.xctest-devices"), QStringLiteral("XCTest 测试设备"), Category::xcode,
                  QStringList{QStringLiteral("~/Library/Developer/XCTestDevices/*")}, SafetyLevel::safe,
                  QStringLiteral("跑 UI 测试时克隆出的临时模拟器")),
        CleanRule(QStringLiteral("xcode.doc-cache"), QStringLiteral("文档缓存"), Category::xcode,
                  QStringList{QStringLiteral("~/Library/Developer/Xcode/DocumentationCache")},
                  SafetyLevel::safe, QStringLiteral("Xcode 文档索引缓存")),
        CleanRule(
            RuleIds::simulatorDevices, QStringLiteral("模拟器设备数据"), Category::xcode,
            QStringList{QStringLiteral("~/Library/Developer/CoreSimulator/Devices/"
                                       "?\?\?\?\?\?\?\?-?\?\?\?-?\?\?\?-?\?\?\?-?\?\?\?\?\?\?\?\?\?\?\?")},
            SafetyLevel::reportOnly,
            QStringLiteral("按设备列出,行尾垃圾桶单台删除(simctl delete);下方命令一键清理全部失效设备")),
    };
    return rules;
}

const QList<CleanRule>& packageManagers()
{
    static const QList<CleanRule> rules{
        CleanRule(QStringLiteral("pm.swiftpm"), QStringLiteral("Swift Package Manager"),
                  Category::packageManager, QStringList{QStringLiteral("~/Library/Caches/org.swift.swiftpm")},
                  SafetyLevel::safe, QStringLiteral("SwiftPM 依赖仓库缓存,重新解析依赖时再下载")),
        CleanRule(QStringLiteral("pm.cocoapods"), QStringLiteral("CocoaPods"), Category::packageManager,
                  QStringList{QStringLiteral("~/Library/Caches/CocoaPods")}, SafetyLevel::safe,
                  QStringLiteral("Pods 下载缓存,pod install 时按需重新下载")),
        CleanRule(QStringLiteral("pm.carthage"), QStringLiteral("Carthage"), Category::packageManager,
                  QStringList{QStringLiteral("~/Library/Caches/org.carthage.CarthageKit")}, SafetyLevel::safe,
                  QStringLiteral("Carthage 编译与下载缓存")),
        CleanRule(RuleIds::homebrew, QStringLiteral("Homebrew"), Category::packageManager,
                  QStringList{QStringLiteral("~/Library/Caches/Homebrew/*")}, SafetyLevel::safe,
                  QStringLiteral("已下载的安装包缓存(按包列出),等价于 brew cleanup")),
        CleanRule(QStringLiteral("pm.npm"), QStringLiteral("npm"), Category::packageManager,
                  QStringList{QStringLiteral("~/.npm/_cacache")}, SafetyLevel::safe,
                  QStringLiteral("npm 内容寻址缓存,安装时按需重新下载")),
        CleanRule(QStringLiteral("pm.yarn"), QStringLiteral("Yarn"), Category::packageManager,
                  QStringList{QStringLiteral("~/Library/Caches/Yarn"), QStringLiteral("~/.yarn/berry/cache")},
                  SafetyLevel::safe, QStringLiteral("Yarn 离线镜像缓存")),
        CleanRule(RuleIds::pnpm, QStringLiteral("pnpm store"), Category::packageManager,
                  QStringList{QStringLiteral("~/Library/pnpm/store/*"), QStringLiteral("~/.pnpm-store/*")},
                  SafetyLevel::caution,
                  QStringLiteral(
                      "只统计删除后真正释放的独占部分(与项目硬链接共享的不计);现用版本建议 pnpm store prune"),
                  true),
        CleanRule(QStringLiteral("pm.bun"), QStringLiteral("Bun"), Category::packageManager,
                  QStringList{QStringLiteral("~/.bun/install/cache")}, SafetyLevel::safe,
                  QStringLiteral("Bun 安装缓存")),
        CleanRule(QStringLiteral("pm.pip"), QStringLiteral("pip"), Category::packageManager,
                  QStringList{QStringLiteral("~/Library/Caches/pip")}, SafetyLevel::safe,
                  QStringLiteral("pip 下载缓存")),
        CleanRule(QStringLiteral("pm.uv"), QStringLiteral("uv"), Category::packageManager,
                  QStringList{QStringLiteral("~/Library/Caches/uv"), QStringLiteral("~/.cache/uv")},
                  SafetyLevel::safe, QStringLiteral("uv 的 wheel 与源码缓存")),
        CleanRule(
            QStringLiteral("pm.cargo"), QStringLiteral("Cargo (Rust)"), Category::packageManager,
            QStringList{QStringLiteral("~/.cargo/registry/cache"), QStringLiteral("~/.cargo/registry/src")},
            SafetyLevel::safe, QStringLiteral("已下载的 crate 与解压源码,构建时重新下载")),
        CleanRule(RuleIds::goBuild, QStringLiteral("Go 构建缓存"), Category::packageManager,
                  QStringList{QStringLiteral("~/Library/Caches/go-build")}, SafetyLevel::safe,
                  QStringLiteral("go build 增量缓存,等价于 go clean -cache")),
        CleanRule(QStringLiteral("pm.gradle"), QStringLiteral("Gradle"), Category::packageManager,
                  QStringList{QStringLiteral("~/.gradle/caches/*")}, SafetyLevel::caution,
                  QStringLiteral("依赖与构建缓存,删除后首次构建会明显变慢")),
        CleanRule(QStringLiteral("pm.maven"), QStringLiteral("Maven"), Category::packageManager,
                  QStringList{QStringLiteral("~/.m2/repository")}, SafetyLevel::caution,
                  QStringLiteral("本地仓库,删除后所有依赖需重新下载")),
    };
    return rules;
}

const QList<CleanRule>& tools()
{
    static const QList<CleanRule> rules{
        CleanRule(RuleIds::docker, QStringLiteral("Docker Desktop 虚拟磁盘"), Category::tool,
                  QStringList{QStringLiteral("~/Library/Containers/com.docker.docker/Data/vms")},
                  SafetyLevel::reportOnly,
                  QStringLiteral("请用 `docker system prune` 清理镜像/容器,直接删会丢失全部数据")),
        CleanRule(
            RuleIds::orbStack, QStringLiteral("OrbStack 虚拟磁盘"), Category::tool,
            QStringList{QStringLiteral("~/Library/Group Containers/HUAQ24HBR6.dev.orbstack/data/*.raw"),
                        QStringLiteral("~/Library/Group Containers/HUAQ24HBR6.dev.orbstack/data/swap.img"),
                        QStringLiteral("~/.orbstack/data")},
            SafetyLevel::reportOnly,
            QStringLiteral(
                "Docker/Linux 虚拟机磁盘镜像,请用 `docker system prune` 或在 OrbStack 里删镜像/容器来瘦身")),
        CleanRule(RuleIds::ollama, QStringLiteral("Ollama 模型"), Category::tool,
                  QStringList{QStringLiteral("~/.ollama/models")}, SafetyLevel::reportOnly,
                  QStringLiteral("本地大模型权重,按模型列出,点行尾垃圾桶单个删除(ollama rm)")),
    };
    return rules;
}

const QList<CleanRule>& runtimeDownloads()
{
    static const QList<CleanRule> rules{
        CleanRule(QStringLiteral("tool.playwright"), QStringLiteral("Playwright 浏览器"),
                  Category::runtimeDownloads, QStringList{QStringLiteral("~/Library/Caches/ms-playwright/*")},
                  SafetyLevel::safe,
                  QStringLiteral("测试用浏览器二进制(按内核版本列出),npx playwright install 可重装")),
        CleanRule(QStringLiteral("tool.puppeteer"), QStringLiteral("Puppeteer 浏览器"),
                  Category::runtimeDownloads, QStringList{QStringLiteral("~/.cache/puppeteer/*")},
                  SafetyLevel::safe, QStringLiteral("Puppeteer 下载的 Chromium")),
        CleanRule(QStringLiteral("tool.electron"), QStringLiteral("Electron"), Category::runtimeDownloads,
                  QStringList{QStringLiteral("~/Library/Caches/electron")}, SafetyLevel::safe,
                  QStringLiteral("Electron 预编译包缓存")),
        CleanRule(QStringLiteral("rt.chrome-cache"), QStringLiteral("Chrome 缓存"),
                  Category::runtimeDownloads, QStringList{QStringLiteral("~/Library/Caches/Google/Chrome")},
                  SafetyLevel::safe,
                  QStringLiteral("网页与代码缓存,删后自动重建,不含 "
                                 "Cookie/登录态;浏览器开着时个别文件可能占用失败,建议先退出")),
        CleanRule(QStringLiteral("rt.arc-cache"), QStringLiteral("Arc 缓存"), Category::runtimeDownloads,
                  QStringList{QStringLiteral("~/Library/Caches/Arc")}, SafetyLevel::safe,
                  QStringLiteral("网页与代码缓存,删后自动重建,不含 "
                                 "Cookie/登录态;浏览器开着时个别文件可能占用失败,建议先退出")),
        CleanRule(QStringLiteral("rt.edge-cache"), QStringLiteral("Edge 缓存"), Category::runtimeDownloads,
                  QStringList{QStringLiteral("~/Library/Caches/Microsoft Edge")}, SafetyLevel::safe,
                  QStringLiteral("网页与代码缓存,删后自动重建,不含 "
                                 "Cookie/登录态;浏览器开着时个别文件可能占用失败,建议先退出")),
        CleanRule(QStringLiteral("rt.firefox-cache"), QStringLiteral("Firefox 缓存"),
                  Category::runtimeDownloads, QStringList{QStringLiteral("~/Library/Caches/Firefox")},
                  SafetyLevel::safe,
                  QStringLiteral("网页与代码缓存,删后自动重建,不含 "
                                 "Cookie/登录态;浏览器开着时个别文件可能占用失败,建议先退出")),
    };
    return rules;
}

const QList<CleanRule>& code()
{
    static const QList<CleanRule> rules{
        CleanRule(RuleIds::codexWorktrees, QStringLiteral("Git Worktrees"), Category::code, QStringList{},
                  SafetyLevel::reportOnly,
                  QStringLiteral("从主仓派生的工作副本,按仓分组;删除走 git worktree remove,不动主仓")),
        CleanRule(RuleIds::claudeSessions, QStringLiteral("Claude Code 会话记录"), Category::code,
                  QStringList{}, SafetyLevel::reportOnly,
                  QStringLiteral("按项目列出的对话历史(resume 用);逐项删除只清会话文件,保留 memory/ "
                                 "记忆。删后 worktree 扫描会少一路发现种子")),
        CleanRule(RuleIds::codexSessions, QStringLiteral("Codex 会话记录"), Category::code,
                  QStringList{QStringLiteral("~/.codex/sessions/*/*")}, SafetyLevel::caution,
                  QStringLiteral(
                      "按月列出的 Codex 对话历史;删除后不能 resume 对应会话,resume 列表可能残留失效条目")),
    };
    return rules;
}

const QList<CleanRule>& system()
{
    static const QList<CleanRule> rules{
        CleanRule(RuleIds::tmpFolders, QStringLiteral("系统临时文件"), Category::system,
                  QStringList{QStringLiteral("$TMPDIR/*"), QStringLiteral("$DARWIN_CACHE/*")},
                  SafetyLevel::caution,
                  QStringLiteral("/private/var/folders 下当前用户的临时与缓存目录;运行中的 App "
                                 "可能占用(失败会提示),重启后系统也会自行清理")),
        CleanRule(
            QStringLiteral("sys.downloads-installers"), QStringLiteral("下载目录安装包"), Category::system,
            QStringList{QStringLiteral("~/Downloads/*.dmg"), QStringLiteral("~/Downloads/*.pkg"),
                        QStringLiteral("~/Downloads/*.xip"), QStringLiteral("~/Downloads/*.iso")},
            SafetyLevel::caution,
            QStringLiteral("Downloads 里的 dmg/pkg/xip/iso 安装镜像,装完通常不再需要;建议用「移到废纸篓」")),
    };
    return rules;
}

const QList<CleanRule>& all()
{
    static const QList<CleanRule> rules =
        xcode() + packageManagers() + tools() + runtimeDownloads() + code() + system();
    return rules;
}

} // namespace BuiltinRules

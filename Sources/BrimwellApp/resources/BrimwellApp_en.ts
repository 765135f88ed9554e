<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>BrimwellApp</name>
    <message numerus="yes">
        <source>%lld 个 · %@</source>
        <translation>
            <numerusform>%lld item · %@</numerusform>
            <numerusform>%lld items · %@</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 个只存在于这里的提交(不在任何分支上)</source>
        <translation>
            <numerusform>%lld commit that exists only here (on no branch)</numerusform>
            <numerusform>%lld commits that exist only here (on no branch)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 个提交只在这里</source>
        <translation>
            <numerusform>%lld orphan commit</numerusform>
            <numerusform>%lld orphan commits</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 个改了还没提交的文件</source>
        <translation>
            <numerusform>%lld changed file not yet committed</numerusform>
            <numerusform>%lld changed files not yet committed</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%lld 个改动没提交</source>
        <translation>
            <numerusform>%lld uncommitted change</numerusform>
            <numerusform>%lld uncommitted changes</numerusform>
        </translation>
    </message>
    <message>
        <source>
这个仓库没有配远端,也就没有别处的备份。</source>
        <translation>
This repository has no remote, so there is no backup anywhere else.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>会话库里的主仓都没有登记 worktree</source>
        <translation>No main repository in the session logs has registered a worktree</translation>
    </message>
    <message>
        <source>分支 %@ 不会被删除,它上面的提交都还在</source>
        <translation>Branch %@ is not deleted; its commits stay</translation>
    </message>
    <message>
        <source>删掉之后这些东西找不回来:%@。</source>
        <translation>Once it is removed, these cannot be recovered: %@.</translation>
    </message>
    <message>
        <source>删除 worktree %@?</source>
        <translation>Delete worktree %@?</translation>
    </message>
    <message>
        <source>删除所有未被容器挂载的数据卷?</source>
        <translation>Delete all volumes that no container mounts?</translation>
    </message>
    <message>
        <source>删除所选</source>
        <translation>Delete Selected</translation>
    </message>
    <message numerus="yes">
        <source>删除所选 %lld 个会话,共 %@?</source>
        <translation>
            <numerusform>Delete the %lld selected session, %@?</numerusform>
            <numerusform>Delete the %lld selected sessions, %@ in total?</numerusform>
        </translation>
    </message>
    <message>
        <source>删除未使用数据卷</source>
        <translation>Delete Unused Volumes</translation>
    </message>
    <message>
        <source>可回收 %@</source>
        <translation>%@ reclaimable</translation>
    </message>
    <message>
        <source>可安全删除</source>
        <translation>Safe to delete</translation>
    </message>
    <message numerus="yes">
        <source>可安全删除 %lld 个 · %@</source>
        <translation>
            <numerusform>%lld safe to delete · %@</numerusform>
            <numerusform>%lld safe to delete · %@</numerusform>
        </translation>
    </message>
    <message>
        <source>在 Finder 中显示主仓</source>
        <translation>Show Main Repository in Finder</translation>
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
        <source>将所选会话文件移到废纸篓;之后无法在对应工具里 resume 这些对话。</source>
        <translation>Moves the selected session files to the Trash; these conversations can no longer be resumed in their tool afterwards.</translation>
    </message>
    <message>
        <source>将该会话文件移到废纸篓;之后无法在对应工具里 resume 这份对话。</source>
        <translation>Moves this session file to the Trash; the conversation can no longer be resumed in its tool afterwards.</translation>
    </message>
    <message>
        <source>强制删除(丢弃未保存工作)</source>
        <translation>Force Delete (Discard Unsaved Work)</translation>
    </message>
    <message>
        <source>数据卷里可能保存着数据库等重要数据,删除后无法恢复。</source>
        <translation>Volumes may hold important data such as databases; once deleted it cannot be recovered.</translation>
    </message>
    <message>
        <source>无分支</source>
        <translation>No branch</translation>
    </message>
    <message>
        <source>最后一次有文件改动的时间</source>
        <translation>When a file in it last changed</translation>
    </message>
    <message>
        <source>最大的会话</source>
        <translation>Largest Sessions</translation>
    </message>
    <message numerus="yes">
        <source>有丢失风险 %lld 个 · %@</source>
        <translation>
            <numerusform>%lld at risk · %@</numerusform>
            <numerusform>%lld at risk · %@</numerusform>
        </translation>
    </message>
    <message>
        <source>正在检查各 worktree 的 git 状态…</source>
        <translation>Checking the git status of each worktree…</translation>
    </message>
    <message>
        <source>没有没提交的改动,提交也都在分支上——分支不会被删,所以什么都不会丢</source>
        <translation>No uncommitted changes and every commit is on a branch — the branch is not deleted, so nothing is lost</translation>
    </message>
    <message>
        <source>没有没提交的改动,提交也都在分支上。删掉这个工作副本不会丢任何东西——分支本身不会被删。</source>
        <translation>No uncommitted changes, and every commit is on a branch. Removing this working copy loses nothing — the branch itself is not deleted.</translation>
    </message>
    <message>
        <source>没有派生 worktree</source>
        <translation>No derived worktrees</translation>
    </message>
    <message>
        <source>深度清理</source>
        <translation>Deep Clean</translation>
    </message>
    <message>
        <source>游离检出:HEAD 直接指着某个提交,没有分支拴着它</source>
        <translation>Detached checkout: HEAD points straight at a commit, with no branch holding it</translation>
    </message>
    <message>
        <source>计算中…</source>
        <translation>Calculating…</translation>
    </message>
    <message>
        <source>这些提交不在任何分支和远端上,删掉之后没有任何东西指向它们,找不回来</source>
        <translation>These commits are on no branch and no remote; once it is removed nothing points to them and they cannot be recovered</translation>
    </message>
    <message>
        <source>这些文件改了还没 commit,删掉 worktree 就没了</source>
        <translation>These files changed but are not committed; removing the worktree loses them</translation>
    </message>
    <message>
        <source>取消全选</source>
        <translation>Deselect All</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message numerus="yes">
        <source>已选 %lld/%lld 项 · %@</source>
        <translation>
            <numerusform>%lld of %lld selected · %@</numerusform>
            <numerusform>%lld of %lld selected · %@</numerusform>
        </translation>
    </message>
    <message>
        <source>正在读取镜像/容器/数据卷清单…</source>
        <translation>Reading images, containers and volumes…</translation>
    </message>
    <message>
        <source>此项没有缓存</source>
        <translation>No Cache Here</translation>
    </message>
    <message>
        <source>目录不存在或已被清理</source>
        <translation>The folder does not exist or has already been cleaned</translation>
    </message>
    <message>
        <source>删除 %@?</source>
        <translation>Delete %@?</translation>
    </message>
    <message>
        <source>数据卷内的数据将永久丢失,无法恢复。</source>
        <translation>The data in the volume will be lost for good and cannot be recovered.</translation>
    </message>
    <message>
        <source>正在被使用的资源 docker 会拒绝删除并提示失败。</source>
        <translation>Docker refuses to delete a resource that is in use and reports a failure.</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>正在读取 Docker 占用分解…</source>
        <translation>Reading the Docker usage breakdown…</translation>
    </message>
    <message>
        <source>docker system df 需要几秒,镜像/容器/数据卷越多越慢</source>
        <translation>docker system df takes a few seconds, longer with more images, containers and volumes</translation>
    </message>
    <message>
        <source>OrbStack 未在运行</source>
        <translation>OrbStack is not running</translation>
    </message>
    <message>
        <source>虚拟磁盘是 Linux 文件系统镜像,macOS 无法直接解析内部构成;启动后会自动细分并可执行清理</source>
        <translation>The virtual disk is a Linux file system image that macOS cannot look inside; once OrbStack runs, it is broken down automatically and can be cleaned</translation>
    </message>
    <message>
        <source>此项只统计大小,不直接删除</source>
        <translation>Measured only, never deleted directly</translation>
    </message>
    <message>
        <source>启动中…</source>
        <translation>Starting…</translation>
    </message>
    <message>
        <source>启动 OrbStack</source>
        <translation>Start OrbStack</translation>
    </message>
    <message>
        <source>复制命令</source>
        <translation>Copy Command</translation>
    </message>
    <message>
        <source>执行中…</source>
        <translation>Running…</translation>
    </message>
    <message>
        <source>运行</source>
        <translation>Run</translation>
    </message>
    <message numerus="yes">
        <source>其余 %lld 项共 %@(单个 &lt; 100 MB),可用上方「全选」整组勾选</source>
        <translation>
            <numerusform>%lld more item, %@ (under 100 MB); use “Select All” above to select the whole group</numerusform>
            <numerusform>%lld more items totalling %@ (each under 100 MB); use “Select All” above to select the whole group</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>展开其余 %lld 项 · %@</source>
        <translation>
            <numerusform>Show %lld more item · %@</numerusform>
            <numerusform>Show %lld more items · %@</numerusform>
        </translation>
    </message>
    <message>
        <source>收起</source>
        <translation>Show Less</translation>
    </message>
    <message>
        <source>在 Finder 中显示</source>
        <translation>Show in Finder</translation>
    </message>
    <message>
        <source>删除 %@</source>
        <translation>Delete %@</translation>
    </message>
    <message>
        <source>将执行 ollama rm,需要时须重新下载模型。</source>
        <translation>Runs ollama rm; the model must be downloaded again when needed.</translation>
    </message>
    <message>
        <source>将该项目的会话 jsonl 移到废纸篓;memory/ 记忆保留。删除后无法在 Claude Code 里 resume 这些对话。</source>
        <translation>Moves the project's session jsonl files to the Trash; memory/ is kept. Afterwards these conversations cannot be resumed in Claude Code.</translation>
    </message>
    <message>
        <source>将执行 xcrun simctl delete,删除该模拟器及其全部数据(App、设置、照片等)。</source>
        <translation>Runs xcrun simctl delete, removing the simulator and all its data (apps, settings, photos, etc.).</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>System</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>Dark</translation>
    </message>
    <message>
        <source>浅色</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>重新扫描 (⌘R)</source>
        <translation>Rescan (⌘R)</translation>
    </message>
    <message>
        <source>显示空项</source>
        <translation>Show Empty Items</translation>
    </message>
    <message>
        <source>外观</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>检查更新…</source>
        <translation>Check for Updates…</translation>
    </message>
    <message>
        <source>正在检查更新…</source>
        <translation>Checking for updates…</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation>You’re up to date</translation>
    </message>
    <message>
        <source>有新版本可用</source>
        <translation>A new version is available</translation>
    </message>
    <message>
        <source>无法检查更新</source>
        <translation>Update check failed</translation>
    </message>
    <message>
        <source>Brimwell %@ 是当前最新的版本。</source>
        <translation>Brimwell %@ is the newest version available.</translation>
    </message>
    <message>
        <source>Brimwell %@ 已发布，当前版本为 %@。</source>
        <translation>Brimwell %@ is available. You have %@.</translation>
    </message>
    <message>
        <source>无法读取更新源，请稍后再试。</source>
        <translation>The update feed could not be read. Please try again later.</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>好</source>
        <translation>OK</translation>
    </message>
    <message numerus="yes">
        <source>%lld 项</source>
        <translation>
            <numerusform>%lld item</numerusform>
            <numerusform>%lld items</numerusform>
        </translation>
    </message>
    <message>
        <source>全部分类</source>
        <translation>All Categories</translation>
    </message>
    <message>
        <source>已经很干净了</source>
        <translation>Already Clean</translation>
    </message>
    <message>
        <source>没有发现可清理的缓存;可在右上角选项里打开「显示空项」</source>
        <translation>No cleanable caches found. Turn on “Show Empty Items” in the options at the top right.</translation>
    </message>
    <message>
        <source>该项已不存在</source>
        <translation>This Item No Longer Exists</translation>
    </message>
    <message>
        <source>勾选/取消整组</source>
        <translation>Select/deselect the whole group</translation>
    </message>
    <message numerus="yes">
        <source>已选 %lld 项 · 清理后剩余 %@</source>
        <translation>
            <numerusform>%lld selected · %@ free after cleaning</numerusform>
            <numerusform>%lld selected · %@ free after cleaning</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>已选 %lld 项</source>
        <translation>
            <numerusform>%lld selected</numerusform>
            <numerusform>%lld selected</numerusform>
        </translation>
    </message>
    <message>
        <source>清理 %@</source>
        <translation>Clean %@</translation>
    </message>
    <message>
        <source>清理</source>
        <translation>Clean</translation>
    </message>
    <message numerus="yes">
        <source>清理选中的 %lld 项,共 %@?</source>
        <translation>
            <numerusform>Clean the %lld selected item, %@?</numerusform>
            <numerusform>Clean the %lld selected items, %@ in total?</numerusform>
        </translation>
    </message>
    <message>
        <source>移到废纸篓</source>
        <translation>Move to Trash</translation>
    </message>
    <message>
        <source>直接删除(立即释放空间)</source>
        <translation>Delete Now (Frees Space Immediately)</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>标记为「安全」的缓存删除后会由对应工具自动重建。</source>
        <translation>Caches marked “Safe” are rebuilt automatically by their tools after removal.</translation>
    </message>
    <message>
        <source>剩余 %@</source>
        <translation>%@ free</translation>
    </message>
    <message>
        <source>剩余 %@ / %@</source>
        <translation>%@ free of %@</translation>
    </message>
    <message>
        <source>「剩余」与访达一致,含系统的可清除空间</source>
        <translation>“Free” matches Finder and includes purgeable space</translation>
    </message>
    <message>
        <source>可清理</source>
        <translation>Cleanable</translation>
    </message>
    <message>
        <source>需专用操作</source>
        <translation>Needs dedicated action</translation>
    </message>
    <message>
        <source>清掉可清理的 %@ 后,剩余空间到 %@</source>
        <translation>Cleaning the cleanable %@ brings free space to %@</translation>
    </message>
    <message>
        <source>点击聚焦该分类</source>
        <translation>Click to focus this category</translation>
    </message>
    <message>
        <source>点击进入</source>
        <translation>Click to open</translation>
    </message>
    <message>
        <source>较小项目</source>
        <translation>Smaller items</translation>
    </message>
    <message>
        <source>点击聚焦该分类查看</source>
        <translation>Click to focus the category to see them</translation>
    </message>
    <message>
        <source>点击进入 %@</source>
        <translation>Click to open %@</translation>
    </message>
    <message>
        <source>点击勾选/取消</source>
        <translation>Click to select/deselect</translation>
    </message>
    <message numerus="yes">
        <source>其他 %lld 项</source>
        <translation>
            <numerusform>%lld other item</numerusform>
            <numerusform>%lld other items</numerusform>
        </translation>
    </message>
    <message>
        <source>扫描中 %@</source>
        <translation>Scan %@</translation>
    </message>
    <message>
        <source>已选待清理 · 共 %@</source>
        <translation>of %@</translation>
    </message>
    <message>
        <source>点击扇区深入</source>
        <translation>Click to explore</translation>
    </message>
    <message numerus="yes">
        <source>其余 %lld 项</source>
        <translation>
            <numerusform>%lld more</numerusform>
            <numerusform>%lld more</numerusform>
        </translation>
    </message>
    <message>
        <source>已清理 %@</source>
        <translation>Cleaned %@</translation>
    </message>
    <message>
        <source>,清空废纸篓后释放</source>
        <translation>, freed once the Trash is emptied</translation>
    </message>
    <message numerus="yes">
        <source>,%lld 项失败</source>
        <translation>
            <numerusform>, %lld failed</numerusform>
            <numerusform>, %lld failed</numerusform>
        </translation>
    </message>
    <message>
        <source>已删除 worktree %@,释放 %@</source>
        <translation>Removed worktree %@, freed %@</translation>
    </message>
    <message>
        <source>删除 %@ 失败(git worktree remove 报错)</source>
        <translation>Could not remove %@ (git worktree remove reported an error)</translation>
    </message>
    <message>
        <source>已执行 %@</source>
        <translation>Ran %@</translation>
    </message>
    <message>
        <source>%@ 执行失败(命令不存在或报错)</source>
        <translation>%@ failed (command missing or reported an error)</translation>
    </message>
    <message>
        <source>已删除 %@,释放 %@</source>
        <translation>Deleted %@, freed %@</translation>
    </message>
    <message>
        <source>删除 %@ 失败(可能正在使用)</source>
        <translation>Could not delete %@ (it may be in use)</translation>
    </message>
    <message>
        <source>已删除模拟器 %@,释放 %@</source>
        <translation>Deleted simulator %@, freed %@</translation>
    </message>
    <message>
        <source>删除 %@ 失败(可能正在运行,请先关闭模拟器)</source>
        <translation>Could not delete %@ (it may be running; quit the Simulator first)</translation>
    </message>
    <message>
        <source>已删除模型 %@,释放 %@</source>
        <translation>Deleted model %@, freed %@</translation>
    </message>
    <message>
        <source>删除 %@ 失败:Ollama 未在运行或找不到 CLI</source>
        <translation>Could not delete %@: Ollama is not running or its CLI was not found</translation>
    </message>
    <message>
        <source>清理 %@ 的会话记录失败(部分文件可能被占用)</source>
        <translation>Could not clean the sessions of %@ (some files may be in use)</translation>
    </message>
    <message>
        <source>Docker %@已清理,释放 %@</source>
        <translation>Docker %@ cleaned, freed %@</translation>
    </message>
    <message>
        <source>清理%@失败:daemon 未运行或命令出错</source>
        <translation>Could not clean %@: the daemon is not running or the command failed</translation>
    </message>
    <message>
        <source>虚拟磁盘镜像 · 启动 OrbStack 后重扫可细分</source>
        <translation>Virtual disk image · start OrbStack and rescan for a breakdown</translation>
    </message>
    <message>
        <source>开发者缓存清理</source>
        <translation>Developer cache cleaner</translation>
    </message>
</context>
</TS>

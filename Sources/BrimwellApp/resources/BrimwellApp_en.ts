<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>BrimwellApp</name>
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
    <message>
        <source>其他 %lld 项</source>
        <translation>%lld more</translation>
    </message>
    <message>
        <source>扫描中 %@</source>
        <translation>Scanning %@</translation>
    </message>
    <message>
        <source>已选待清理 · 共 %@</source>
        <translation>Selected to clean · %@ in total</translation>
    </message>
    <message>
        <source>点击扇区深入</source>
        <translation>Click a sector to drill in</translation>
    </message>
    <message>
        <source>其余 %lld 项</source>
        <translation>%lld more</translation>
    </message>
    <message>
        <source>已清理 %@</source>
        <translation>Cleaned %@</translation>
    </message>
    <message>
        <source>,清空废纸篓后释放</source>
        <translation>, freed once the Trash is emptied</translation>
    </message>
    <message>
        <source>,%lld 项失败</source>
        <translation>, %lld failed</translation>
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

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>BrimwellApp</name>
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

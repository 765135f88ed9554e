<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>BrimwellApp</name>
    <message>
        <source>开发者缓存清理</source>
        <translation>Developer cache cleaner</translation>
    </message>
</context>
</TS>

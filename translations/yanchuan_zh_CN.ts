<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>StatusTexts</name>
    <message>
        <source>indo</source>
        <translation>印尼</translation>
    </message>
    <message>
        <source>viet</source>
        <translation>越南</translation>
    </message>
    <message>
        <source>chongqing</source>
        <translation>重庆</translation>
    </message>
    <message>
        <source>pk10</source>
        <translation>PK拾</translation>
    </message>
    <message>
        <source>%1 MiB</source>
        <translation>%1 MiB</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 字节</translation>
    </message>
    <message>
        <source>ok %1 bytes in %2 ms</source>
        <translation>成功，%1 字节，用时 %2 毫秒</translation>
    </message>
    <message>
        <source>HTTP %1, %2 bytes</source>
        <translation>HTTP %1，%2 字节</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>连接被拒绝</translation>
    </message>
    <message>
        <source>timed out after %1 ms, %2 read</source>
        <translation>%1 毫秒后超时，已读 %2</translation>
    </message>
    <message>
        <source>timed out after %1 ms</source>
        <translation>%1 毫秒后超时</translation>
    </message>
    <message>
        <source>cut at %1</source>
        <translation>传输在 %1 处中断</translation>
    </message>
    <message>
        <source>failed: %1, %2 read</source>
        <translation>失败：%1，已读 %2</translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation>失败：%1</translation>
    </message>
</context>
<context>
    <name>yanchuan::LotteryPage</name>
    <message>
        <source>Not refreshed since %1: the last read brought no page (see the status line)</source>
        <translation>自 %1 起未更新：上次读取没有得到页面（见状态栏）</translation>
    </message>
    <message>
        <source>Not refreshed yet: the last read brought no page (see the status line)</source>
        <translation>尚未更新：上次读取没有得到页面（见状态栏）</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>SourcesDialog</name>
    <message>
        <source>it is empty</source>
        <translation>它是空的</translation>
    </message>
    <message>
        <source>it holds a space or a control character</source>
        <translation>它含有空格或控制字符</translation>
    </message>
    <message>
        <source>it has a scheme; give the host alone</source>
        <translation>它带有协议名；只填主机</translation>
    </message>
    <message>
        <source>it has a path; give the host alone</source>
        <translation>它带有路径；只填主机</translation>
    </message>
    <message>
        <source>it has a user name or password, which would travel in plain HTTP</source>
        <translation>它带有用户名或密码，而这些会以明文 HTTP 传送</translation>
    </message>
    <message>
        <source>the IPv6 address has no closing &apos;]&apos;</source>
        <translation>IPv6 地址缺少结尾的“]”</translation>
    </message>
    <message>
        <source>only a port may follow the &apos;]&apos;</source>
        <translation>“]”之后只能跟端口</translation>
    </message>
    <message>
        <source>it has no host name before the port</source>
        <translation>端口前没有主机名</translation>
    </message>
    <message>
        <source>it has no host name</source>
        <translation>没有主机名</translation>
    </message>
    <message>
        <source>the host name is longer than 253 bytes</source>
        <translation>主机名超过 253 字节</translation>
    </message>
    <message>
        <source>the port is not a number from 1 to 65535</source>
        <translation>端口不是 1 到 65535 之间的数字</translation>
    </message>
    <message>
        <source>the IPv6 address holds a character other than hexadecimal digits, &apos;:&apos; and &apos;.&apos;</source>
        <translation>IPv6 地址含有十六进制数字、“:”和“.”以外的字符</translation>
    </message>
    <message>
        <source>the host name holds a character other than ASCII letters, digits, &apos;-&apos;, &apos;_&apos; and &apos;.&apos;; write an international name in its xn-- form</source>
        <translation>主机名含有 ASCII 字母、数字、“-”、“_”和“.”以外的字符；国际化域名请写成 xn-- 形式</translation>
    </message>
</context>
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
        <translation>成功 %1 字节，%2 毫秒</translation>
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
    <message>
        <source>the service answered with an error (HTTP %1)</source>
        <translation>服务以错误作答（HTTP %1）</translation>
    </message>
    <message>
        <source>the address cannot be fetched from; check the host in the settings</source>
        <translation>无法从该地址读取；请检查设置中的主机</translation>
    </message>
    <message>
        <source>the host name was not found; check the name or the network</source>
        <translation>找不到主机名；请检查名称或网络</translation>
    </message>
    <message>
        <source>the service refused the connection; it may not be running</source>
        <translation>服务拒绝连接；它可能没有运行</translation>
    </message>
    <message>
        <source>the service cannot be reached; check the network</source>
        <translation>无法连到服务；请检查网络</translation>
    </message>
    <message>
        <source>the service did not answer in time</source>
        <translation>服务没有及时应答</translation>
    </message>
    <message>
        <source>the connection broke off before the page came</source>
        <translation>网页到达前连接中断</translation>
    </message>
    <message>
        <source>the service&apos;s answer was not a web page</source>
        <translation>服务的应答不是网页</translation>
    </message>
    <message>
        <source>the service sent the request on too often</source>
        <translation>服务转发请求的次数太多</translation>
    </message>
    <message>
        <source>the page was larger than any results page</source>
        <translation>网页比任何开奖网页都大</translation>
    </message>
    <message>
        <source>the fetch was stopped as the program ended</source>
        <translation>程序结束时读取被停止</translation>
    </message>
    <message>
        <source>the fetch failed</source>
        <translation>读取失败</translation>
    </message>
</context>
<context>
    <name>yanchuan::AlertsPage</name>
    <message>
        <source>A draw is late</source>
        <translation>开奖号码迟到</translation>
    </message>
    <message>
        <source>A draw was never read</source>
        <translation>某期开奖号码没有读到</translation>
    </message>
    <message>
        <source>A results service keeps failing</source>
        <translation>结果源连续失败</translation>
    </message>
    <message>
        <source>Sound with each alert</source>
        <translation>提醒时发出声音</translation>
    </message>
    <message>
        <source> s</source>
        <translation> 秒</translation>
    </message>
    <message>
        <source>A draw is late when unread this long after its draw time:</source>
        <translation>开奖时间过后这么久仍未读到即为迟到：</translation>
    </message>
    <message>
        <source>Failed fetches in a row before a service is failing:</source>
        <translation>连续失败多少次算结果源失败：</translation>
    </message>
</context>
<context>
    <name>yanchuan::HelpDialog</name>
    <message>
        <source>Guide</source>
        <translation>说明</translation>
    </message>
    <message>
        <source>&lt;h3&gt;The two forecasts&lt;/h3&gt;&lt;p&gt;&lt;b&gt;后二杀&lt;/b&gt; (the five lotteries other than PK10): after a read, 分析后二 names one digit for the next period that should appear in neither of the last two places of the draw. The line is written into the page&apos;s log and judged once that draw is in.&lt;/p&gt;&lt;p&gt;&lt;b&gt;PK10&lt;/b&gt;: 分析 names numbers for the next race from the draws in the table. It runs only from its button, never from the schedule.&lt;/p&gt;&lt;h3&gt;The marks in the log&lt;/h3&gt;&lt;p&gt;&lt;b&gt;准&lt;/b&gt; (or &lt;b&gt;中&lt;/b&gt; for PK10) ends a forecast line that the next analysis found held; &lt;b&gt;╳&lt;/b&gt; one it found failed. The marks stay as they were written; the record does not read them.&lt;/p&gt;&lt;h3&gt;The record&lt;/h3&gt;&lt;p&gt;Every forecast an analysis writes is also kept in the draw history with the periods it names, and judged from the stored draws of those periods as they come in, whatever the log shows. The line between the table and the log counts them since the program started, and after &lt;b&gt;历史&lt;/b&gt; over the whole history: held, failed, &lt;b&gt;未判&lt;/b&gt; (open: a draw it names is not in yet), &lt;b&gt;命中率&lt;/b&gt; (the share of judged forecasts that held) and &lt;b&gt;最长连错&lt;/b&gt; (the longest run of failed forecasts in a row). An analysis of an older row, whose next draw is in already, and one that names the period an earlier forecast named, are kept but not counted; text typed into the log is no forecast, and editing the log leaves the record as it is.&lt;/p&gt;&lt;h3&gt;Chance&lt;/h3&gt;&lt;p&gt;&lt;b&gt;随机&lt;/b&gt; is what guessing gives for the same kind of forecast: a digit picked at random misses two places of a fair draw %1 of the time (0.9 × 0.9), and a PK10 number is among places 3 to 8 of at least one of two races %2 of the time (1 − 0.4 × 0.4).&lt;/p&gt;&lt;p&gt;&lt;b&gt;No forecast beats chance unless its record shows it&lt;/b&gt;: a hit rate near the chance figure means the forecast knows nothing that a guess does not, and a long run of draws is needed before a gap means anything.&lt;/p&gt;&lt;h3&gt;The red line above a table&lt;/h3&gt;&lt;p&gt;When a read brought no page, a red line above the table says since when the table has not been refreshed; the status line below the pages says why.&lt;/p&gt;&lt;h3&gt;History&lt;/h3&gt;&lt;p&gt;Every draw a read brings is kept once in the draw history, a file beside the program&apos;s settings, so that the statistics can look further back than the table shows.&lt;/p&gt;&lt;h3&gt;The statistics window&lt;/h3&gt;&lt;p&gt;&lt;b&gt;统计…&lt;/b&gt; in the View menu (Ctrl+H) or on a right click on a page opens the statistics of the page&apos;s lottery over the last 30 to 1000 stored draws: &lt;b&gt;走势图&lt;/b&gt; (the draws as they came), &lt;b&gt;遗漏&lt;/b&gt; (draws since each number last came), &lt;b&gt;频率&lt;/b&gt; (how often each came, with the chi-square test of uniformity), &lt;b&gt;随机性&lt;/b&gt; (uniformity, runs of big and small and of odd and even, and independence from the draw before, at each position) and &lt;b&gt;战绩&lt;/b&gt; (the forecasts against chance, beside a random forecast of the same kind over the same draws).&lt;/p&gt;&lt;p&gt;Each tab ends in one sentence that says what its figures support and no more. Where many tests are shown together, each p is also given adjusted by Holm&apos;s method: among thirty tests, one p of 0.01 is what chance gives. The grey band behind the rolling hit rate is where chance alone keeps it 95% of the time, so a swing inside it is noise. The range and the tab are kept for the next opening; 导出图表 saves the picture of the tab shown into the documents folder unless another is chosen.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;两种预测&lt;/h3&gt;&lt;p&gt;&lt;b&gt;后二杀&lt;/b&gt;（PK拾以外的五种彩票）：读取之后，“分析后二”为下一期给出一个数字，预测它不出现在开奖号码的最后两位。这一行写进本页的日志，等该期开奖后判定。&lt;/p&gt;&lt;p&gt;&lt;b&gt;PK拾&lt;/b&gt;：“分析”根据表中的开奖号码为下一场给出号码。它只从按钮运行，从不按计划自动运行。&lt;/p&gt;&lt;h3&gt;日志中的标记&lt;/h3&gt;&lt;p&gt;&lt;b&gt;准&lt;/b&gt;（PK拾为&lt;b&gt;中&lt;/b&gt;）由下一次分析写在它判为应验的预测行末；&lt;b&gt;╳&lt;/b&gt;写在判为落空的行末。这些标记按写下的样子保留，战绩并不读取它们。&lt;/p&gt;&lt;h3&gt;战绩&lt;/h3&gt;&lt;p&gt;分析写出的每条预测也连同它所指的期号保存在开奖历史中，等这些期的开奖保存后据此判定，与日志显示的内容无关。表格与日志之间的一行统计本次启动以来的预测，&lt;b&gt;历史&lt;/b&gt;之后是整个历史的统计：应验、落空、&lt;b&gt;未判&lt;/b&gt;（所指的开奖尚未到来）、&lt;b&gt;命中率&lt;/b&gt;（已判定的预测中应验的比例）和&lt;b&gt;最长连错&lt;/b&gt;（连续落空的最长次数）。分析一个下一期已经开奖的旧行，或者预测一个之前已预测过的期号，都会保存但不计入；在日志中输入的文字不是预测，修改日志不会改变战绩。&lt;/p&gt;&lt;h3&gt;随机水平&lt;/h3&gt;&lt;p&gt;&lt;b&gt;随机&lt;/b&gt;是同一种预测靠猜测能达到的命中率：随机选一个数字，在公平开奖中不出现在两个位置上的概率是 %1（0.9 × 0.9）；PK拾的一个号码在两场中至少一场落在第3至第8名之内的概率是 %2（1 − 0.4 × 0.4）。&lt;/p&gt;&lt;p&gt;&lt;b&gt;除非战绩证明，否则没有任何预测能胜过随机&lt;/b&gt;：命中率接近随机水平，说明这个预测并不比猜测知道得更多；要经过很多期开奖，差距才有意义。&lt;/p&gt;&lt;h3&gt;表格上方的红线&lt;/h3&gt;&lt;p&gt;读取没有得到页面时，表格上方的一行红字说明表格自何时起没有更新；页面下方的状态行说明原因。&lt;/p&gt;&lt;h3&gt;历史&lt;/h3&gt;&lt;p&gt;每次读取得到的开奖号码都在开奖历史中保存一次（与程序设置放在一起的一个文件），统计因而能看到比表格更早的开奖。&lt;/p&gt;&lt;h3&gt;统计窗口&lt;/h3&gt;&lt;p&gt;“查看”菜单中的&lt;b&gt;统计…&lt;/b&gt;（Ctrl+H）或在页面上单击右键，打开本页彩票最近 30 至 1000 期已保存开奖的统计：&lt;b&gt;走势图&lt;/b&gt;（开奖号码依次排列）、&lt;b&gt;遗漏&lt;/b&gt;（每个号码多少期没有出现）、&lt;b&gt;频率&lt;/b&gt;（每个号码出现的次数及均匀性卡方检验）、&lt;b&gt;随机性&lt;/b&gt;（每个位置的均匀性、大小与单双的游程、与上期是否独立）和&lt;b&gt;战绩&lt;/b&gt;（预测与随机水平相比，旁边是同样开奖上同一类随机预测的对照）。&lt;/p&gt;&lt;p&gt;每一页最后用一句话说明这些数字能支持什么，不多说一句。许多检验一起列出时，每个 p 值同时给出经 Holm 方法校正后的值：三十个检验中出现一个 0.01 的 p 值，本是随机就会有的事。滚动命中率背后的灰色带是仅凭随机有 95% 的时候落在其中的范围，带内的起伏只是噪声。范围和所选页会保留到下次打开；“导出图表”默认把当前页的图片保存到文档文件夹。&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Alerts&lt;/h3&gt;&lt;p&gt;A lottery whose next period is not read some time after its draw time (%1 seconds unless set otherwise) is &lt;b&gt;late&lt;/b&gt;; a period that was never read before a later one came is &lt;b&gt;missed&lt;/b&gt;; a results service whose fetches fail a number of times in a row (%2 unless set otherwise) is &lt;b&gt;failing&lt;/b&gt;. Each is told once as it begins and once as it ends: a mark on the lottery&apos;s tab (its tooltip says which period and since when), a line in the status line and a desktop notification, with a sound. Settings → Alerts sets the times and turns each kind off.&lt;/p&gt;&lt;h3&gt;The results sources&apos; state&lt;/h3&gt;&lt;p&gt;View → Results sources&apos; state shows each service: its host, whether it answers, the time of its last success, its failures in a row, its last error in plain words (the client&apos;s own text in the tooltip) and how long its last fetches took.&lt;/p&gt;</source>
        <translation>&lt;h3&gt;提醒&lt;/h3&gt;&lt;p&gt;某彩票的下一期在开奖时间过后一段时间（未另行设置时为 %1 秒）仍未读到，即为&lt;b&gt;迟到&lt;/b&gt;；某期直到更晚的一期到来都没有读到，即为&lt;b&gt;漏读&lt;/b&gt;；某结果源连续若干次（未另行设置时为 %2 次）读取失败，即为&lt;b&gt;失败&lt;/b&gt;。每种情况在开始和结束时各提醒一次：该彩票的标签页上出现标记（提示说明是哪一期、自何时起），状态栏显示一行，并发出桌面通知和声音。“设置 → 提醒”可调整时间并关闭任一种提醒。&lt;/p&gt;&lt;h3&gt;结果源状态&lt;/h3&gt;&lt;p&gt;“查看 → 结果源状态”列出每个结果源：主机、是否应答、上次成功的时间、连续失败次数、用平常话说明的上次错误（提示中是客户端的原文）以及最近几次读取所用的时间。&lt;/p&gt;</translation>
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
    <message>
        <source>Reads the latest draws from the results page into the table</source>
        <translation>从开奖结果页面读取最新的开奖号码到表格</translation>
    </message>
    <message>
        <source>Writes the forecast for the next race into the log; it runs only from this button, never from the schedule</source>
        <translation>把下一场的预测写进日志；它只从这个按钮运行，从不按计划自动运行</translation>
    </message>
    <message>
        <source>Writes the last-two kill for the next period into the log, from the row chosen in the table</source>
        <translation>根据表格中选中的一行，把下一期的后二杀写进日志</translation>
    </message>
    <message>
        <source>准 (中 for PK10): forecasts that held
╳: forecasts that failed
未判: forecasts whose draw is not in yet
命中率: the share of judged forecasts that held
随机: what a random guess gives for the same forecast
最长连错: the longest run of failed forecasts in a row
后二杀 (in the log): a digit forecast to miss the last two places of the next draw</source>
        <translation>准（PK拾为中）：应验的预测
╳：落空的预测
未判：尚未开奖的预测
命中率：已判定的预测中应验的比例
随机：同一种预测随机猜测的命中率
最长连错：连续落空的最长次数
后二杀（见日志）：预测不出现在下一期最后两位的数字</translation>
    </message>
    <message>
        <source>When the schedule reads this page next; the button reads it at any time</source>
        <translation>计划下次读取本页的时间；按钮随时可以读取</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 分 %2 秒</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 小时 %2 分</translation>
    </message>
    <message>
        <source>Next read %1 (in %2)</source>
        <translation>下次读取 %1（还有 %2）</translation>
    </message>
</context>
<context>
    <name>yanchuan::MainWindow</name>
    <message>
        <source>no analysis: the read brought no page, and the forecast would only repeat the last one</source>
        <translation>未分析：本次读取没有得到页面，预测只会重复上一条</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>退出(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>查看(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;Read this page</source>
        <translation>读取本页(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Analyse this page</source>
        <translation>分析本页(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Next page</source>
        <translation>下一页(&amp;N)</translation>
    </message>
    <message>
        <source>&amp;Previous page</source>
        <translation>上一页(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Statistics…</source>
        <translation>统计(&amp;T)…</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>设置(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Guide</source>
        <translation>说明(&amp;G)</translation>
    </message>
    <message>
        <source>How the last fetch from this results source ended</source>
        <translation>从这个开奖结果来源最近一次读取的结果</translation>
    </message>
    <message>
        <source>The last message of the program that has no place in a log</source>
        <translation>程序最近一条不属于任何日志的消息</translation>
    </message>
    <message>
        <source>&amp;Results sources…</source>
        <translation>结果源(&amp;R)…</translation>
    </message>
    <message>
        <source>Results sources&apos; s&amp;tate…</source>
        <translation>结果源状态(&amp;T)…</translation>
    </message>
    <message>
        <source>&amp;Alerts…</source>
        <translation>提醒(&amp;A)…</translation>
    </message>
    <message>
        <source>period %1 is late: drawn at %2 and not read since</source>
        <translation>第 %1 期迟到：%2 开奖，至今未读到</translation>
    </message>
    <message>
        <source>period %1 was never read (found at %2)</source>
        <translation>第 %1 期没有读到（%2 发现）</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>另有 %1 期</translation>
    </message>
    <message>
        <source>its draws are read again</source>
        <translation>开奖号码已恢复读取</translation>
    </message>
    <message>
        <source>%1 fetches in a row failed, the first at %2</source>
        <translation>连续 %1 次读取失败，第一次在 %2</translation>
    </message>
    <message>
        <source>the service answers again</source>
        <translation>结果源已恢复应答</translation>
    </message>
    <message>
        <source>%1: back to normal</source>
        <translation>%1：已恢复正常</translation>
    </message>
    <message>
        <source>%1: alert</source>
        <translation>%1：提醒</translation>
    </message>
    <message>
        <source>No desktop notification service answers; alerts show in this window only</source>
        <translation>没有桌面通知服务应答；提醒只在本窗口显示</translation>
    </message>
    <message>
        <source>last success %1</source>
        <translation>上次成功 %1</translation>
    </message>
    <message>
        <source>no success yet</source>
        <translation>尚未成功</translation>
    </message>
    <message>
        <source>The results services are not set yet: give their hosts in Settings → Results sources</source>
        <translation>结果源尚未设置：请在 设置 → 结果源 中填写主机</translation>
    </message>
</context>
<context>
    <name>yanchuan::SourcePanel</name>
    <message>
        <source>Results sources&apos; state</source>
        <translation>结果源状态</translation>
    </message>
    <message>
        <source>Service</source>
        <translation>结果源</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>主机</translation>
    </message>
    <message>
        <source>State</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Last success</source>
        <translation>上次成功</translation>
    </message>
    <message>
        <source>Failures in a row</source>
        <translation>连续失败</translation>
    </message>
    <message>
        <source>Last error</source>
        <translation>上次错误</translation>
    </message>
    <message>
        <source>Last fetches (ms)</source>
        <translation>最近几次读取（毫秒）</translation>
    </message>
    <message>
        <source>not fetched yet</source>
        <translation>尚未读取</translation>
    </message>
    <message>
        <source>failing since %1</source>
        <translation>自 %1 起失败</translation>
    </message>
    <message>
        <source>last fetch failed</source>
        <translation>上次读取失败</translation>
    </message>
    <message>
        <source>answering</source>
        <translation>正常应答</translation>
    </message>
    <message>
        <source>never</source>
        <translation>从未</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
</context>
<context>
    <name>yanchuan::SourcesDialog</name>
    <message>
        <source>Results sources</source>
        <translation>结果源</translation>
    </message>
    <message>
        <source>A host name or address, with &quot;:port&quot; if it is not 80</source>
        <translation>主机名或地址，端口不是 80 时加上“:端口”</translation>
    </message>
    <message>
        <source>The host for %1 is refused: %2</source>
        <translation>%1的主机不被接受：%2</translation>
    </message>
    <message>
        <source>The settings were not saved: %1</source>
        <translation>设置没有保存：%1</translation>
    </message>
    <message>
        <source>The hosts the pages are read from</source>
        <translation>读取开奖网页的主机</translation>
    </message>
    <message>
        <source>Alerts</source>
        <translation>提醒</translation>
    </message>
    <message>
        <source>Kept in %1</source>
        <translation>保存在 %1</translation>
    </message>
    <message>
        <source>Kept in %1, the demo&apos;s own file, which run.sh makes for this run only; your own settings live in %2</source>
        <translation>保存在 %1，这是 run.sh 只为本次演示生成的文件；您自己的设置在 %2</translation>
    </message>
    <message>
        <source>Not set yet; the hosts shown are those of the draw simulator on this computer. They will be kept in %1</source>
        <translation>尚未设置；所示主机是本机上开奖模拟器的。设置将保存在 %1</translation>
    </message>
</context>
<context>
    <name>yanchuan::StatisticsWindow</name>
    <message>
        <source>none judged yet (chance %1)</source>
        <translation>尚无判定（机会 %1）</translation>
    </message>
    <message>
        <source>held %1 of %2 = %3 (95% interval %4 – %5), chance %6</source>
        <translation>命中 %1 / %2 = %3（95% 区间 %4 – %5），机会 %6</translation>
    </message>
    <message>
        <source>last %1 draws</source>
        <translation>最近 %1 期</translation>
    </message>
    <message>
        <source>Export CSV…</source>
        <translation>导出 CSV…</translation>
    </message>
    <message>
        <source>Export chart…</source>
        <translation>导出图表…</translation>
    </message>
    <message>
        <source>Range:</source>
        <translation>范围：</translation>
    </message>
    <message>
        <source>Trend</source>
        <translation>走势图</translation>
    </message>
    <message>
        <source>Omission</source>
        <translation>遗漏</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>战绩</translation>
    </message>
    <message>
        <source>Counting…</source>
        <translation>正在统计…</translation>
    </message>
    <message>
        <source>%1 draws</source>
        <translation>%1 期</translation>
    </message>
    <message>
        <source>cannot read the history: %1</source>
        <translation>无法读取历史：%1</translation>
    </message>
    <message>
        <source>How often each number came, by position</source>
        <translation>各位号码出现次数</translation>
    </message>
    <message>
        <source>Backtest (whole history): </source>
        <translation>回测（全部历史）：</translation>
    </message>
    <message>
        <source>Forecasts made: </source>
        <translation>实际预测：</translation>
    </message>
    <message>
        <source>, longest failed run %1</source>
        <translation>，最长连错 %1</translation>
    </message>
    <message>
        <source>; %1 open, %2 repeats and %3 late not counted</source>
        <translation>；未判 %1，重复 %2 与迟到 %3 不计入</translation>
    </message>
    <message>
        <source>Forecasts made: none kept</source>
        <translation>实际预测：无记录</translation>
    </message>
    <message>
        <source>rolling hit rate (%1 judgements)</source>
        <translation>滚动命中率（%1 次判定）</translation>
    </message>
    <message>
        <source>chance %1</source>
        <translation>机会 %1</translation>
    </message>
    <message>
        <source>judgement</source>
        <translation>判定序号</translation>
    </message>
    <message>
        <source>Rolling hit rate of the backtest</source>
        <translation>回测的滚动命中率</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation>导出 CSV</translation>
    </message>
    <message>
        <source>cannot export: %1</source>
        <translation>无法导出：%1</translation>
    </message>
    <message>
        <source>Export chart</source>
        <translation>导出图表</translation>
    </message>
    <message>
        <source>Longest omission</source>
        <translation>最大遗漏</translation>
    </message>
    <message>
        <source>there is no history</source>
        <translation>没有历史记录</translation>
    </message>
    <message>
        <source>nothing shown yet</source>
        <translation>尚无显示内容</translation>
    </message>
    <message>
        <source>uniform counts</source>
        <translation>均匀分布</translation>
    </message>
    <message>
        <source>runs of big and small</source>
        <translation>大小游程</translation>
    </message>
    <message>
        <source>runs of odd and even</source>
        <translation>单双游程</translation>
    </message>
    <message>
        <source>independence from the draw before</source>
        <translation>与上期独立</translation>
    </message>
    <message>
        <source>Randomness</source>
        <translation>随机性</translation>
    </message>
    <message>
        <source>Saves the picture of the tab shown</source>
        <translation>保存当前页的图片</translation>
    </message>
    <message>
        <source>A fair draw has no memory: a long omission does not make a number due.</source>
        <translation>公平的开奖没有记忆：遗漏再久，也不会让一个号码“该出了”。</translation>
    </message>
    <message>
        <source>Each position&apos;s draws tested for fair, independent drawing; every p is also shown adjusted by Holm&apos;s method over all the tests of the table.</source>
        <translation>检验每个位置的开奖是否公平、独立；每个 p 值同时给出按 Holm 方法对本表全部检验校正后的值。</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>检验</translation>
    </message>
    <message>
        <source>Statistic</source>
        <translation>统计量</translation>
    </message>
    <message>
        <source>p</source>
        <translation>p</translation>
    </message>
    <message>
        <source>Holm p</source>
        <translation>Holm 校正 p</translation>
    </message>
    <message>
        <source>rows: place, columns: number</source>
        <translation>行：名次，列：号码</translation>
    </message>
    <message>
        <source>rows: position, columns: number</source>
        <translation>行：位置，列：号码</translation>
    </message>
    <message>
        <source>Chi-square test of uniformity
(%1 draws, %2 degrees of freedom;
Holm: adjusted over the %3 positions)
</source>
        <translation>均匀性卡方检验
（%1 期，自由度 %2；
Holm：对 %3 个位置校正）
</translation>
    </message>
    <message>
        <source>
%1: χ² = %2, p = %3, Holm %4</source>
        <translation>
%1：χ² = %2，p = %3，Holm 校正 %4</translation>
    </message>
    <message>
        <source>place</source>
        <translation>名次</translation>
    </message>
    <message>
        <source>position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>No draws to test yet.</source>
        <translation>尚无可检验的开奖。</translation>
    </message>
    <message>
        <source>Too few draws to test: at least two are needed.</source>
        <translation>开奖太少，无法检验：至少需要两期。</translation>
    </message>
    <message>
        <source>No evidence against fair, independent draws at any position over these %1 draws (%2 tests, Holm-adjusted).</source>
        <translation>在这 %1 期中，没有证据表明任何位置的开奖不公平或不独立（%2 个检验，经 Holm 校正）。</translation>
    </message>
    <message>
        <source>Evidence against fair, independent draws at %1 (%2: Holm-adjusted p = %3 of %4 tests over %5 draws); it says nothing of the next draw.</source>
        <translation>有证据表明 %1 的开奖不公平或不独立（%2：%5 期、%4 个检验中经 Holm 校正的 p = %3）；这对下一期没有任何说明。</translation>
    </message>
    <message>
        <source>; p = %1 (Holm %2)</source>
        <translation>；p = %1（Holm 校正 %2）</translation>
    </message>
    <message>
        <source>
longest failed run %1: chance alone gives one at least as long in %2 judgements with probability %3 (Holm %4)</source>
        <translation>
最长连错 %1：仅凭随机，%2 次判定中出现至少这么长连错的概率为 %3（Holm 校正 %4）</translation>
    </message>
    <message>
        <source>Random control (seed %1, the same draws): </source>
        <translation>随机对照（种子 %1，同样的开奖）：</translation>
    </message>
    <message>
        <source>the backtest</source>
        <translation>回测</translation>
    </message>
    <message>
        <source>the forecasts made</source>
        <translation>实际预测</translation>
    </message>
    <message>
        <source>Evidence that %1 holds more often than chance (Holm-adjusted p = %2 of %3 tests).</source>
        <translation>有证据表明%1的命中比随机更多（%3 个检验中经 Holm 校正的 p = %2）。</translation>
    </message>
    <message>
        <source>Evidence that %1 holds less often than chance (Holm-adjusted p = %2 of %3 tests).</source>
        <translation>有证据表明%1的命中比随机更少（%3 个检验中经 Holm 校正的 p = %2）。</translation>
    </message>
    <message>
        <source>Evidence that %1&apos;s longest failed run is longer than chance makes likely (Holm-adjusted p = %2 of %3 tests).</source>
        <translation>有证据表明%1的最长连错比随机下可能的更长（%3 个检验中经 Holm 校正的 p = %2）。</translation>
    </message>
    <message>
        <source>Nothing judged yet.</source>
        <translation>尚无判定。</translation>
    </message>
    <message>
        <source>No evidence that the rule does better or worse than chance (%1 tests, Holm-adjusted); the random control shows what chance looks like here.</source>
        <translation>没有证据表明规则比随机更好或更差（%1 个检验，经 Holm 校正）；随机对照显示了这里随机的样子。</translation>
    </message>
    <message>
        <source>95% of chance alone: %1 – %2</source>
        <translation>仅凭随机的 95% 范围：%1 – %2</translation>
    </message>
    <message>
        <source>wrote %1</source>
        <translation>已写入 %1</translation>
    </message>
    <message>
        <source>missing 1 draw: %1</source>
        <translation>缺 1 期：%1</translation>
    </message>
    <message>
        <source>missing %1 draws: %2 to %3</source>
        <translation>缺 %1 期：%2 至 %3</translation>
    </message>
    <message>
        <source>The draws as they came, each stretch of missing periods a grey row with its count; the grey figures count stored draws. A pattern seen here is not evidence unless the Frequency and Randomness tabs show it.</source>
        <translation>开奖号码依次排列，每段缺失的期号是一条标明期数的灰色横条；灰色数字只计已存的开奖。这里看到的规律，除非“频率”和“随机性”两页也显示出来，否则不算证据。</translation>
    </message>
    <message>
        <source>Current omission (stored draws since it last came)</source>
        <translation>当前遗漏（距上次开出的已存期数）</translation>
    </message>
    <message>
        <source>Over %1 stored draws, none missing among them.</source>
        <translation>共 %1 期已存开奖，其间无缺期。</translation>
    </message>
    <message>
        <source>Over %1 stored draws, %2 missing among them: the omissions count stored draws only.</source>
        <translation>共 %1 期已存开奖，其间缺 %2 期：遗漏只计已存的开奖。</translation>
    </message>
    <message>
        <source>earlier gaps: %1 more, %2 draws missing in them</source>
        <translation>更早的缺口：另有 %1 处，共缺 %2 期</translation>
    </message>
    <message>
        <source>%1 draws missing among these %2 stored draws (grey rows in the trend), newest first:</source>
        <translation>这 %2 期已存开奖之间缺 %1 期（走势图中的灰色横条），最近的在前：</translation>
    </message>
    <message>
        <source>No evidence that any position is not uniform over these %1 stored draws, %2 missing among them (%3 tests, Holm-adjusted).</source>
        <translation>在这 %1 期已存开奖中（其间缺 %2 期），没有证据表明任何位置不均匀（%3 个检验，经 Holm 校正）。</translation>
    </message>
    <message>
        <source>Evidence that %1 is not uniform over these %2 stored draws, %3 missing among them (Holm-adjusted p = %4 of %5 tests); it says nothing of the next draw.</source>
        <translation>有证据表明在这 %2 期已存开奖中（其间缺 %3 期）%1 不均匀（%5 个检验中经 Holm 校正的 p = %4）；这对下一期没有任何说明。</translation>
    </message>
</context>
</TS>

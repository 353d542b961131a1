/*
 * Builds the guide dialog: a resizable window holding a rich-text browser and a Close button. The
 * text is made of two translatable HTML blocks whose figures come from code, not typed into the
 * text. The first takes the chance of each of the two forecast rules from ChanceOf, written by
 * Percent. The second takes the grace seconds and failures in a row of a default AlertSettings, so
 * the guide states the defaults even when the user has set others. The Close button rejects the
 * dialog; whoever opens it decides whether it is deleted on close, as MainWindow does with
 * WA_DeleteOnClose.
 */
#include "window/help_dialog.h"

#include "desk/alert_watch.h"
#include "rules/forecast_rules.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace yanchuan {

namespace {

// The starting size only: resize() is used, not a fixed size, so the user can still change it.
constexpr QSize kHelpSize(600, 600);

// A rule's chance as the guide writes it: "81%".
QString Percent(double chance) { return QString::number(chance * 100) + QLatin1Char('%'); }

} // namespace

// The guide's HTML is set once here; nothing in the dialog updates it later.
HelpDialog::HelpDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("help_dialog"));
    setWindowTitle(tr("Guide"));
    resize(kHelpSize);

    auto* text = new QTextBrowser(this);
    // With setOpenLinks(false) a click on a link neither follows it nor clears the page.
    text->setObjectName(QStringLiteral("help_text"));
    // Only the program's own text is shown here, so it may be rich text; links
    // go nowhere.
    text->setOpenLinks(false);
    // The two blocks are translated and filled separately because QString::arg replaces the
    // lowest-numbered placeholder wherever it occurs. Joined first, the first block's %1 and the
    // second block's %1 would both take the same value. The first block fills %1 and %2 in one
    // two-argument arg call. Percent writes a chance such as 0.81 as "81%": QString::number's
    // default format keeps six significant digits, so 81.00000000000001 prints as 81. The second
    // block's chained arg calls fill %1 with the grace seconds, then %2 with the failures in a
    // row.
    text->setHtml(
        tr("<h3>The two forecasts</h3>"
           "<p><b>后二杀</b> (the five lotteries other than PK10): after a read, 分析后二 names one digit "
           "for the next period that should appear in neither of the last two places of the draw. "
           "The line is written into the page's log and judged once that draw is in.</p>"
           "<p><b>PK10</b>: 分析 names numbers for the next race from the draws in the table. "
           "It runs only from its button, never from the schedule.</p>"
           "<h3>The marks in the log</h3>"
           "<p><b>准</b> (or <b>中</b> for PK10) ends a forecast line that the next analysis found held; "
           "<b>╳</b> one it found failed. The marks stay as they were written; the record does not read "
           "them.</p>"
           "<h3>The record</h3>"
           "<p>Every forecast an analysis writes is also kept in the draw history with the periods it "
           "names, and judged from the stored draws of those periods as they come in, whatever the log "
           "shows. The line between the table and the log counts them since the program started, and "
           "after <b>历史</b> over the whole history: held, failed, <b>未判</b> (open: a draw it names is "
           "not in yet), <b>命中率</b> (the share of judged forecasts that held) and <b>最长连错</b> (the "
           "longest run of failed forecasts in a row). An analysis of an older row, whose next draw is "
           "in already, and one that names the period an earlier forecast named, are kept but not "
           "counted; text typed into the log is no forecast, and editing the log leaves the record as it "
           "is.</p>"
           "<h3>Chance</h3>"
           "<p><b>随机</b> is what guessing gives for the same kind of forecast: a digit picked at "
           "random misses two places of a fair draw %1 of the time (0.9 × 0.9), and a PK10 number is "
           "among places 3 to 8 of at least one of two races %2 of the time (1 − 0.4 × 0.4).</p>"
           "<p><b>No forecast beats chance unless its record shows it</b>: a hit rate near the chance "
           "figure means the forecast knows nothing that a guess does not, and a long run of draws is "
           "needed before a gap means anything.</p>"
           "<h3>The red line above a table</h3>"
           "<p>When a read brought no page, a red line above the table says since when the table has not "
           "been refreshed; the status line below the pages says why.</p>"
           "<h3>History</h3>"
           "<p>Every draw a read brings is kept once in the draw history, a file beside the program's "
           "settings, so that the statistics can look further back than the table shows.</p>"
           "<h3>The statistics window</h3>"
           "<p><b>统计…</b> in the View menu (Ctrl+H) or on a right click on a page opens the statistics of "
           "the page's lottery over the last 30 to 1000 stored draws: <b>走势图</b> (the draws as they came), "
           "<b>遗漏</b> (draws since each number last came), <b>频率</b> (how often each came, with the "
           "chi-square test of uniformity), <b>随机性</b> (uniformity, runs of big and small and of odd and "
           "even, and independence from the draw before, at each position) and <b>战绩</b> (the forecasts "
           "against chance, beside a random forecast of the same kind over the same draws).</p>"
           "<p>Each tab ends in one sentence that says what its figures support and no more. Where many "
           "tests are shown together, each p is also given adjusted by Holm's method: among thirty tests, "
           "one p of 0.01 is what chance gives. The grey band behind the rolling hit rate is where chance "
           "alone keeps it 95% of the time, so a swing inside it is noise. The range and the tab are kept "
           "for the next opening; 导出图表 saves the picture of the tab shown into the documents folder "
           "unless another is chosen.</p>")
            .arg(Percent(ChanceOf(ForecastRule::LastTwoKill)), Percent(ChanceOf(ForecastRule::Pk10Places)))
        + tr("<h3>Alerts</h3>"
             "<p>A lottery whose next period is not read some time after its draw time (%1 seconds unless set "
             "otherwise) is <b>late</b>; a "
             "period that was never read before a later one came is <b>missed</b>; a results service whose "
             "fetches fail a number of times in a row (%2 unless set otherwise) is <b>failing</b>. Each is told "
             "once as it begins and once as "
             "it ends: a mark on the lottery's tab (its tooltip says which period and since when), a line in "
             "the status line and a desktop notification, with a sound. Settings → Alerts sets the times and "
             "turns each kind off.</p>"
             "<h3>The results sources' state</h3>"
             "<p>View → Results sources' state shows each service: its host, whether it answers, the time "
             "of its last success, its failures in a row, its last error in plain words (the client's own "
             "text in the tooltip) and how long its last fetches took.</p>")
              .arg(AlertSettings {}.graceSeconds)
              .arg(AlertSettings {}.failuresInARow));

    // The Close button's role is a rejecting one, so clicking it emits rejected and the dialog
    // closes with the Rejected result.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Given the dialog as its parent, the layout becomes the dialog's own layout; the text sits
    // above the button row.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
}

} // namespace yanchuan

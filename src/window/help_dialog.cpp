#include "window/help_dialog.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace yanchuan {

namespace {

constexpr QSize kHelpSize(560, 520);

} // namespace

HelpDialog::HelpDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("help_dialog"));
    setWindowTitle(tr("Guide"));
    resize(kHelpSize);

    auto* text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("help_text"));
    // Only the program's own text is shown here, so it may be rich text; links
    // go nowhere.
    text->setOpenLinks(false);
    text->setHtml(tr("<h3>The two forecasts</h3>"
                     "<p><b>后二杀</b> (the five lotteries other than PK10): after a read, 分析后二 names one digit "
                     "for the next period that should appear in neither of the last two places of the draw. "
                     "The line is written into the page's log and judged once that draw is in.</p>"
                     "<p><b>PK10</b>: 分析 names numbers for the next race from the draws in the table. "
                     "It runs only from its button, never from the schedule.</p>"
                     "<h3>The marks in the log</h3>"
                     "<p><b>准</b> (or <b>中</b> for PK10) closes a forecast that held; <b>╳</b> closes one that "
                     "failed; a forecast whose draw is not in yet stays open and counts as <b>未判</b>.</p>"
                     "<h3>The record</h3>"
                     "<p>The line between the table and the log counts the marks of the whole log: held, failed, "
                     "not judged, <b>命中率</b> (the share of judged forecasts that held) and <b>最长连错</b> (the "
                     "longest run of failed forecasts in a row). Editing the log changes the record.</p>"
                     "<h3>Chance</h3>"
                     "<p><b>随机</b> is what guessing gives for the same kind of forecast: a digit picked at "
                     "random misses two places of a fair draw 81% of the time, and six places of ten hold a PK10 "
                     "number 60% of the time.</p>"
                     "<p><b>No forecast beats chance unless its record shows it</b>: a hit rate near the chance "
                     "figure means the forecast knows nothing that a guess does not, and a long run of draws is "
                     "needed before a gap means anything.</p>"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
}

} // namespace yanchuan

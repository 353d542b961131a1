/*
 * Renders each lottery's results page, and the period, numbers and time texts it prints, from a
 * DrawBook at a given simulated time. RenderPage picks the form: offshore JSON, which may start
 * with one pending entry and then lists kHistoryRows drawn entries walked back with Previous, or
 * the Chongqing and PK10 HTML pages, which take History rows newest first. ShowsPending and
 * NewestShown apply the same pending rule, so a caller logging the newest shown draw agrees with
 * the page it served.
 */
#include "draw_pages.h"

#include "base/gbk_texts.h"
#include "page_texts.h"

namespace yanchuan::drawsim {

namespace {

int PeriodWidth(LotteryKind kind) { return LotteryOf(kind).periodWidth; }

std::string Padded(int value, int width)
{
    std::string text = std::to_string(value);
    // Pads with zeros on the left and never cuts: Padded(7, 3) gives "007", while Padded(1234, 3)
    // stays "1234".
    return std::string(text.size() < static_cast<std::size_t>(width) ? width - text.size() : 0, '0') + text;
}

// "YYYY-MM-DD" with the given separator (none for "YYYYMMDD").
std::string DateText(const DateTime& t, std::string_view separator)
{
    return Padded(t.year, 4).append(separator).append(Padded(t.month, 2)).append(separator).append(Padded(t.day, 2));
}

std::string ClockText(const DateTime& t) { return Padded(t.hour, 2) + ":" + Padded(t.minute, 2); }

std::string_view Title(LotteryKind kind) { return LotteryOf(kind).caption; }

std::string OffshoreEntry(std::string_view number, std::string_view result, const Draw& draw, std::string_view status)
{
    std::string entry = R"({"num":")";
    entry.append(number).append(R"(","result":")").append(result);
    entry.append(R"(","time":")").append(TimeText(draw));
    entry.append(R"(","status":")").append(status).append(R"("})");
    return entry;
}

std::string OffshorePage(const DrawBook& book, LotteryKind kind, SimTime now, int pendingSeconds)
{
    std::string page = R"({"code":0,"msg":")";
    page.append(gbk::kPageSucceeded).append(R"(","name":")").append(Title(kind)).append(R"(","history":[)");
    // A pending entry stands above the drawn rows and is not counted in them, so a pending page
    // carries kHistoryRows + 1 entries.
    if (ShowsPending(book, kind, now, pendingSeconds)) {
        const Draw pending = book.Latest(kind, now);
        page += OffshoreEntry("-" + Padded(pending.period, PeriodWidth(kind)), "", pending, gbk::kPageAwaitingDraw);
        page += ',';
    }
    // The first drawn row is the latest draw, or the one before it while the latest is pending;
    // each later row steps back one draw with Previous.
    Draw draw = NewestShown(book, kind, now, pendingSeconds);
    for (int i = 0; i < kHistoryRows; ++i) {
        if (i > 0) {
            page += ',';
            draw = book.Previous(draw);
        }
        page += OffshoreEntry(PeriodText(draw), NumbersText(draw), draw, gbk::kPageDrawn);
    }
    page += "]}";
    return page;
}

std::string HtmlHead(std::string_view title)
{
    std::string head = "<!DOCTYPE html>\r\n<html><head>"
                       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">";
    head.append("<title>").append(title).append("</title></head>\r\n");
    return head;
}

std::string ChongqingPage(const DrawBook& book, SimTime now)
{
    std::string page = HtmlHead(std::string(gbk::kChongqingName).append(gbk::kPageDrawNumbers));
    page.append("<body>\r\n<div class='opentitle'>").append(gbk::kChongqingName).append(" ");
    page.append(gbk::kPageLatestDraws).append("</div>\r\n");
    for (const Draw& draw : book.History(LotteryKind::Chongqing, now, kHistoryRows)) {
        page.append("<ul class='openul'><li class='openli1'>").append(PeriodText(draw));
        page.append("</li><li class='openli2'>").append(NumbersText(draw));
        page.append("</li><li class='openli3'>").append(TimeText(draw)).append("</li></ul>\r\n");
    }
    page.append("<div class='openfoot'>").append(gbk::kPageDisclaimer).append("</div>\r\n</body></html>\r\n");
    return page;
}

std::string Pk10Page(const DrawBook& book, SimTime now)
{
    std::string page = HtmlHead(gbk::kPageBulletin);
    page.append("<body>\r\n<h2 class=\"title\">").append(gbk::kPk10Name).append(" ").append(gbk::kPageBulletin);
    page.append("</h2>\r\n<table class=\"trax\">\r\n<tr class=\"head\"><td class=\"th\">").append(gbk::kHeaderPeriod);
    page.append("</td><td class=\"th\">").append(gbk::kPageDrawNumbers);
    page.append("</td><td class=\"th\">").append(gbk::kHeaderDrawTime).append("</td></tr>\r\n");
    for (const Draw& draw : book.History(LotteryKind::Pk10, now, kHistoryRows)) {
        page.append("<tr><td>").append(PeriodText(draw)).append("</td><td>").append(NumbersText(draw));
        page.append("</td><td>").append(TimeText(draw)).append("</td></tr>\r\n");
    }
    page.append("</table>\r\n<p class=\"note\">").append(gbk::kPageDisclaimer).append("</p>\r\n</body></html>\r\n");
    return page;
}

} // namespace

std::string PeriodText(const Draw& draw)
{
    if (draw.kind == LotteryKind::Pk10) {
        return std::to_string(Pk10Serial(draw.day, draw.period));
    }
    // The date comes from the draw's counting day at 00:00 rather than from its draw time, so a
    // day's last draw that falls on the next day's 00:00 keeps its own day's date.
    const std::string date = DateText(ToDateTime(draw.day * kSecondsPerDay), "");
    if (draw.kind == LotteryKind::Chongqing) {
        // Drops the century and uses three digits: day 20260311 and period 42 give "260311042".
        return date.substr(2) + Padded(draw.period, 3);
    }
    // The period is padded to the lottery's own width, so period 590 of 20260311 at width 4 gives
    // "20260311-0590".
    return date + "-" + Padded(draw.period, PeriodWidth(draw.kind));
}

std::string NumbersText(const Draw& draw)
{
    std::string text;
    for (const int number : draw.numbers) {
        if (!text.empty()) {
            text += ',';
        }
        // Only PK10 pads its numbers to two digits, so 3 prints as "03"; the other lotteries print
        // single digits as they are.
        text += draw.kind == LotteryKind::Pk10 ? Padded(number, 2) : std::to_string(number);
    }
    return text;
}

std::string TimeText(const Draw& draw)
{
    const DateTime time = ToDateTime(draw.time);
    if (draw.kind == LotteryKind::Chongqing) {
        return Padded(time.month, 2) + "-" + Padded(time.day, 2) + " " + ClockText(time);
    }
    if (draw.kind == LotteryKind::Pk10) {
        return DateText(time, "-") + " " + ClockText(time);
    }
    // Only the offshore form keeps the seconds.
    return DateText(time, "-") + " " + ClockText(time) + ":" + Padded(time.second, 2);
}

std::string RenderPage(const DrawBook& book, LotteryKind kind, SimTime now, int pendingSeconds)
{
    if (ListsPendingDraws(kind)) {
        return OffshorePage(book, kind, now, pendingSeconds);
    }
    // Any lottery without pending draws other than Chongqing gets the PK10 table.
    return kind == LotteryKind::Chongqing ? ChongqingPage(book, now) : Pk10Page(book, now);
}

bool ShowsPending(const DrawBook& book, LotteryKind kind, SimTime now, int pendingSeconds)
{
    // Pending lasts while now is before the latest draw time plus pendingSeconds. With a draw at
    // 09:50:00 and 8 seconds, 09:50:07 is pending and 09:50:08 is not. With 0 seconds nothing is
    // ever pending, because Latest never returns a draw later than now.
    return ListsPendingDraws(kind) && now < book.Latest(kind, now).time + pendingSeconds;
}

bool ListsPendingDraws(LotteryKind kind) { return LotteryOf(kind).page == PageForm::OffshoreJson; }

Draw NewestShown(const DrawBook& book, LotteryKind kind, SimTime now, int pendingSeconds)
{
    const Draw latest = book.Latest(kind, now);
    // While the latest draw is pending, its predecessor is the newest draw printed with numbers.
    return ShowsPending(book, kind, now, pendingSeconds) ? book.Previous(latest) : latest;
}

} // namespace yanchuan::drawsim

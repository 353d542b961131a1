/*
 * Builds and refreshes one lottery's tab. It holds the grid over a DrawTableModel of the desk's
 * table, the KillLogView of its log, the read and analyse buttons, and three labels: the forecast
 * record, the stale warning and the next scheduled read. What differs between lotteries comes from
 * kPages, one PageSpec per kind, kept in the order of kAllLotteries and checked at compile time so
 * that PageSpecOf can index it by the kind's position. Clicks and log edits go straight to the
 * desk under the page's kind. The window refreshes the page through ShowReading, ShowNextRead,
 * ShowRecord and SetRoom.
 */
#include "window/lottery_page.h"

#include "base/gbk_texts.h"
#include "codec/gbk_codec.h"
#include "window/captions.h"
#include "window/draw_grid.h"
#include "window/fonts.h"
#include "window/kill_log_view.h"

#include <QLabel>
#include <QPushButton>

#include <array>

namespace yanchuan {

namespace {

// clang-format off
constexpr std::array<PageSpec, 6> kPages = {{
    {LotteryKind::Pk10, "高级表格_PK拾", "编辑框_PK拾分析结果",
        "按钮_读取PK拾开奖号码", gbk::kReadPk10Caption, "按钮_分析PK拾", gbk::kAnalysePk10Caption,
        fonts::kSong, 19, 255, 0, 0},
    {LotteryKind::Chongqing, "高级表格_重庆时时彩", "编辑框_重庆时时彩后二分析结果",
        "按钮_读取重庆时时彩", gbk::kReadChongqingCaption, "按钮_分析重庆时时彩后二", gbk::kAnalyseLastTwoCaption,
        fonts::kSong, 19, 255, 0, 0},
    {LotteryKind::VietFive, "高级表格_越南五分彩", "编辑框_越南五分彩后二分析结果",
        "按钮_读取越南五分彩", gbk::kReadVietFiveCaption, "按钮_分析越南五分彩后二", gbk::kAnalyseLastTwoCaption,
        fonts::kYaHei, 16, 255, 128, 0},
    {LotteryKind::IndoFive, "高级表格_印尼五分彩", "编辑框_印尼五分彩后二分析结果",
        "按钮_读取印尼五分彩", gbk::kReadIndoFiveCaption, "按钮_分析印尼五分彩后二", gbk::kAnalyseLastTwoCaption,
        fonts::kYaHei, 16, 0, 0, 255},
    {LotteryKind::VietOne, "高级表格_越南分分彩", "编辑框_越南分分彩后二分析结果",
        "按钮_读取越南分分彩", gbk::kReadVietOneCaption, "按钮_分析越南分分彩后二", gbk::kAnalyseLastTwoCaption,
        fonts::kYaHei, 16, 255, 128, 0},
    {LotteryKind::IndoOne, "高级表格_印尼分分彩", "编辑框_印尼分分彩后二分析结果",
        "按钮_读取印尼分分彩", gbk::kReadIndoOneCaption, "按钮_分析印尼分分彩后二", gbk::kAnalyseLastTwoCaption,
        fonts::kYaHei, 16, 0, 0, 255},
}};
// clang-format on

constexpr bool PagesFollowKindOrder()
{
    // Compares each row's kind with the kind at the same position in kAllLotteries. A row moved or
    // mistyped makes the static_assert below fail at compile time.
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        if (kPages[i].kind != kAllLotteries[i]) {
            return false;
        }
    }
    return true;
}
// This check is what makes kPages[IndexOf(kind)] in PageSpecOf return the spec of that very kind.
static_assert(PagesFollowKindOrder());

// Places within the page.
constexpr QRect kGridPlace(32, 72, 736, 288);
// These places are x, y, width and height at the form's own size. SetRoom widens or moves each one
// by the room beyond that size. The buttons start at x 520, right of the log's right edge at 440.
constexpr QRect kLogPlace(32, 392, 408, 208);
constexpr QRect kReadPlace(520, 416, 200, 48);
constexpr QRect kAnalysePlace(520, 512, 200, 48);
// The record sits in the gap between the grid and the log.
constexpr QRect kRecordPlace(32, 362, 736, 28);
// Above the grid, where the eye falls first.
constexpr QRect kStalePlace(32, 44, 736, 26);
// Below the buttons, whose reads it announces.
constexpr QRect kNextReadPlace(460, 572, 308, 24);

// NextScheduledRead counts in seconds, so these are seconds.
constexpr long long kMinute = 60;
constexpr long long kHour = 60 * kMinute;

// Captions and record texts are GBK bytes. They pass through UTF-8 because that is what
// QString::fromStdString reads.
QString FromGbk(std::string_view gbk) { return QString::fromStdString(GbkToUtf8(gbk)); }

} // namespace

const PageSpec& PageSpecOf(LotteryKind kind) { return kPages[IndexOf(kind)]; }

// The order of the builders matters. ShowRecord and ShowNextRead at the end write into labels that
// only BuildLabels creates. They run here so the labels are not empty until the first record
// change or clock tick.
LotteryPage::LotteryPage(Desk& desk, LotteryKind kind, QWidget* parent)
    : QWidget(parent)
    , m_desk(desk)
    , m_kind(kind)
{
    const PageSpec& spec = PageSpecOf(kind);
    BuildGridAndLog(spec);
    BuildButtons(spec);
    BuildLabels();
    ShowRecord();
    ShowNextRead(m_desk.WallClock().CurrentTime());
}

void LotteryPage::BuildGridAndLog(const PageSpec& spec)
{
    // The model is created without a parent and handed to the grid's constructor. The reparenting
    // below makes it a child of the grid, so it is deleted along with the grid.
    m_model = new DrawTableModel(m_desk.Table(m_kind));
    m_grid = new DrawGrid(*m_model, this);
    // The grid's child, so that it outlives the grid's use of it.
    m_model->setParent(m_grid);
    m_grid->setObjectName(spec.gridName);
    m_grid->setGeometry(kGridPlace);
    m_grid->setMinimumSize(kGridPlace.size());
    // A clicked cell goes to the desk with the page's kind; the desk decides what the click does
    // to the table.
    connect(
        m_grid, &DrawGrid::cellClicked, this, [this](int row, int column) { m_desk.ClickCell(m_kind, row, column); });

    // KillLogView calls this with the box's whole text after a pause in typing, or when SendEdit
    // asks for it. The page only adds its kind and passes the text to the desk's EditLog.
    m_log = new KillLogView(
        m_desk.Log(m_kind), [this](std::string_view text) { m_desk.EditLog(m_kind, text); }, this);
    m_log->setObjectName(spec.logName);
    m_log->setGeometry(kLogPlace);
    m_log->setFont(fonts::FaceAt(spec.logFace, spec.logPixelSize));
    // The log's colours are set through a copy of its palette. Only the text colour, from the
    // spec's red, green and blue, and a white base change. The other roles stay as the style gives
    // them.
    QPalette logColours = m_log->palette();
    logColours.setColor(QPalette::Text, QColor(spec.logRed, spec.logGreen, spec.logBlue));
    logColours.setColor(QPalette::Base, Qt::white);
    m_log->setPalette(logColours);
}

void LotteryPage::BuildButtons(const PageSpec& spec)
{
    m_read = new QPushButton(FromGbk(spec.readCaption), this);
    m_read->setObjectName(spec.readName);
    m_read->setGeometry(kReadPlace);
    m_read->setToolTip(tr("Reads the latest draws from the results page into the table"));
    // The click only asks the desk to read; the busy state of the button arrives later through
    // ShowReading.
    connect(m_read, &QPushButton::clicked, this, [this] { m_desk.Read(m_kind); });

    m_analyse = new QPushButton(FromGbk(spec.analyseCaption), this);
    m_analyse->setObjectName(spec.analyseName);
    m_analyse->setGeometry(kAnalysePlace);
    // The tooltip depends on the kind: PK10 analyses only from its button, while the others
    // analyse from the row chosen in the table.
    m_analyse->setToolTip(m_kind == LotteryKind::Pk10
            ? tr("Writes the forecast for the next race into the log; it runs only from this button, never from the "
                 "schedule")
            : tr("Writes the last-two kill for the next period into the log, from the row chosen in the table"));
    connect(m_analyse, &QPushButton::clicked, this, [this] { m_desk.Analyse(m_kind); });
}

QLabel* LotteryPage::NewLabel(std::string_view name, const QRect& place, Qt::Alignment alignment)
{
    auto* label = new QLabel(this);
    // The name is the given prefix followed by KindName of the page's lottery, so the same label
    // differs in name on each of the six pages.
    label->setObjectName(QString::fromLatin1(name) + QString::fromLatin1(KindName(m_kind)));
    // The texts are plain, so a '<' in a converted record or status text is never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    // Vertical centring is always added to the horizontal alignment the caller gives.
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

void LotteryPage::BuildLabels()
{
    m_record = NewLabel("record_", kRecordPlace, Qt::AlignLeft);
    QPalette recordColours = m_record->palette();
    recordColours.setColor(QPalette::WindowText, QColor(0x4A, 0x52, 0x60));
    // This palette is also given to the next-read label below, so both lines share one colour.
    m_record->setPalette(recordColours);
    m_record->setToolTip(tr("准 (中 for PK10): forecasts that held\n"
                            "╳: forecasts that failed\n"
                            "未判: forecasts whose draw is not in yet\n"
                            "命中率: the share of judged forecasts that held\n"
                            "随机: what a random guess gives for the same forecast\n"
                            "最长连错: the longest run of failed forecasts in a row\n"
                            "后二杀 (in the log): a digit forecast to miss the last two places of the next draw"));

    m_stale = NewLabel("stale_", kStalePlace, Qt::AlignLeft);
    m_stale->setStyleSheet(QStringLiteral("QLabel { color: #B00020; }"));
    // The stale line starts hidden; only ShowReading shows it, after a read that left the table
    // stale.
    m_stale->hide();

    m_nextRead = NewLabel("next_read_", kNextReadPlace, Qt::AlignRight);
    m_nextRead->setToolTip(tr("When the schedule reads this page next; the button reads it at any time"));
    m_nextRead->setPalette(recordColours);
}

LotteryPage::~LotteryPage() = default;

void LotteryPage::SetRoom(QSize room)
{
    // The grid's rows are the ones whose digits need the height.
    const int gridRoom = room.height() * 3 / 5;
    // Integer division gives any remainder to the log. For example, 101 pixels of extra height
    // give the grid 60 and the log 41. Everything below the grid moves down by the grid's share.
    // The buttons and the next-read label move right by the whole extra width, while the log
    // widens by the same amount, so the gap between them stays as it was.
    const int logRoom = room.height() - gridRoom;
    m_stale->setGeometry(kStalePlace.adjusted(0, 0, room.width(), 0));
    m_grid->setGeometry(kGridPlace.adjusted(0, 0, room.width(), gridRoom));
    m_record->setGeometry(kRecordPlace.translated(0, gridRoom).adjusted(0, 0, room.width(), 0));
    m_log->setGeometry(kLogPlace.translated(0, gridRoom).adjusted(0, 0, room.width(), logRoom));
    m_read->setGeometry(kReadPlace.translated(room.width(), gridRoom));
    m_analyse->setGeometry(kAnalysePlace.translated(room.width(), gridRoom));
    m_nextRead->setGeometry(kNextReadPlace.translated(room.width(), gridRoom));
}

// MainWindow calls this for every page when any operation starts, so the desk works on what the
// user typed.
void LotteryPage::SendLogEdit() { m_log->SendEdit(); }

void LotteryPage::ShowReading(bool reading)
{
    // While a read runs, the method returns before touching the stale line, so the line keeps its
    // state from the previous read until this one ends.
    m_read->setEnabled(!reading);
    m_read->setCursor(reading ? Qt::BusyCursor : Qt::ArrowCursor);
    if (reading) {
        return;
    }
    if (!m_desk.IsStale(m_kind)) {
        m_stale->hide();
        return;
    }
    // An empty LastRefreshed means the table has never been refreshed, which gets its own wording
    // without a time.
    const auto& refreshed = m_desk.LastRefreshed(m_kind);
    m_stale->setText(refreshed ? tr("Not refreshed since %1: the last read brought no page (see the status line)")
                                     .arg(QString::fromStdString(ClockText(*refreshed)))
                               : tr("Not refreshed yet: the last read brought no page (see the status line)"));
    m_stale->show();
}

void LotteryPage::ShowNextRead(const DateTime& now)
{
    // When there is no next scheduled read, the label is cleared rather than left with an old
    // countdown.
    const std::optional<ScheduledRead> next = NextScheduledRead(m_kind, now);
    if (!next) {
        m_nextRead->clear();
        return;
    }
    // For example, 45 gives "45 s" and 125 gives "2 min 5 s". 3725 gives "1 h 2 min": 3725 / 3600
    // is 1, 3725 % 3600 is 125, and 125 / 60 is 2. Seconds are dropped once the wait reaches an
    // hour.
    const long long left = next->secondsLeft;
    const QString wait = left < kMinute ? tr("%1 s").arg(left)
        : left < kHour                  ? tr("%1 min %2 s").arg(left / kMinute).arg(left % kMinute)
                                        : tr("%1 h %2 min").arg(left / kHour).arg(left % kHour / kMinute);
    m_nextRead->setText(tr("Next read %1 (in %2)").arg(QString::fromStdString(ClockText(next->at)), wait));
}

// MainWindow calls this on every record change. The session's record always shows. The whole
// history's record is joined after it with four spaces only when the desk has one.
void LotteryPage::ShowRecord()
{
    Text record = DescribeSession(m_desk.SessionRecord(m_kind));
    if (const std::optional<LedgerTally> whole = m_desk.HistoryRecord(m_kind)) {
        record = JoinTexts(record, "    ", DescribeAllTime(*whole));
    }
    m_record->setText(FromGbk(record));
}

} // namespace yanchuan

/*
 * Shows one lottery's history statistics in five tabs (trend, omission, frequency, randomness and
 * record) over the range chosen in a combo box. Updates are coalesced. Request marks one as wanted
 * and queues Start. Start either runs ReportOf on a single-thread pool through a Worker that holds
 * its own history connection, or, when the history has no file, runs it at once on the desk's
 * store. Finished drops any report whose kind or range no longer matches and asks again if
 * something was wanted meanwhile. Show spreads a report over the models, labels and charts and
 * keeps it for CSV export. The range and the current tab persist between openings through
 * QSettings.
 */
#include "window/statistics_window.h"

#include "codec/gbk_codec.h"
#include "history/randomness.h"
#include "history/statistics.h"
#include "window/lottery_page.h"
#include "window/statistics_export.h"
#include "window/statistics_models.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMetaObject>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <mutex>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace yanchuan {

namespace {

// This value is looked up among the combo box's data, so it has to be one of kStatisticsRanges for
// the fallback index to be found.
constexpr std::int64_t kDefaultRange = 100;
// Wide enough for the five bands of a five digit lottery's trend beside its
// periods; Pk10's ten places scroll.
constexpr QSize kInitialSize(1080, 720);
// Column width, text size and row height of the trend table, all in pixels.
constexpr int kTrendColumnWidth = 18;
constexpr int kTrendPixelSize = 11;
constexpr int kTrendRowHeight = 18;
// Room around a period's text in its column.
constexpr int kTrendPeriodPadding = 12;
// setpriority sets this as the worker thread's nice value, and a higher nice value means a lower
// priority.
constexpr int kWorkerNice = 10;
// The gaps named one a line above the tabs, the newest first; the rest are
// counted in one line after them (each one has its band in the trend).
constexpr std::size_t kListedGaps = 3;

// Where the range and the tab shown are kept between openings: a file of the
// window's own beside the program's settings.
QSettings WindowSettings()
{
    // The INI file is per user, under the "yanchuan" organisation name, with "statistics_window"
    // as its own file name.
    return QSettings(
        QSettings::IniFormat, QSettings::UserScope, QStringLiteral("yanchuan"), QStringLiteral("statistics_window"));
}
const QString kRangeKey = QStringLiteral("range");
const QString kTabKey = QStringLiteral("tab");

// A p as the randomness command prints it: three significant digits.
QString PText(double p) { return QString::fromStdString(SignificantText(p, 3)); }

// What each randomness test asks, in the user's words.
QString TestText(RandomnessTest test)
{
    // An enumerator outside these cases gets an empty string.
    switch (test) {
    case RandomnessTest::Uniform:
        return QCoreApplication::translate("yanchuan::StatisticsWindow", "uniform counts");
    case RandomnessTest::BigSmall:
        return QCoreApplication::translate("yanchuan::StatisticsWindow", "runs of big and small");
    case RandomnessTest::OddEven:
        return QCoreApplication::translate("yanchuan::StatisticsWindow", "runs of odd and even");
    case RandomnessTest::LagOne:
        return QCoreApplication::translate("yanchuan::StatisticsWindow", "independence from the draw before");
    }
    return {};
}

// Lottery captions are stored as GBK bytes and are converted here for display.
QString FromGbk(std::string_view gbk) { return QString::fromStdString(GbkToUtf8(gbk)); }

// Two decimals, so that 0.1234 becomes "12.34%".
QString Percent(double share) { return QString::number(100.0 * share, 'f', 2) + QStringLiteral("%"); }

// "命中 H / J = R% (95% 区间 L%–U%)，机会 C%", or that nothing was judged.
QString RateText(std::int64_t held, std::int64_t judged, double chance)
{
    // With nothing judged, no rate or interval is computed, which also avoids dividing by zero.
    if (judged <= 0) {
        return QCoreApplication::translate("yanchuan::StatisticsWindow", "none judged yet (chance %1)")
            .arg(Percent(chance));
    }
    // The Wilson interval on held out of judged. The text labels it as 95%.
    const Interval interval = WilsonInterval(held, judged);
    return QCoreApplication::translate(
        "yanchuan::StatisticsWindow", "held %1 of %2 = %3 (95% interval %4 – %5), chance %6")
        .arg(held)
        .arg(judged)
        .arg(Percent(static_cast<double>(held) / static_cast<double>(judged)), Percent(interval.low),
            Percent(interval.high), Percent(chance));
}

// The QChartView takes ownership of the chart. Animation is off so that each redraw after an
// update lands at once.
QChartView* NewChartView(const QString& name, QWidget* parent)
{
    auto* chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

} // namespace

// The worker's own connection to the history file, opened on its first use and
// kept; one update runs at a time, the lock only makes that plain.
struct StatisticsWindow::Worker {
    std::filesystem::path file;
    std::mutex lock;
    std::optional<HistoryStore> store;
    std::string openError;

    StatisticsReport Run(LotteryKind kind, std::int64_t range)
    {
        const std::lock_guard<std::mutex> held(lock);
#ifdef __linux__
        // Behind the main thread when the cores are busy: a thread's own nice
        // value, which Linux keeps per thread.
        thread_local const bool lowered = setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNice) == 0;
        static_cast<void>(lowered);
#endif
        // The store is opened lazily. A failed open leaves `store` empty, so the next Run tries
        // again.
        if (!store) {
            DbResult<HistoryStore> opened = HistoryStore::Open(file);
            if (!opened.Ok()) {
                // An empty report that carries only the error, so Show can still reset every tab.
                StatisticsReport report = ReportOf(kind, range, {}, std::nullopt);
                report.error = opened.Error().message;
                return report;
            }
            store.emplace(std::move(opened.Value()));
        }
        return ReportOf(*store, kind, range);
    }
};

// A worker exists only when the desk has a history with a file on disk. Without one, Start
// computes on the window's thread from the desk's own store.
StatisticsWindow::StatisticsWindow(Desk& desk, LotteryKind kind, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_desk(desk)
    , m_kind(kind)
{
    setObjectName(QStringLiteral("statistics_window"));
    resize(kInitialSize);
    if (HistoryStore* history = m_desk.History(); history != nullptr && !history->File().empty()) {
        m_worker = std::make_shared<Worker>();
        m_worker->file = history->File();
    }
    // A single pool thread means jobs run one after another. m_running already keeps at most one
    // job in flight.
    m_pool.setMaxThreadCount(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(BuildBar());
    m_gaps = new QLabel(this);
    m_gaps->setObjectName(QStringLiteral("statistics_gaps"));
    m_gaps->setTextFormat(Qt::PlainText);
    m_gaps->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label stays hidden until ShowGaps finds at least one gap.
    m_gaps->hide();
    layout->addWidget(m_gaps);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("statistics_tabs"));
    m_tabs->addTab(BuildTrendTab(), tr("Trend"));
    m_tabs->addTab(BuildOmissionTab(), tr("Omission"));
    m_tabs->addTab(BuildFrequencyTab(), tr("Frequency"));
    m_tabs->addTab(BuildRandomnessTab(), tr("Randomness"));
    m_tabs->addTab(BuildRecordTab(), tr("Record"));
    layout->addWidget(m_tabs, 1);

    // The last opening's range and tab.
    const QSettings settings = WindowSettings();
    // A saved range that no longer appears in the combo box falls back to the default entry.
    const int range = m_range->findData(settings.value(kRangeKey, static_cast<qlonglong>(kDefaultRange)));
    m_range->setCurrentIndex(range >= 0 ? range : m_range->findData(static_cast<qlonglong>(kDefaultRange)));
    // The clamp keeps a stored tab index inside the tabs that exist now.
    m_tabs->setCurrentIndex(std::clamp(settings.value(kTabKey, 0).toInt(), 0, m_tabs->count() - 1));
    // These connections are made after the saved values are restored, so restoring them neither
    // writes the settings back nor starts an update.
    connect(m_range, &QComboBox::currentIndexChanged, this, [this] {
        Remember();
        Request();
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { Remember(); });

    // The watcher's finished signal arrives on the window's thread, where Finished may touch
    // widgets.
    connect(&m_watcher, &QFutureWatcher<StatisticsReport>::finished, this, [this] { Finished(); });
    // This only queues a request, and Start skips it until the window is visible.
    ShowLottery(kind);
}

// Both values are written whenever either one changes.
void StatisticsWindow::Remember() const
{
    QSettings settings = WindowSettings();
    settings.setValue(kRangeKey, static_cast<qlonglong>(Range()));
    settings.setValue(kTabKey, m_tabs->currentIndex());
}

QHBoxLayout* StatisticsWindow::BuildBar()
{
    m_range = new QComboBox(this);
    m_range->setObjectName(QStringLiteral("statistics_range"));
    // Each item carries its range as qlonglong data, which Range() reads back.
    for (const std::int64_t range : kStatisticsRanges) {
        m_range->addItem(tr("last %1 draws").arg(range), static_cast<qlonglong>(range));
    }
    auto* exportCsv = new QPushButton(tr("Export CSV…"), this);
    exportCsv->setObjectName(QStringLiteral("statistics_export_csv"));
    auto* exportPng = new QPushButton(tr("Export chart…"), this);
    exportPng->setObjectName(QStringLiteral("statistics_export_png"));
    exportPng->setToolTip(tr("Saves the picture of the tab shown"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statistics_status"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(tr("Range:"), this));
    bar->addWidget(m_range);
    // The status label takes the spare width between the range selector and the buttons.
    bar->addWidget(m_status, 1);
    bar->addWidget(exportCsv);
    bar->addWidget(exportPng);

    connect(exportCsv, &QPushButton::clicked, this, [this] { ChooseCsvFile(); });
    connect(exportPng, &QPushButton::clicked, this, [this] { ChoosePngFile(); });
    return bar;
}

// Plain text, word-wrapped and bold, for each tab's one-line conclusion under its content.
QLabel* StatisticsWindow::NewVerdict(const char* name, QWidget* parent)
{
    auto* verdict = new QLabel(parent);
    verdict->setObjectName(QString::fromLatin1(name));
    verdict->setTextFormat(Qt::PlainText);
    verdict->setWordWrap(true);
    QFont bold = verdict->font();
    bold.setBold(true);
    verdict->setFont(bold);
    return verdict;
}

namespace {

// A trend cell is its brush and its figure: painting just those, rather than
// the style's whole item (focus, icon, check, elision), keeps the thousands of
// cells an update repaints cheap on the window's thread.
class TrendCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The delegate fills the brush only when the model gives one, so the period column keeps the
    // view's background. The pen comes from the model's foreground, or from the palette's text
    // colour when there is none. Text is always centred. On a spanned gap row, option.rect covers
    // the whole span.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (const QVariant background = index.data(Qt::BackgroundRole); background.canConvert<QBrush>()) {
            painter->fillRect(option.rect, background.value<QBrush>());
        }
        const QVariant foreground = index.data(Qt::ForegroundRole);
        painter->setPen(foreground.canConvert<QBrush>() ? foreground.value<QBrush>().color()
                                                        : option.palette.color(QPalette::Text));
        painter->setFont(option.font);
        painter->drawText(option.rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    }
};

} // namespace

QWidget* StatisticsWindow::BuildTrendTab()
{
    auto* trend = new QWidget(this);
    auto* trendLayout = new QVBoxLayout(trend);
    // The model is parented to the window, not to the tab, so its lifetime matches the other
    // models'.
    m_trendModel = new TrendModel(this);
    m_trend = new QTableView(trend);
    m_trend->setObjectName(QStringLiteral("statistics_trend"));
    m_trend->setModel(m_trendModel);
    m_trend->setItemDelegate(new TrendCellDelegate(m_trend));
    QFont small = m_trend->font();
    small.setPixelSize(kTrendPixelSize);
    m_trend->setFont(small);
    m_trend->horizontalHeader()->setFont(small);
    m_trend->verticalHeader()->hide();
    // Fixed sections keep every row and column at the set sizes, whatever their contents are.
    m_trend->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_trend->verticalHeader()->setDefaultSectionSize(kTrendRowHeight);
    m_trend->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The least first: a default below the style's least would not hold.
    m_trend->horizontalHeader()->setMinimumSectionSize(kTrendColumnWidth);
    m_trend->horizontalHeader()->setDefaultSectionSize(kTrendColumnWidth);
    // The chart is read-only: nothing can be selected or edited.
    m_trend->setSelectionMode(QAbstractItemView::NoSelection);
    m_trend->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_trend->setShowGrid(true);
    // An omission wider than its column shows its digits clipped, not "…".
    m_trend->setTextElideMode(Qt::ElideNone);
    trendLayout->addWidget(m_trend, 1);
    QLabel* verdict = NewVerdict("statistics_verdict_trend", trend);
    verdict->setText(tr("The draws as they came, each stretch of missing periods a grey row with its count; the "
                        "grey figures count stored draws. A pattern seen here is not evidence unless the Frequency "
                        "and Randomness tabs show it."));
    trendLayout->addWidget(verdict);
    return trend;
}

QWidget* StatisticsWindow::BuildOmissionTab()
{
    auto* omission = new QWidget(this);
    auto* omissionLayout = new QVBoxLayout(omission);
    auto* tables = new QHBoxLayout;
    m_currentModel = new OmissionModel(OmissionModel::Figure::Current, this);
    m_longestModel = new OmissionModel(OmissionModel::Figure::Longest, this);
    // Each tuple gives a model, the view's object name and a title. Show later finds the title
    // label by the object name plus "_title", so the two names must stay in step.
    for (auto [model, name, title] :
        {std::tuple {m_currentModel, "statistics_omission", tr("Current omission (stored draws since it last came)")},
            std::tuple {m_longestModel, "statistics_longest_gap", tr("Longest omission")}}) {
        auto* column = new QVBoxLayout;
        auto* view = new QTableView(omission);
        view->setObjectName(QString::fromUtf8(name));
        view->setModel(model);
        // Every place and number in sight, however small the window.
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        // The stretch mode can only shrink rows down to the minimum section size, so it is set to
        // 1 here.
        view->verticalHeader()->setMinimumSectionSize(1);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        auto* label = new QLabel(title, omission);
        label->setObjectName(QString::fromUtf8(name) + QStringLiteral("_title"));
        column->addWidget(label);
        column->addWidget(view, 1);
        tables->addLayout(column, 1);
    }
    omissionLayout->addLayout(tables, 1);
    m_omissionVerdict = NewVerdict("statistics_verdict_omission", omission);
    omissionLayout->addWidget(m_omissionVerdict);
    return omission;
}

QWidget* StatisticsWindow::BuildFrequencyTab()
{
    auto* frequency = new QWidget(this);
    auto* frequencyLayout = new QVBoxLayout(frequency);
    auto* row = new QHBoxLayout;
    m_frequency = NewChartView(QStringLiteral("statistics_frequency"), frequency);
    m_frequencyP = new QLabel(frequency);
    m_frequencyP->setObjectName(QStringLiteral("statistics_chi_square"));
    m_frequencyP->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_frequencyP->setTextFormat(Qt::PlainText);
    row->addWidget(m_frequency, 1);
    // The chi-square text sits to the right of the chart and takes only the width it needs.
    row->addWidget(m_frequencyP);
    frequencyLayout->addLayout(row, 1);
    m_frequencyVerdict = NewVerdict("statistics_verdict_frequency", frequency);
    frequencyLayout->addWidget(m_frequencyVerdict);
    return frequency;
}

QWidget* StatisticsWindow::BuildRandomnessTab()
{
    auto* randomness = new QWidget(this);
    auto* randomnessLayout = new QVBoxLayout(randomness);
    auto* about = new QLabel(tr("Each position's draws tested for fair, independent drawing; every p is also shown "
                                "adjusted by Holm's method over all the tests of the table."),
        randomness);
    about->setWordWrap(true);
    randomnessLayout->addWidget(about);
    // Five columns, matching the labels below and the five cells that ShowRandomness builds for
    // each line.
    m_randomness = new QTableWidget(0, 5, randomness);
    m_randomness->setObjectName(QStringLiteral("statistics_randomness"));
    m_randomness->setHorizontalHeaderLabels({tr("Position"), tr("Test"), tr("Statistic"), tr("p"), tr("Holm p")});
    m_randomness->verticalHeader()->hide();
    m_randomness->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_randomness->setSelectionMode(QAbstractItemView::NoSelection);
    m_randomness->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Only the test column sizes to its text, and the rest share the remaining width.
    m_randomness->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    randomnessLayout->addWidget(m_randomness, 1);
    m_randomnessVerdict = NewVerdict("statistics_verdict_randomness", randomness);
    randomnessLayout->addWidget(m_randomnessVerdict);
    return randomness;
}

QWidget* StatisticsWindow::BuildRecordTab()
{
    auto* record = new QWidget(this);
    auto* recordLayout = new QVBoxLayout(record);
    // Each call appends a word-wrapped, plain-text label to the tab in call order: backtest,
    // forecasts, then the random control.
    const auto line = [&](const char* name) {
        auto* label = new QLabel(record);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        recordLayout->addWidget(label);
        return label;
    };
    m_backtest = line("statistics_backtest");
    m_forecasts = line("statistics_forecasts");
    m_control = line("statistics_control");
    m_rolling = NewChartView(QStringLiteral("statistics_rolling"), record);
    recordLayout->addWidget(m_rolling, 1);
    m_recordVerdict = NewVerdict("statistics_verdict_record", record);
    recordLayout->addWidget(m_recordVerdict);
    return record;
}

StatisticsWindow::~StatisticsWindow()
{
    // The job holds its own connection and values only, but the watcher and
    // the pool go with the window.
    m_watcher.waitForFinished();
    // Both waits finish before the members are destroyed, so no job is still running or still
    // signalling the watcher.
    m_pool.waitForDone();
}

// This reads the data of the combo box's current item, not its text.
std::int64_t StatisticsWindow::Range() const { return m_range->currentData().toLongLong(); }

void StatisticsWindow::ShowLottery(LotteryKind kind)
{
    m_kind = kind;
    // The window title is a fixed prefix followed by the lottery's caption.
    setWindowTitle(QStringLiteral("统计 — ") + FromGbk(LotteryOf(kind).caption));
    Request();
}

void StatisticsWindow::ReadEnded(LotteryKind kind)
{
    // Reads of other lotteries do not change what this window shows.
    if (kind == m_kind) {
        Request();
    }
}

void StatisticsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Start ignores requests while the window is hidden, leaving m_wanted set. Showing the window
    // asks again, so that pending update runs.
    Request();
}

void StatisticsWindow::Request()
{
    // Example: three calls during one running job set only this flag, and Finished turns them into
    // a single later job.
    m_wanted = true;
    if (m_running || m_scheduled) {
        return;
    }
    // After the caller's work: a read's end is told from within the desk.
    m_scheduled = true;
    QMetaObject::invokeMethod(
        this, [this] { Start(); }, Qt::QueuedConnection);
}

void StatisticsWindow::Start()
{
    m_scheduled = false;
    // A job that is already running, or a window that is not visible, leaves m_wanted as it is, so
    // a later Request or Finished can pick it up.
    if (m_running || !m_wanted || !isVisible()) {
        return;
    }
    m_wanted = false;
    // Kind and range are captured by value, so the job does not read the widgets from the pool
    // thread.
    const LotteryKind kind = m_kind;
    const std::int64_t range = Range();
    if (m_worker) {
        m_running = true;
        m_status->setText(tr("Counting…"));
        // The lambda holds its own copy of the shared_ptr, keeping the Worker alive until Run
        // returns.
        m_watcher.setFuture(
            QtConcurrent::run(&m_pool, [worker = m_worker, kind, range] { return worker->Run(kind, range); }));
        return;
    }
    HistoryStore* history = m_desk.History();
    if (history == nullptr) {
        // Without any history, the report is empty apart from the error, and it is shown at once.
        StatisticsReport report = ReportOf(kind, range, {}, std::nullopt);
        report.error = tr("there is no history").toStdString();
        Show(std::move(report));
        return;
    }
    Show(ReportOf(*history, kind, range));
}

void StatisticsWindow::Finished()
{
    m_running = false;
    // One result is taken per finished future.
    StatisticsReport report = m_watcher.result();
    // One asked for after it started stands for it.
    if (report.kind == m_kind && report.range == Range()) {
        Show(std::move(report));
    }
    if (m_wanted) {
        m_wanted = false;
        Request();
    }
}

void StatisticsWindow::Show(StatisticsReport report)
{
    QElapsedTimer cost;
    cost.start();
    m_status->setText(report.error.empty()
            ? tr("%1 draws").arg(report.shown.size())
            : tr("cannot read the history: %1").arg(QString::fromStdString(report.error)));
    // SetDraws takes its vectors by value, so the report's draws and gaps are copied here, while
    // the report itself is kept further down.
    m_trendModel->SetDraws(report.kind, report.shown, report.gaps);
    // The period column is sized from the newest draw's period text plus padding. With no draws,
    // only the padding is left.
    const QString widest
        = report.shown.empty() ? QString() : QString::fromStdString(PeriodText(report.kind, report.shown.back().key));
    m_trend->setColumnWidth(0, m_trend->fontMetrics().horizontalAdvance(widest) + kTrendPeriodPadding);
    // A gap's row is one band across the chart, its text over all of it.
    m_trend->clearSpans();
    for (const int row : m_trendModel->GapRows()) {
        m_trend->setSpan(row, 0, 1, m_trendModel->columnCount());
    }
    // The newest draw is the last row, so scrolling to the bottom brings it into view.
    m_trend->scrollToBottom();
    ShowGaps(report);
    m_currentModel->SetStatistics(report.statistics);
    m_longestModel->SetStatistics(report.statistics);
    // The axes' names: PK10's rows are places, the others' positions.
    const QString axes
        = report.kind == LotteryKind::Pk10 ? tr("rows: place, columns: number") : tr("rows: position, columns: number");
    // These labels are found by the object names set in BuildOmissionTab.
    findChild<QLabel*>(QStringLiteral("statistics_omission_title"))
        ->setText(tr("Current omission (stored draws since it last came)") + QStringLiteral(" — ") + axes);
    findChild<QLabel*>(QStringLiteral("statistics_longest_gap_title"))
        ->setText(tr("Longest omission") + QStringLiteral(" — ") + axes);
    ShowFrequency(report);
    ShowRandomness(report);
    ShowRecord(report);
    // The report is moved in only after every Show* call, because they read it by reference.
    // ExportCsv uses it afterwards.
    m_report = std::move(report);
    // nsecsElapsed is converted to milliseconds and kept in m_lastShowMilliseconds.
    m_lastShowMilliseconds = static_cast<double>(cost.nsecsElapsed()) / 1e6;
    emit reportShown();
}

void StatisticsWindow::ShowGaps(const StatisticsReport& report)
{
    const auto stored = static_cast<qlonglong>(report.shown.size());
    // The total number of missing periods across all gaps.
    const auto missing = static_cast<qlonglong>(MissingIn(report.gaps));
    // The omission counts what the history holds: a missing draw was never
    // seen, so it neither ends nor lengthens a number's absence.
    m_omissionVerdict->setText(
        (missing == 0 ? tr("Over %1 stored draws, none missing among them.").arg(stored)
                      : tr("Over %1 stored draws, %2 missing among them: the omissions count stored draws only.")
                            .arg(stored)
                            .arg(missing))
        + QLatin1Char(' ') + tr("A fair draw has no memory: a long omission does not make a number due."));
    if (report.gaps.empty()) {
        m_gaps->hide();
        m_gaps->clear();
        return;
    }
    QStringList lines;
    // The gaps are walked from the newest back, stopping after kListedGaps lines.
    for (auto gap = report.gaps.rbegin(); gap != report.gaps.rend() && lines.size() < qsizetype(kListedGaps); ++gap) {
        lines << GapText(report.kind, *gap);
    }
    // The listed gaps are the newest ones, so the unlisted ones are the first entries. Example:
    // with 5 gaps, gaps 4, 3 and 2 are listed, and the missing counts of gaps 0 and 1 are summed.
    const auto unlisted = static_cast<qlonglong>(report.gaps.size()) - lines.size();
    if (unlisted > 0) {
        std::int64_t unlistedMissing = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(unlisted); ++i) {
            unlistedMissing += report.gaps[i].missing;
        }
        lines << tr("earlier gaps: %1 more, %2 draws missing in them").arg(unlisted).arg(unlistedMissing);
    }
    m_gaps->setText(tr("%1 draws missing among these %2 stored draws (grey rows in the trend), newest first:")
                        .arg(missing)
                        .arg(stored)
        + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    m_gaps->show();
}

void StatisticsWindow::ShowFrequency(const StatisticsReport& report)
{
    // The old series and axes are removed. Removing an axis from a chart does not delete it, so
    // the loop deletes each one.
    QChart* chart = m_frequency->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    const NumberSpan numbers = NumbersOf(report.kind);
    auto* series = new QBarSeries;
    QStringList categories;
    QString lines = tr("Chi-square test of uniformity\n(%1 draws, %2 degrees of freedom;\nHolm: adjusted over the %3 "
                       "positions)\n")
                        .arg(report.statistics.draws)
                        .arg(numbers.count - 1)
                        .arg(report.statistics.positions.size());
    std::int64_t highest = 0;
    // There is one bar set per number, with one value per position, so each position is a category
    // along x holding a bar for each number.
    for (int n = 0; n < numbers.count; ++n) {
        auto* set = new QBarSet(QString::number(numbers.first + n));
        for (const PositionStatistics& position : report.statistics.positions) {
            const std::int64_t count = position.count[static_cast<std::size_t>(n)];
            set->append(static_cast<qreal>(count));
            // highest is the largest count anywhere, and it sets the top of the y axis.
            highest = std::max(highest, count);
        }
        series->append(set);
    }
    for (std::size_t p = 0; p < report.statistics.positions.size(); ++p) {
        const PositionStatistics& position = report.statistics.positions[p];
        const QString name = PositionName(report.kind, p);
        categories << name;
        // uniformHolm is indexed by position, in the same order as statistics.positions.
        lines += tr("\n%1: χ² = %2, p = %3, Holm %4")
                     .arg(name, QString::number(position.chiSquare, 'f', 2), QString::number(position.p, 'g', 4),
                         PText(report.uniformHolm[p]));
    }
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    x->setTitleText(report.kind == LotteryKind::Pk10 ? tr("place") : tr("position"));
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    // The floor of 1 keeps the axis range from collapsing to 0 to 0 when there are no draws.
    y->setRange(0, static_cast<qreal>(std::max<std::int64_t>(highest, 1)));
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    chart->setTitle(tr("How often each number came, by position"));
    m_frequencyP->setText(lines);

    const Verdict verdict = VerdictOf(report.uniformHolm);
    const auto missing = static_cast<qlonglong>(MissingIn(report.gaps));
    // An empty history is reported first, before the Holm verdict is read.
    if (report.statistics.draws == 0) {
        m_frequencyVerdict->setText(tr("No draws to test yet."));
    } else if (!verdict.evidence) {
        m_frequencyVerdict->setText(tr("No evidence that any position is not uniform over these %1 stored draws, "
                                       "%2 missing among them (%3 tests, Holm-adjusted).")
                                        .arg(report.statistics.draws)
                                        .arg(missing)
                                        .arg(verdict.tests));
    } else {
        m_frequencyVerdict->setText(
            tr("Evidence that %1 is not uniform over these %2 stored draws, %3 missing among them (Holm-adjusted "
               "p = %4 of %5 tests); it says nothing of the next draw.")
                .arg(PositionName(report.kind, verdict.smallest))
                .arg(report.statistics.draws)
                .arg(missing)
                .arg(PText(verdict.smallestHolm))
                .arg(verdict.tests));
    }
}

void StatisticsWindow::ShowRandomness(const StatisticsReport& report)
{
    // setRowCount resizes the table, and setItem replaces each cell's item with a new one.
    m_randomness->setRowCount(static_cast<int>(report.randomness.size()));
    std::vector<double> holm;
    for (std::size_t i = 0; i < report.randomness.size(); ++i) {
        const RandomnessLine& line = report.randomness[i];
        // The Holm values are collected in line order, so verdict.smallest later indexes
        // report.randomness.
        holm.push_back(line.holm);
        const QStringList cells = {PositionName(report.kind, line.position), TestText(line.test),
            QString::fromStdString(FixedText(line.figure.statistic, 4)), PText(line.figure.p), PText(line.holm)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The position and test columns are left-aligned, while the three figures are
            // right-aligned so their digits line up.
            item->setTextAlignment(c < 2 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
            // Every cell of a line whose Holm p falls below kEvidenceLevel is bold.
            if (line.holm < kEvidenceLevel) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            m_randomness->setItem(static_cast<int>(i), c, item);
        }
    }
    const Verdict verdict = VerdictOf(holm);
    const auto draws = static_cast<qlonglong>(report.shown.size());
    // An empty list of lines comes first, and its text says at least two draws are needed.
    if (report.randomness.empty()) {
        m_randomnessVerdict->setText(tr("Too few draws to test: at least two are needed."));
    } else if (!verdict.evidence) {
        m_randomnessVerdict->setText(tr("No evidence against fair, independent draws at any position over these %1 "
                                        "draws (%2 tests, Holm-adjusted).")
                                         .arg(draws)
                                         .arg(verdict.tests));
    } else {
        const RandomnessLine& line = report.randomness[verdict.smallest];
        m_randomnessVerdict->setText(
            tr("Evidence against fair, independent draws at %1 (%2: Holm-adjusted p = %3 of "
               "%4 tests over %5 draws); it says nothing of the next draw.")
                .arg(PositionName(report.kind, line.position), TestText(line.test), PText(verdict.smallestHolm))
                .arg(verdict.tests)
                .arg(draws));
    }
}

void StatisticsWindow::ShowRecord(const StatisticsReport& report)
{
    const double chance = ChanceOf(report.kind);
    // The p figures are appended only when something was judged, so an unjudged test adds no text.
    const auto tests = [&](const RecordTest& test) -> QString {
        if (test.judged <= 0) {
            return QString();
        }
        return tr("; p = %1 (Holm %2)").arg(PText(test.rateP), PText(test.rateHolm))
            + tr("\nlongest failed run %1: chance alone gives one at least as long in %2 judgements with "
                 "probability %3 (Holm %4)")
                  .arg(test.longestFailedRun)
                  .arg(test.judged)
                  .arg(PText(test.runP), PText(test.runHolm));
    };
    m_backtest->setText(tr("Backtest (whole history): ")
        + RateText(report.backtest.held, report.backtest.judged, chance) + tests(report.ruleTest));
    // The ledger's forecasts not yet judged, and those it keeps without counting.
    const QString uncounted = report.forecasts ? tr("; %1 open, %2 repeats and %3 late not counted")
                                                     .arg(report.forecasts->open)
                                                     .arg(report.forecasts->repeats)
                                                     .arg(report.forecasts->late)
                                               : QString();
    // There are three cases: judged forecasts, a ledger with nothing judged yet, or no ledger at
    // all.
    if (report.forecastsTest) {
        const RecordTest& test = *report.forecastsTest;
        m_forecasts->setText(
            tr("Forecasts made: ") + RateText(test.held, test.judged, chance) + uncounted + tests(test));
    } else if (report.forecasts) {
        m_forecasts->setText(tr("Forecasts made: ") + RateText(0, 0, chance) + uncounted);
    } else {
        m_forecasts->setText(tr("Forecasts made: none kept"));
    }
    m_control->setText(tr("Random control (seed %1, the same draws): ").arg(static_cast<qulonglong>(kControlSeed))
        + RateText(report.control.held, report.control.judged, chance)
        + tr(", longest failed run %1").arg(report.control.longestFailedRun));

    // The family holds the backtest and, when present, the forecasts. Each contributes a rate test
    // and a run test, so "of N tests" is 2 times the family size.
    std::vector<const RecordTest*> family = {&report.ruleTest};
    if (report.forecastsTest) {
        family.push_back(&*report.forecastsTest);
    }
    struct Finding {
        double holm;
        QString text;
    };
    std::vector<Finding> findings;
    for (const RecordTest* test : family) {
        if (test->judged <= 0) {
            continue;
        }
        const QString what = test == &report.ruleTest ? tr("the backtest") : tr("the forecasts made");
        // This choice only picks the wording. Example: chance 0.1 with 25 held out of 200 judged
        // gives 25 > 20, which reads as "more often".
        const bool above = static_cast<double>(test->held) > chance * static_cast<double>(test->judged);
        findings.push_back({test->rateHolm,
            (above ? tr("Evidence that %1 holds more often than chance (Holm-adjusted p = %2 of %3 tests).")
                   : tr("Evidence that %1 holds less often than chance (Holm-adjusted p = %2 of %3 tests)."))
                .arg(what, PText(test->rateHolm))
                .arg(2 * family.size())});
        findings.push_back({test->runHolm,
            tr("Evidence that %1's longest failed run is longer than chance makes likely (Holm-adjusted p = %2 of "
               "%3 tests).")
                .arg(what, PText(test->runHolm))
                .arg(2 * family.size())});
    }
    // The finding with the smallest Holm p is chosen. On an empty list this gives end(), which is
    // dereferenced only after the emptiness check below.
    const auto strongest = std::min_element(
        findings.begin(), findings.end(), [](const Finding& a, const Finding& b) { return a.holm < b.holm; });
    if (findings.empty()) {
        m_recordVerdict->setText(tr("Nothing judged yet."));
    } else if (strongest->holm >= kEvidenceLevel) {
        m_recordVerdict->setText(tr("No evidence that the rule does better or worse than chance (%1 tests, "
                                    "Holm-adjusted); the random control shows what chance looks like here.")
                                     .arg(findings.size()));
    } else {
        m_recordVerdict->setText(strongest->text);
    }
    ShowRolling(report);
}

void StatisticsWindow::ShowRolling(const StatisticsReport& report)
{
    // The band arrives as hit counts per rolling window and is divided by kRollingWindow to become
    // rates. Example: 5 to 15 over 100 gives 0.05 to 0.15. low and high start at the band and
    // widen to every point, so the y axis covers both.
    const double chance = ChanceOf(report.kind);
    QChart* chart = m_rolling->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    auto* rates = new QLineSeries;
    rates->setName(tr("rolling hit rate (%1 judgements)").arg(kRollingWindow));
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(report.rolling.size()));
    const double window = static_cast<double>(kRollingWindow);
    double low = static_cast<double>(report.chanceBand.low) / window;
    double high = static_cast<double>(report.chanceBand.high) / window;
    const double bandLow = low;
    const double bandHigh = high;
    for (const SeriesPoint& point : report.rolling) {
        // Points are numbered from 1 on the x axis, one for each judgement.
        points.append(QPointF(static_cast<qreal>(point.index + 1), point.value));
        low = std::min(low, point.value);
        high = std::max(high, point.value);
    }
    rates->replace(points);
    // With no points, the x axis runs from 0 to 1.
    const qreal first = points.isEmpty() ? 0 : points.front().x();
    // last is at least first plus 1, so a single point still gives a non-empty range.
    const qreal last = points.isEmpty() ? 1 : std::max(points.back().x(), first + 1);

    // Where chance alone keeps the rate 95% of the time: a swing inside it is noise.
    auto* band = new QAreaSeries;
    // The edge series are parented to the area series, which owns them.
    auto* upper = new QLineSeries(band);
    auto* lower = new QLineSeries(band);
    upper->append({QPointF(first, bandHigh), QPointF(last, bandHigh)});
    lower->append({QPointF(first, bandLow), QPointF(last, bandLow)});
    band->setUpperSeries(upper);
    band->setLowerSeries(lower);
    band->setName(tr("95% of chance alone: %1 – %2").arg(Percent(bandLow), Percent(bandHigh)));
    band->setBrush(QColor(0x88, 0x88, 0x88, 0x40));
    band->setPen(Qt::NoPen);

    auto* chanceLine = new QLineSeries;
    chanceLine->setName(tr("chance %1").arg(Percent(chance)));
    chanceLine->append(first, chance);
    chanceLine->append(last, chance);
    QPen dashed(QColor(0x88, 0x88, 0x88));
    dashed.setStyle(Qt::DashLine);
    chanceLine->setPen(dashed);
    // Series added first are drawn underneath, so the band goes under the chance line and the
    // rates.
    chart->addSeries(band);
    chart->addSeries(chanceLine);
    chart->addSeries(rates);
    auto* x = new QValueAxis;
    x->setRange(first, last);
    x->setLabelFormat(QStringLiteral("%d"));
    x->setTitleText(tr("judgement"));
    auto* y = new QValueAxis;
    // The range is padded by 0.05 on each side and held within 0 to 1.
    y->setRange(std::max(0.0, low - 0.05), std::min(1.0, high + 0.05));
    y->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Every series, including the band, is attached to both axes.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    chart->setTitle(tr("Rolling hit rate of the backtest"));
}

bool StatisticsWindow::ExportCsv(const QString& path, QString* error) const
{
    // Nothing has been kept before the first Show, so exporting then fails with a reason.
    if (!m_report) {
        if (error != nullptr) {
            *error = tr("nothing shown yet");
        }
        return false;
    }
    return WriteShownCsv(*m_report, path, error);
}

bool StatisticsWindow::ExportTab(Tab tab, const QString& path)
{
    // A tab not shown has not been laid out: it is shown for its picture.
    const int shown = m_tabs->currentIndex();
    // Blocking signals stops currentChanged from reaching Remember, so the temporary tab is never
    // saved. Tab values are used directly as tab indices, so they have to follow the order in
    // which the tabs were added.
    const QSignalBlocker quiet(m_tabs);
    m_tabs->setCurrentIndex(static_cast<int>(tab));
    const bool written = WriteWidgetPng(*m_tabs->currentWidget(), path);
    m_tabs->setCurrentIndex(shown);
    return written;
}

QString StatisticsWindow::SuggestedPath(const QString& suffix) const
{
    // The documents folder is used, or the home folder when the platform gives none.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) {
        folder = QDir::homePath();
    }
    QString name = FromGbk(LotteryOf(m_kind).caption);
    // A picture is of one tab; the CSV holds the draws whatever the tab.
    if (suffix == QStringLiteral("png")) {
        name += QLatin1Char('-') + m_tabs->tabText(m_tabs->currentIndex());
    }
    // The name has the form caption, optional tab, ISO date and suffix, for example
    // "<caption>-Trend-<ISO date>.png".
    name += QLatin1Char('-') + QDate::currentDate().toString(Qt::ISODate) + QLatin1Char('.') + suffix;
    return QDir(folder).filePath(name);
}

void StatisticsWindow::ChooseCsvFile()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Export CSV"), SuggestedPath(QStringLiteral("csv")), QStringLiteral("CSV (*.csv)"));
    // An empty path means the dialog was cancelled, and nothing is written.
    if (path.isEmpty()) {
        return;
    }
    QString error;
    m_status->setText(ExportCsv(path, &error) ? tr("wrote %1").arg(QDir::toNativeSeparators(path))
                                              : tr("cannot export: %1").arg(error));
}

void StatisticsWindow::ChoosePngFile()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Export chart"), SuggestedPath(QStringLiteral("png")), QStringLiteral("PNG (*.png)"));
    if (path.isEmpty()) {
        return;
    }
    // WriteWidgetPng returns no reason on failure, so the status line names the path instead.
    m_status->setText(ExportTab(static_cast<Tab>(m_tabs->currentIndex()), path)
            ? tr("wrote %1").arg(QDir::toNativeSeparators(path))
            : tr("cannot export: %1").arg(QDir::toNativeSeparators(path)));
}

} // namespace yanchuan

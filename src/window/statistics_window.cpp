#include "window/statistics_window.h"

#include "codec/gbk_codec.h"
#include "history/statistics.h"
#include "window/lottery_page.h"
#include "window/statistics_export.h"
#include "window/statistics_models.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMetaObject>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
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

constexpr int kDefaultRangeIndex = 1; // 100 draws
constexpr QSize kInitialSize(980, 680);
constexpr int kTrendColumnWidth = 22;
constexpr int kTrendPeriodWidth = 110;
constexpr int kTrendRowHeight = 18;
constexpr int kWorkerNice = 10;

QString FromGbk(std::string_view gbk) { return QString::fromStdString(GbkToUtf8(gbk)); }

QString Percent(double share) { return QString::number(100.0 * share, 'f', 2) + QStringLiteral("%"); }

// "命中 H / J = R% (95% 区间 L%–U%)，机会 C%", or that nothing was judged.
QString RateText(std::int64_t held, std::int64_t judged, double chance)
{
    if (judged <= 0) {
        return QCoreApplication::translate("yanchuan::StatisticsWindow", "none judged yet (chance %1)")
            .arg(Percent(chance));
    }
    const Interval interval = WilsonInterval(held, judged);
    return QCoreApplication::translate(
        "yanchuan::StatisticsWindow", "held %1 of %2 = %3 (95% interval %4 – %5), chance %6")
        .arg(held)
        .arg(judged)
        .arg(Percent(static_cast<double>(held) / static_cast<double>(judged)), Percent(interval.low),
            Percent(interval.high), Percent(chance));
}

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
        if (!store) {
            DbResult<HistoryStore> opened = HistoryStore::Open(file);
            if (!opened.Ok()) {
                StatisticsReport report = ReportOf(kind, range, {}, std::nullopt);
                report.error = opened.Error().message;
                return report;
            }
            store.emplace(std::move(opened.Value()));
        }
        return ReportOf(*store, kind, range);
    }
};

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
    m_pool.setMaxThreadCount(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(BuildBar());
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("statistics_tabs"));
    m_tabs->addTab(BuildTrendTab(), tr("Trend"));
    m_tabs->addTab(BuildOmissionTab(), tr("Omission"));
    m_tabs->addTab(BuildFrequencyTab(), tr("Frequency"));
    m_tabs->addTab(BuildRecordTab(), tr("Record"));
    layout->addWidget(m_tabs, 1);

    connect(&m_watcher, &QFutureWatcher<StatisticsReport>::finished, this, [this] { Finished(); });
    ShowLottery(kind);
}

QHBoxLayout* StatisticsWindow::BuildBar()
{
    m_range = new QComboBox(this);
    m_range->setObjectName(QStringLiteral("statistics_range"));
    for (const std::int64_t range : kStatisticsRanges) {
        m_range->addItem(tr("last %1 draws").arg(range), static_cast<qlonglong>(range));
    }
    m_range->setCurrentIndex(kDefaultRangeIndex);
    auto* exportCsv = new QPushButton(tr("Export CSV…"), this);
    exportCsv->setObjectName(QStringLiteral("statistics_export_csv"));
    auto* exportPng = new QPushButton(tr("Export chart…"), this);
    exportPng->setObjectName(QStringLiteral("statistics_export_png"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statistics_status"));

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(tr("Range:"), this));
    bar->addWidget(m_range);
    bar->addWidget(m_status, 1);
    bar->addWidget(exportCsv);
    bar->addWidget(exportPng);

    connect(m_range, &QComboBox::currentIndexChanged, this, [this] { Request(); });
    connect(exportCsv, &QPushButton::clicked, this, [this] { ChooseCsvFile(); });
    connect(exportPng, &QPushButton::clicked, this, [this] { ChoosePngFile(); });
    return bar;
}

QWidget* StatisticsWindow::BuildTrendTab()
{
    m_trendModel = new TrendModel(this);
    m_trend = new QTableView(this);
    m_trend->setObjectName(QStringLiteral("statistics_trend"));
    m_trend->setModel(m_trendModel);
    m_trend->verticalHeader()->hide();
    m_trend->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_trend->verticalHeader()->setDefaultSectionSize(kTrendRowHeight);
    m_trend->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_trend->horizontalHeader()->setDefaultSectionSize(kTrendColumnWidth);
    m_trend->horizontalHeader()->setMinimumSectionSize(kTrendColumnWidth);
    m_trend->setSelectionMode(QAbstractItemView::NoSelection);
    m_trend->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_trend->setShowGrid(true);

    return m_trend;
}

QWidget* StatisticsWindow::BuildOmissionTab()
{
    auto* omission = new QWidget(this);
    auto* omissionLayout = new QVBoxLayout(omission);
    m_currentModel = new OmissionModel(OmissionModel::Figure::Current, this);
    m_longestModel = new OmissionModel(OmissionModel::Figure::Longest, this);
    for (auto [model, name, title] :
        {std::tuple {m_currentModel, "statistics_omission", tr("Current omission (draws since it last came)")},
            std::tuple {m_longestModel, "statistics_longest_gap", tr("Longest omission")}}) {
        auto* view = new QTableView(omission);
        view->setObjectName(QString::fromUtf8(name));
        view->setModel(model);
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        omissionLayout->addWidget(new QLabel(title, omission));
        omissionLayout->addWidget(view, 1);
    }

    return omission;
}

QWidget* StatisticsWindow::BuildFrequencyTab()
{
    auto* frequency = new QWidget(this);
    auto* frequencyLayout = new QHBoxLayout(frequency);
    m_frequency = NewChartView(QStringLiteral("statistics_frequency"), frequency);
    m_frequencyP = new QLabel(frequency);
    m_frequencyP->setObjectName(QStringLiteral("statistics_chi_square"));
    m_frequencyP->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_frequencyP->setTextFormat(Qt::PlainText);
    frequencyLayout->addWidget(m_frequency, 1);
    frequencyLayout->addWidget(m_frequencyP);

    return frequency;
}

QWidget* StatisticsWindow::BuildRecordTab()
{
    auto* record = new QWidget(this);
    auto* recordLayout = new QVBoxLayout(record);
    m_backtest = new QLabel(record);
    m_backtest->setObjectName(QStringLiteral("statistics_backtest"));
    m_forecasts = new QLabel(record);
    m_forecasts->setObjectName(QStringLiteral("statistics_forecasts"));
    m_rolling = NewChartView(QStringLiteral("statistics_rolling"), record);
    recordLayout->addWidget(m_backtest);
    recordLayout->addWidget(m_forecasts);
    recordLayout->addWidget(m_rolling, 1);

    return record;
}

StatisticsWindow::~StatisticsWindow()
{
    // The job holds its own connection and values only, but the watcher and
    // the pool go with the window.
    m_watcher.waitForFinished();
    m_pool.waitForDone();
}

std::int64_t StatisticsWindow::Range() const { return m_range->currentData().toLongLong(); }

void StatisticsWindow::ShowLottery(LotteryKind kind)
{
    m_kind = kind;
    setWindowTitle(QStringLiteral("统计 — ") + FromGbk(PageSpecOf(kind).caption));
    Request();
}

void StatisticsWindow::ReadEnded(LotteryKind kind)
{
    if (kind == m_kind) {
        Request();
    }
}

void StatisticsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Request();
}

void StatisticsWindow::Request()
{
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
    if (m_running || !m_wanted || !isVisible()) {
        return;
    }
    m_wanted = false;
    const LotteryKind kind = m_kind;
    const std::int64_t range = Range();
    if (m_worker) {
        // The worker's connection finds the forecasts the last analyses made.
        m_desk.History()->KeepQueuedForecasts();
        m_running = true;
        m_status->setText(tr("Counting…"));
        m_watcher.setFuture(
            QtConcurrent::run(&m_pool, [worker = m_worker, kind, range] { return worker->Run(kind, range); }));
        return;
    }
    HistoryStore* history = m_desk.History();
    if (history == nullptr) {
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
    m_trendModel->SetDraws(report.kind, report.shown);
    m_trend->setColumnWidth(0, kTrendPeriodWidth);
    m_trend->scrollToBottom();
    m_currentModel->SetStatistics(report.statistics);
    m_longestModel->SetStatistics(report.statistics);
    ShowFrequency(report);
    ShowRecord(report);
    m_report = std::move(report);
    m_lastShowMilliseconds = static_cast<double>(cost.nsecsElapsed()) / 1e6;
    emit reportShown();
}

void StatisticsWindow::ShowFrequency(const StatisticsReport& report)
{
    QChart* chart = m_frequency->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    const NumberSpan numbers = NumbersOf(report.kind);
    auto* series = new QBarSeries;
    QStringList categories;
    QString lines = tr("Chi-square test of uniformity\n(%1 draws, %2 degrees of freedom)\n")
                        .arg(report.statistics.draws)
                        .arg(numbers.count - 1);
    std::int64_t highest = 0;
    for (int n = 0; n < numbers.count; ++n) {
        auto* set = new QBarSet(QString::number(numbers.first + n));
        for (const PositionStatistics& position : report.statistics.positions) {
            const std::int64_t count = position.count[static_cast<std::size_t>(n)];
            set->append(static_cast<qreal>(count));
            highest = std::max(highest, count);
        }
        series->append(set);
    }
    for (std::size_t p = 0; p < report.statistics.positions.size(); ++p) {
        const PositionStatistics& position = report.statistics.positions[p];
        const QString name = PositionName(report.kind, p);
        categories << name + QStringLiteral("\np=") + QString::number(position.p, 'f', 3);
        lines += tr("\n%1: χ² = %2, p = %3")
                     .arg(name, QString::number(position.chiSquare, 'f', 2), QString::number(position.p, 'g', 4));
    }
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    y->setRange(0, static_cast<qreal>(std::max<std::int64_t>(highest, 1)));
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    chart->setTitle(tr("How often each number came, by position"));
    m_frequencyP->setText(lines);
}

void StatisticsWindow::ShowRecord(const StatisticsReport& report)
{
    const double chance = ChanceOf(report.kind);
    m_backtest->setText(tr("Backtest (whole history): ")
        + RateText(report.backtest.held, report.backtest.judged, chance)
        + tr(", longest failed run %1").arg(report.backtest.longestFailedRun));
    if (report.forecasts) {
        const ForecastTotals& totals = *report.forecasts;
        m_forecasts->setText(tr("Forecasts made: ") + RateText(totals.held, totals.held + totals.failed, chance)
            + tr(", longest failed run %1").arg(totals.longestFailedRun));
    } else {
        m_forecasts->setText(tr("Forecasts made: none kept"));
    }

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
    double low = chance;
    double high = chance;
    for (const SeriesPoint& point : report.rolling) {
        points.append(QPointF(static_cast<qreal>(point.index + 1), point.value));
        low = std::min(low, point.value);
        high = std::max(high, point.value);
    }
    rates->replace(points);
    const qreal first = points.isEmpty() ? 0 : points.front().x();
    const qreal last = points.isEmpty() ? 1 : std::max(points.back().x(), first + 1);
    auto* chanceLine = new QLineSeries;
    chanceLine->setName(tr("chance %1").arg(Percent(chance)));
    chanceLine->append(first, chance);
    chanceLine->append(last, chance);
    QPen dashed(QColor(0x88, 0x88, 0x88));
    dashed.setStyle(Qt::DashLine);
    chanceLine->setPen(dashed);
    chart->addSeries(rates);
    chart->addSeries(chanceLine);
    auto* x = new QValueAxis;
    x->setRange(first, last);
    x->setLabelFormat(QStringLiteral("%d"));
    x->setTitleText(tr("judgement"));
    auto* y = new QValueAxis;
    y->setRange(std::max(0.0, low - 0.05), std::min(1.0, high + 0.05));
    y->setLabelFormat(QStringLiteral("%.2f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    chart->setTitle(tr("Rolling hit rate of the backtest"));
}

bool StatisticsWindow::ExportCsv(const QString& path, QString* error) const
{
    if (!m_report) {
        if (error != nullptr) {
            *error = tr("nothing shown yet");
        }
        return false;
    }
    return WriteShownCsv(*m_report, path, error);
}

bool StatisticsWindow::ExportChart(Chart chart, const QString& path)
{
    return WriteWidgetPng(chart == Chart::Frequency ? *m_frequency : *m_rolling, path);
}

void StatisticsWindow::ChooseCsvFile()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Export CSV"),
        QString::fromLatin1(KindName(m_kind)) + QStringLiteral(".csv"), QStringLiteral("CSV (*.csv)"));
    QString error;
    if (!path.isEmpty() && !ExportCsv(path, &error)) {
        m_status->setText(tr("cannot export: %1").arg(error));
    }
}

void StatisticsWindow::ChoosePngFile()
{
    // The chart of the tab shown; the record's chart from the other tabs.
    const bool frequency = m_tabs->currentWidget() == m_frequency->parentWidget();
    const QString path = QFileDialog::getSaveFileName(this, tr("Export chart"),
        QString::fromLatin1(KindName(m_kind))
            + (frequency ? QStringLiteral("-frequency.png") : QStringLiteral("-rolling.png")),
        QStringLiteral("PNG (*.png)"));
    if (!path.isEmpty() && !ExportChart(frequency ? Chart::Frequency : Chart::Rolling, path)) {
        m_status->setText(tr("cannot export: %1").arg(path));
    }
}

} // namespace yanchuan

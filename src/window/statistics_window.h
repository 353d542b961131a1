#pragma once

#include "desk/desk.h"
#include "history/statistics_report.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>

class QChart;
class QChartView;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace yanchuan {

class OmissionModel;
class TrendModel;

// The statistics of one lottery's stored draws, in a window of its own: the
// trend chart, the omission tables, the counts and their chi-square test, the
// randomness checks, and the record of the backtest and of the forecasts made
// beside a random control, with the rolling hit rate in chance's band. Each
// tab ends in one sentence that says what its figures support, every p-value
// shown raw and adjusted with the others shown beside it. The main window
// tells it which page shows and when a read ends; the range and the tab shown
// are kept for the next opening.
//
// Reading the store and computing are the heavy part. When the history is a
// file they run on a worker thread over a connection of its own to the file
// (SQLite's WAL lets it read beside the desk's writes), one update at a time,
// a request made meanwhile coalesced into the next; the report comes back by
// value through a queued signal and only then touches the widgets. A history
// in memory cannot be shared with another connection; it holds only what this
// session read, so it is read on the main thread. Nothing is computed while
// the window is hidden.
class StatisticsWindow final : public QWidget {
    Q_OBJECT

public:
    enum class Tab { Trend, Omission, Frequency, Randomness, Record };

    StatisticsWindow(Desk& desk, LotteryKind kind, QWidget* parent = nullptr);
    ~StatisticsWindow() override;

    LotteryKind Kind() const { return m_kind; }
    std::int64_t Range() const;
    // Shows another lottery (the page shown changed).
    void ShowLottery(LotteryKind kind);
    // A read of the lottery has ended: its draws may be new.
    void ReadEnded(LotteryKind kind);

    // The report shown; none before the first comes back.
    const std::optional<StatisticsReport>& Shown() const { return m_report; }
    // Whether an update is under way or waiting.
    bool Busy() const { return m_running || m_wanted; }
    // What putting the last report on show cost the main thread, in milliseconds.
    double LastShowMilliseconds() const { return m_lastShowMilliseconds; }

    bool ExportCsv(const QString& path, QString* error = nullptr) const;
    // The tab's picture, as it is drawn at the window's size, as a PNG file.
    bool ExportTab(Tab tab, const QString& path);
    // Where an export of the tab shown is offered: the user's documents folder,
    // a name of the lottery's caption, the tab's name and today's date.
    QString SuggestedPath(const QString& suffix) const;

signals:
    // A report has been put on show.
    void reportShown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QHBoxLayout* BuildBar();
    QWidget* BuildTrendTab();
    QWidget* BuildOmissionTab();
    QWidget* BuildFrequencyTab();
    QWidget* BuildRandomnessTab();
    QWidget* BuildRecordTab();
    // A verdict's label at the foot of a tab.
    QLabel* NewVerdict(const char* name, QWidget* parent);
    void Request();
    void Start();
    void Finished();
    void Show(StatisticsReport report);
    void ShowGaps(const StatisticsReport& report);
    void ShowFrequency(const StatisticsReport& report);
    void ShowRandomness(const StatisticsReport& report);
    void ShowRecord(const StatisticsReport& report);
    void ShowRolling(const StatisticsReport& report);
    void Remember() const;
    void ChooseCsvFile();
    void ChoosePngFile();

    struct Worker;

    Desk& m_desk;
    LotteryKind m_kind;
    std::shared_ptr<Worker> m_worker;
    // The worker's one thread, of its own so that its lower priority stays with it.
    QThreadPool m_pool;
    QFutureWatcher<StatisticsReport> m_watcher;
    bool m_running = false;
    bool m_wanted = false;
    bool m_scheduled = false;
    std::optional<StatisticsReport> m_report;
    double m_lastShowMilliseconds = 0;

    QComboBox* m_range;
    QTabWidget* m_tabs;
    TrendModel* m_trendModel;
    QTableView* m_trend;
    OmissionModel* m_currentModel;
    OmissionModel* m_longestModel;
    QChartView* m_frequency;
    QLabel* m_frequencyP;
    QLabel* m_frequencyVerdict;
    QTableWidget* m_randomness;
    QLabel* m_randomnessVerdict;
    QLabel* m_backtest;
    QLabel* m_forecasts;
    QLabel* m_control;
    QLabel* m_recordVerdict;
    QChartView* m_rolling;
    QLabel* m_status;
    QLabel* m_gaps;
    QLabel* m_omissionVerdict;
};

} // namespace yanchuan

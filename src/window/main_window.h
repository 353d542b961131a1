#pragma once

#include "desk/desk.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenuBar;
class QTabWidget;

namespace yanchuan {

class LotteryPage;
class Notifier;
class SecondTicker;
class SourcePanel;
class StatisticsWindow;

// The one window: a menu bar over the client area of the form, which holds the
// clock label, the tab control with the six lottery pages, the one-second
// clock, and a status line below the tabs with the outcome of the last fetch
// from each results source and the desk's last message. It
// holds no state of its own beyond what it shows: everything is the desk's.
class MainWindow final : public QWidget, private DeskListener {
    Q_OBJECT

public:
    // Builds every control and starts the clock; the desk's OnMainWindowCreated
    // comes after.
    explicit MainWindow(Desk& desk, QWidget* parent = nullptr);
    ~MainWindow() override;

    // View → Statistics (Ctrl+H): the statistics window of the lottery whose
    // page shows, made at its first use and kept.
    void ShowStatistics();
    // None before the first ShowStatistics.
    StatisticsWindow* Statistics() const { return m_statistics; }

    // With no settings file: says that the results services are not set and
    // opens 设置 → 结果源 first; `then` (the start-up's reads) runs once the
    // dialog closes, so that no read goes to the defaults unannounced.
    void AskForSources(std::function<void()> then);

    // View → Results sources' state: the source panel, made at its first use and kept.
    void ShowSourcePanel();
    // Where alerts go as desktop notifications; the window's own (over D-Bus)
    // until a test gives its own, which outlives the window.
    void SetNotifier(Notifier* notifier) { m_notifier = notifier; }

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ClockTextChanged(const Text& clockText) override;
    void Message(LotteryKind kind, std::string_view gbkMessage) override;
    void ScheduledAnalysisSkipped(LotteryKind kind) override;
    void OperationStarted(const Operation& operation) override;
    void ReadingChanged(LotteryKind kind, bool reading) override;
    void RecordChanged(LotteryKind kind) override;
    void FetchEnded(SourceId source, const FetchOutcome& outcome) override;
    void AlertRaised(const Alert& alert) override;
    void OpenSettings(bool alerts);

    void BuildMenus();
    LotteryKind ShownKind() const;
    void ShowNextPage(int step);
    QSize OuterSize() const;
    void FitOuterSize();
    void PlaceStatusLine();

    Desk& m_desk;
    QMenuBar* m_menuBar;
    QWidget* m_client;
    QLabel* m_clock;
    QTabWidget* m_tabs;
    std::array<LotteryPage*, 6> m_pages {};
    std::array<QLabel*, 4> m_fetchStatus {};
    QLabel* m_messageStatus;
    SecondTicker* m_ticker;
    QAction* m_statisticsAction;
    StatisticsWindow* m_statistics = nullptr;
    SourcePanel* m_sourcePanel = nullptr;
    std::unique_ptr<Notifier> m_ownNotifier;
    Notifier* m_notifier;
    // Said once: where no notification service answers, alerts show in the window only.
    bool m_toldNoNotifications = false;
    // The room beyond the form's size.
    QSize m_room;
};

} // namespace yanchuan

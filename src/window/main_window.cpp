#include "window/main_window.h"

#include "base/gbk_texts.h"
#include "codec/gbk_codec.h"
#include "qt/second_ticker.h"
#include "settings/sources_file.h"
#include "window/captions.h"
#include "window/fonts.h"
#include "window/help_dialog.h"
#include "window/lottery_page.h"
#include "window/notifier.h"
#include "window/source_panel.h"
#include "window/sources_dialog.h"
#include "window/statistics_window.h"
#include "window/status_texts.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

namespace yanchuan {

namespace {

// The outer size of the form below the menu bar. Where the platform draws no
// frame (offscreen, or an X server without a window manager) the window is
// that and the menu bar; under a window manager the window is made smaller by
// the frame once the frame is known, so that the form's outer size stays 872
// by 720.
constexpr QSize kFormOuterSize(872, 720);
constexpr QPoint kPlace(50, 50);
constexpr QRect kClockPlace(584, 8, 272, 64);
constexpr int kClockPixelSize = 56;
constexpr QRect kTabsPlace(32, 32, 802, 632);
constexpr int kTabCaptionPixelSize = 12;

// The status line fills the strip below the tab control: a row of four fetch
// cells above the message.
constexpr int kStatusTop = 666;
constexpr int kStatusRowHeight = 18;
constexpr int kStatusGap = 8;
constexpr int kStatusPixelSize = 12;
// Under a frame wider or taller than the form has to spare, the client area
// keeps the tabs and the whole status line, and the window grows instead.
constexpr QSize kLeastFormSize(kTabsPlace.right() + 1, kStatusTop + 2 * kStatusRowHeight + 2);

QString FromGbk(std::string_view gbk) { return QString::fromStdString(GbkToUtf8(gbk)); }

QString SourceLabel(SourceId source) { return StatusTexts::SourceName(source) + QStringLiteral(": "); }

QString ClockOf(const DateTime& t) { return QString::fromStdString(ClockText(t)); }

// A plain-text label that shows as much of its text as fits, all of it in its
// tooltip above a line that says what the entry is: a status text is as long
// as a server's error makes it.
class StatusCell final : public QLabel {
public:
    StatusCell(const QString& name, const QString& about, QWidget* parent)
        : QLabel(parent)
        , m_about(about)
    {
        setObjectName(name);
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setFont(fonts::FaceAt(fonts::kDefaultFace, kStatusPixelSize));
    }

    // `more`: a line of the tooltip below the text.
    void SetFullText(const QString& text, const QString& more = {})
    {
        m_fullText = text;
        setToolTip(
            PlainToolTip(text + QLatin1Char('\n') + (more.isEmpty() ? QString() : more + QLatin1Char('\n')) + m_about));
        Elide();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        Elide();
    }

private:
    void Elide() { setText(fontMetrics().elidedText(m_fullText, Qt::ElideRight, width())); }

    QString m_about;
    QString m_fullText;
};

StatusCell* AsCell(QLabel* label) { return static_cast<StatusCell*>(label); }

} // namespace

MainWindow::MainWindow(Desk& desk, QWidget* parent)
    : QWidget(parent)
    , m_desk(desk)
{
    setWindowTitle(FromGbk(gbk::kWindowTitle));
    // The form's controls keep their places in the client area below the menus.
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menu_bar"));
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client_area"));
    move(kPlace);

    m_tabs = new QTabWidget(m_client);
    m_tabs->setObjectName("高级选择夹1");
    m_tabs->setGeometry(kTabsPlace);
    m_tabs->tabBar()->setFont(fonts::FaceAt(fonts::kSimSun, kTabCaptionPixelSize));
    for (const LotteryKind kind : kAllLotteries) {
        auto* page = new LotteryPage(m_desk, kind);
        m_pages[IndexOf(kind)] = page;
        m_tabs->addTab(page, FromGbk(LotteryOf(kind).caption));
    }

    // Above the tab control, whose top right corner it covers.
    m_clock = new QLabel(m_client);
    m_clock->setObjectName("标签_时间");
    m_clock->setGeometry(kClockPlace);
    m_clock->setTextFormat(Qt::PlainText);
    m_clock->setAlignment(Qt::AlignCenter);
    QFont clockFont = fonts::FaceAt(fonts::kStencil, kClockPixelSize);
    // Stencil is a heavy face at its normal weight; its stand-in is not.
    clockFont.setBold(true);
    m_clock->setFont(clockFont);
    // A dark panel, like a clock's display, over the tab control's corner
    // whose border would otherwise run through the digits.
    m_clock->setStyleSheet(QStringLiteral("QLabel { color: #FF0000; background-color: #1E2024; border-radius: 6px; }"));

    for (const SourceId source : kAllSources) {
        auto* cell = new StatusCell(QStringLiteral("status_") + QString::fromLatin1(SourceKey(source)),
            tr("How the last fetch from this results source ended"), m_client);
        cell->SetFullText(SourceLabel(source) + QStringLiteral("-"));
        m_fetchStatus[static_cast<std::size_t>(source)] = cell;
    }
    m_messageStatus = new StatusCell(
        QStringLiteral("status_message"), tr("The last message of the program that has no place in a log"), m_client);
    BuildMenus();
    // Right-click on a page opens the statistics of its lottery, the page shown.
    for (LotteryPage* page : m_pages) {
        page->setContextMenuPolicy(Qt::ActionsContextMenu);
        page->addAction(m_statisticsAction);
    }
    setMinimumSize(OuterSize());
    resize(OuterSize());

    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_statistics != nullptr && index >= 0) {
            m_statistics->ShowLottery(kAllLotteries[static_cast<std::size_t>(index)]);
        }
    });

    m_ownNotifier = std::make_unique<DBusNotifier>();
    m_notifier = m_ownNotifier.get();
    m_desk.SetListener(this);

    m_ticker = new SecondTicker(
        m_desk.WallClock(), [this](const DateTime& now) { m_desk.ClockTick(now); }, this);
    m_ticker->Timer().setObjectName("时钟1");
    m_ticker->Start();
}

MainWindow::~MainWindow() { m_desk.SetListener(nullptr); }

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FitOuterSize();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // A window manager tells the frame's size late, after the window is shown.
    FitOuterSize();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A read waiting for the network or for a pending draw ends where it
    // stands, so the program ends at once.
    m_desk.Abandon();
    QWidget::closeEvent(event);
}

QSize MainWindow::OuterSize() const { return kFormOuterSize + QSize(0, m_menuBar->sizeHint().height()); }

void MainWindow::FitOuterSize()
{
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize client = (OuterSize() - frame).expandedTo(kLeastFormSize + QSize(0, m_menuBar->sizeHint().height()));
    if (minimumSize() == client) {
        return;
    }
    // The form's size is the least; a window the user has not grown keeps to it.
    const bool least = size() == minimumSize() && !isMaximized() && !isFullScreen();
    setMinimumSize(client);
    if (least) {
        resize(client);
    }
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int menuHeight = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, width(), menuHeight);
    m_client->setGeometry(0, menuHeight, width(), height() - menuHeight);
    // Beyond the form's size, the room goes to the tab control and its pages;
    // the clock keeps to the tabs' top right corner, the status line below them.
    m_room = QSize(std::max(0, width() - minimumWidth()), std::max(0, height() - minimumHeight()));
    m_tabs->setGeometry(kTabsPlace.adjusted(0, 0, m_room.width(), m_room.height()));
    m_clock->setGeometry(kClockPlace.translated(m_room.width(), 0));
    for (LotteryPage* page : m_pages) {
        page->SetRoom(m_room);
    }
    PlaceStatusLine();
}

void MainWindow::PlaceStatusLine()
{
    const int left = kTabsPlace.left();
    const int width = kTabsPlace.width() + m_room.width();
    const int cellWidth = (width - 3 * kStatusGap) / 4;
    const int statusTop = kStatusTop + m_room.height();
    const int top = statusTop + std::max(0, (m_client->height() - statusTop - 2 * kStatusRowHeight) / 2);
    for (std::size_t i = 0; i < m_fetchStatus.size(); ++i) {
        const int x = left + static_cast<int>(i) * (cellWidth + kStatusGap);
        m_fetchStatus[i]->setGeometry(x, top, cellWidth, kStatusRowHeight);
    }
    m_messageStatus->setGeometry(left, top + kStatusRowHeight, width, kStatusRowHeight);
}

void MainWindow::BuildMenus()
{
    const auto add = [this](QMenu* menu, const char* name, const QString& text, const QKeySequence& keys) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        return action;
    };
    QMenu* file = m_menuBar->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("menu_file"));
    connect(add(file, "action_quit", tr("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q)), &QAction::triggered, this,
        &QWidget::close);

    QMenu* view = m_menuBar->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("menu_view"));
    connect(add(view, "action_read", tr("&Read this page"), QKeySequence(Qt::Key_F5)), &QAction::triggered, this,
        [this] { m_desk.Read(ShownKind()); });
    connect(add(view, "action_analyse", tr("&Analyse this page"), QKeySequence(Qt::CTRL | Qt::Key_Return)),
        &QAction::triggered, this, [this] { m_desk.Analyse(ShownKind()); });
    view->addSeparator();
    connect(add(view, "action_next_page", tr("&Next page"), QKeySequence(Qt::CTRL | Qt::Key_Tab)), &QAction::triggered,
        this, [this] { ShowNextPage(1); });
    connect(add(view, "action_previous_page", tr("&Previous page"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)),
        &QAction::triggered, this, [this] { ShowNextPage(-1); });
    view->addSeparator();
    m_statisticsAction = add(view, "action_statistics", tr("&Statistics…"), QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(m_statisticsAction, &QAction::triggered, this, [this] { ShowStatistics(); });
    connect(add(view, "action_source_panel", tr("Results sources' s&tate…"), {}), &QAction::triggered, this,
        [this] { ShowSourcePanel(); });

    QMenu* settings = m_menuBar->addMenu(tr("&Settings"));
    settings->setObjectName(QStringLiteral("menu_settings"));
    connect(add(settings, "action_sources", tr("&Results sources…"), {}), &QAction::triggered, this,
        [this] { OpenSettings(false); });
    connect(
        add(settings, "action_alerts", tr("&Alerts…"), {}), &QAction::triggered, this, [this] { OpenSettings(true); });

    QMenu* help = m_menuBar->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("menu_help"));
    connect(add(help, "action_help", tr("&Guide"), QKeySequence(QKeySequence::HelpContents)), &QAction::triggered, this,
        [this] {
            auto* dialog = new HelpDialog(this);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->open();
        });
}

void MainWindow::OpenSettings(bool alerts)
{
    auto* dialog = new SourcesDialog(m_desk, SourcesFilePath(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (alerts) {
        dialog->ShowAlertsPage();
    }
    dialog->open();
}

void MainWindow::AskForSources(std::function<void()> then)
{
    AsCell(m_messageStatus)
        ->SetFullText(tr("The results services are not set yet: give their hosts in Settings → Results sources"));
    auto* dialog = new SourcesDialog(m_desk, SourcesFilePath(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [then = std::move(then)] { then(); });
    dialog->open();
}

void MainWindow::ShowSourcePanel()
{
    if (m_sourcePanel == nullptr) {
        m_sourcePanel = new SourcePanel(m_desk, this);
    }
    m_sourcePanel->show();
    m_sourcePanel->raise();
    m_sourcePanel->activateWindow();
}

void MainWindow::AlertRaised(const Alert& alert)
{
    QString subject;
    QString text;
    const QString since = ClockOf(alert.since);
    if (alert.lottery) {
        subject = FromGbk(LotteryOf(*alert.lottery).caption);
        const int tab = static_cast<int>(IndexOf(*alert.lottery));
        const QString period = QString::fromStdString(alert.period);
        switch (alert.kind) {
        case Alert::Kind::Late:
            text = tr("period %1 is late: drawn at %2 and not read since").arg(period, since);
            break;
        case Alert::Kind::Missed:
            text = tr("period %1 was never read (found at %2)").arg(period, since);
            if (alert.more > 0) {
                text += QLatin1Char(' ') + tr("and %1 more").arg(alert.more);
            }
            break;
        default:
            text = tr("its draws are read again");
            break;
        }
        const bool marked = alert.kind != Alert::Kind::Normal;
        m_tabs->setTabIcon(tab, marked ? style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
        m_tabs->setTabToolTip(tab, marked ? text : QString());
    } else {
        const SourceId source = alert.source.value_or(SourceId::Indo);
        subject = StatusTexts::SourceName(source);
        text = alert.kind == Alert::Kind::Failing
            ? tr("%1 fetches in a row failed, the first at %2").arg(QString::number(alert.failures), since)
            : tr("the service answers again");
        // When it last answered, in the wide line where nothing cuts it.
        if (const auto& lastSuccess = m_desk.Alerts().Source(source).lastSuccess;
            lastSuccess && alert.kind == Alert::Kind::Failing) {
            text += QStringLiteral("; ") + tr("last success %1").arg(ClockOf(*lastSuccess));
        }
    }
    AsCell(m_messageStatus)->SetFullText(subject + QStringLiteral(": ") + text);
    const bool normal = alert.kind == Alert::Kind::Normal;
    m_notifier->Notify(normal ? tr("%1: back to normal").arg(subject) : tr("%1: alert").arg(subject), text,
        [this](const QString& why) {
            if (!m_toldNoNotifications) {
                m_toldNoNotifications = true;
                AsCell(m_messageStatus)
                    ->SetFullText(tr("No desktop notification service answers; alerts show in this window only"), why);
            }
        });
    if (!normal && m_desk.Alerts().Settings().sound) {
        QApplication::beep();
    }
}

LotteryKind MainWindow::ShownKind() const { return kAllLotteries[static_cast<std::size_t>(m_tabs->currentIndex())]; }

void MainWindow::ShowNextPage(int step)
{
    const int count = m_tabs->count();
    m_tabs->setCurrentIndex((m_tabs->currentIndex() + step + count) % count);
}

void MainWindow::FetchEnded(SourceId source, const FetchOutcome& outcome)
{
    // The desk's watch hears of the fetch after its listener: the last success
    // is this one, or the one it kept.
    const SourceState& state = m_desk.Alerts().Source(source);
    const std::optional<DateTime> lastSuccess
        = outcome.Succeeded() ? std::optional(m_desk.WallClock().CurrentTime()) : state.lastSuccess;
    // The cell is narrow: what went wrong comes first, when the service last
    // answered is in its tooltip and the source panel.
    AsCell(m_fetchStatus[static_cast<std::size_t>(source)])
        ->SetFullText(SourceLabel(source) + StatusTexts::Outcome(outcome),
            lastSuccess ? tr("last success %1").arg(ClockOf(*lastSuccess)) : tr("no success yet"));
}

void MainWindow::ClockTextChanged(const Text& clockText)
{
    m_clock->setText(QString::fromStdString(clockText));
    const DateTime now = m_desk.WallClock().CurrentTime();
    for (LotteryPage* page : m_pages) {
        page->ShowNextRead(now);
    }
}

void MainWindow::Message(LotteryKind kind, std::string_view gbkMessage)
{
    AsCell(m_messageStatus)->SetFullText(FromGbk(LotteryOf(kind).caption) + QStringLiteral(": ") + FromGbk(gbkMessage));
}

void MainWindow::ScheduledAnalysisSkipped(LotteryKind kind)
{
    AsCell(m_messageStatus)
        ->SetFullText(FromGbk(LotteryOf(kind).caption) + QStringLiteral(": ")
            + tr("no analysis: the read brought no page, and the forecast would only repeat the last one"));
}

void MainWindow::RecordChanged(LotteryKind kind)
{
    m_pages[IndexOf(kind)]->ShowRecord();
    if (m_statistics != nullptr) {
        m_statistics->ReadEnded(kind);
    }
}

void MainWindow::ReadingChanged(LotteryKind kind, bool reading)
{
    m_pages[IndexOf(kind)]->ShowReading(reading);
    if (!reading && m_statistics != nullptr) {
        m_statistics->ReadEnded(kind);
    }
}

void MainWindow::ShowStatistics()
{
    const LotteryKind kind = ShownKind();
    if (m_statistics == nullptr) {
        m_statistics = new StatisticsWindow(m_desk, kind, this);
    } else {
        m_statistics->ShowLottery(kind);
    }
    m_statistics->show();
    m_statistics->raise();
    m_statistics->activateWindow();
}

void MainWindow::OperationStarted(const Operation&)
{
    // Whatever operation runs, the logs hold what the user typed into them.
    for (LotteryPage* page : m_pages) {
        page->SendLogEdit();
    }
}

} // namespace yanchuan

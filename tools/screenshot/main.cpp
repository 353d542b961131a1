#include "desk/desk.h"
#include "drawsim/draw_simulator.h"
#include "drawsim/shared_time.h"
#include "net/curl_page_fetch.h"
#include "window/desk_window.h"
#include "window/fonts.h"
#include "window/main_window.h"
#include "window/notifier.h"
#include "window/source_panel.h"
#include "window/translation.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <QTabWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

// Renders the window after an evening of the schedule against the draw
// simulator, for the picture in the README: the simulator's clock and the
// desk's are one fake time, so the run takes seconds and shows the same draws
// every time.
namespace yanchuan {
namespace {

using drawsim::SimTime;

constexpr DateTime kFrom {2026, 3, 11, 21, 0, 0};
// Second 30 of a minute fires no rule, should a tick come while the picture is taken.
constexpr DateTime kTo {2026, 3, 11, 22, 41, 30};
// For the alerts' picture, the indo service then stops answering for this long:
// its one-minute lottery is late, and the service failing.
constexpr SimTime kOutage = 4 * 60;

// The picture's desktop has no notification service to speak of.
class SilentNotifier final : public Notifier {
public:
    void Notify(const QString&, const QString&, std::function<void(const QString&)>) override { }
};

// The window above the source panel, in one picture.
QPixmap WithPanel(MainWindow& window)
{
    window.ShowSourcePanel();
    auto* panel = window.findChild<SourcePanel*>(QStringLiteral("source_panel"));
    panel->Refresh();
    QApplication::processEvents();
    const QPixmap top = window.grab();
    const QPixmap bottom = panel->grab();
    QPixmap both(std::max(top.width(), bottom.width()), top.height() + bottom.height());
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, top);
    painter.drawPixmap(0, top.height(), bottom);
    return both;
}

int Run(const std::string& out, int page, QSize size, bool alerts)
{
    drawsim::SimulatorOptions options;
    options.ports = {0, 0, 0, 0};
    options.manualClock = true;
    drawsim::DrawSimulator simulator(options);
    if (const auto problem = simulator.Start()) {
        std::cerr << "yanchuan-screenshot: the draw simulator did not start: " << *problem << '\n';
        return 1;
    }
    // The evening's forecasts go to a ledger, as the program's do, so that the
    // record line counts what the logs show.
    DbResult<HistoryStore> history = HistoryStore::OpenInMemory();
    if (!history.Ok()) {
        std::cerr << "yanchuan-screenshot: " << history.Error().message << '\n';
        return 1;
    }
    DeskOptions deskOptions {{}, kWatchedPendingPause, &history.Value()};
    for (const SourceId source : kAllSources) {
        deskOptions.sources.SetHost(source, "127.0.0.1:" + std::to_string(simulator.Port(source)));
    }

    drawsim::SharedTime time(simulator);
    time.Set(drawsim::ToSimTime(kFrom));
    CurlPageFetch fetch;
    DeskWindow shown(fetch, time.DeskClock(), time, deskOptions);
    Desk& desk = shown.TheDesk();
    MainWindow& window = shown.Window();
    SilentNotifier notifier;
    window.SetNotifier(&notifier);
    if (size.isValid()) {
        window.resize(size.expandedTo(window.minimumSize()));
    }

    const SimTime end = drawsim::ToSimTime(kTo) + (alerts ? kOutage : 0);
    for (SimTime now = drawsim::ToSimTime(kFrom); now <= end; ++now) {
        // Port 1 of the loopback refuses every connection; the failed reads
        // fetch again at once, holding no seconds that other rules need.
        if (alerts && now == drawsim::ToSimTime(kTo)) {
            desk.SetHost(SourceId::Indo, "127.0.0.1:1");
            desk.SetPendingPause(std::chrono::milliseconds(0));
        }
        // A read that waited for a pending draw held the seconds it took.
        if (now < time.Now()) {
            continue;
        }
        time.Set(now);
        const std::vector<Operation> operations = ScheduledOperations(drawsim::ToDateTime(now));
        desk.ClockTick();
        // The PK10 forecast runs only from its button: clicked after each read.
        if (std::ranges::find(operations, Operation {Operation::Verb::Read, LotteryKind::Pk10}) != operations.end()) {
            desk.Analyse(LotteryKind::Pk10);
        }
    }

    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("高级选择夹1"));
    tabs->setCurrentIndex(page);
    QApplication::processEvents();
    const QPixmap picture = alerts ? WithPanel(window) : window.grab();
    if (!picture.save(QString::fromStdString(out), "PNG")) {
        std::cerr << "yanchuan-screenshot: cannot write " << out << '\n';
        return 1;
    }
    return 0;
}

} // namespace
} // namespace yanchuan

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    yanchuan::fonts::SetUpFonts();
    // The picture shows the window as its users see it, in Chinese.
    yanchuan::InstallTranslations(QLocale(QLocale::Chinese, QLocale::China));
    if (argc < 2 || argc > 4) {
        std::cerr << "usage: yanchuan-screenshot OUT.png [PAGE [WIDTHxHEIGHT | alerts]]   (PAGE 0 to 5, the tab "
                     "shown; 1 by default; the window at its least size unless a larger one is given; alerts: the "
                     "indo service then fails for four minutes, and the source panel shows below the window)\n";
        return 2;
    }
    const bool alerts = argc == 4 && std::string(argv[3]) == "alerts";
    const int page = argc >= 3 ? std::atoi(argv[2]) : 1;
    QSize size;
    if (argc == 4 && !alerts) {
        const QStringList sides = QString::fromLocal8Bit(argv[3]).split(QLatin1Char('x'));
        if (sides.size() == 2) {
            size = QSize(sides[0].toInt(), sides[1].toInt());
        }
    }
    return yanchuan::Run(argv[1], page, size, alerts);
}

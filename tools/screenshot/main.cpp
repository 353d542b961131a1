#include "desk/desk.h"
#include "drawsim/draw_simulator.h"
#include "drawsim/shared_time.h"
#include "net/curl_page_fetch.h"
#include "window/desk_window.h"
#include "window/fonts.h"
#include "window/translation.h"

#include <QApplication>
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

int Run(const std::string& out, int page, QSize size)
{
    drawsim::SimulatorOptions options;
    options.ports = {0, 0, 0, 0};
    options.manualClock = true;
    drawsim::DrawSimulator simulator(options);
    if (const auto problem = simulator.Start()) {
        std::cerr << "yanchuan-screenshot: the draw simulator did not start: " << *problem << '\n';
        return 1;
    }
    DeskOptions deskOptions {{}, kWatchedPendingPause};
    for (const SourceId source : kAllSources) {
        deskOptions.sources.SetHost(source, "127.0.0.1:" + std::to_string(simulator.Port(source)));
    }

    drawsim::SharedTime time(simulator);
    time.Set(drawsim::ToSimTime(kFrom));
    CurlPageFetch fetch;
    DeskWindow shown(fetch, time.DeskClock(), time, deskOptions);
    Desk& desk = shown.TheDesk();
    MainWindow& window = shown.Window();
    if (size.isValid()) {
        window.resize(size.expandedTo(window.minimumSize()));
    }

    for (SimTime now = drawsim::ToSimTime(kFrom); now <= drawsim::ToSimTime(kTo); ++now) {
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
    if (!window.grab().save(QString::fromStdString(out), "PNG")) {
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
        std::cerr << "usage: yanchuan-screenshot OUT.png [PAGE [WIDTHxHEIGHT]]   (PAGE 0 to 5, the tab shown; 1 by "
                     "default; the window at its least size unless a larger one is given)\n";
        return 2;
    }
    const int page = argc >= 3 ? std::atoi(argv[2]) : 1;
    QSize size;
    if (argc == 4) {
        const QStringList sides = QString::fromLocal8Bit(argv[3]).split(QLatin1Char('x'));
        if (sides.size() == 2) {
            size = QSize(sides[0].toInt(), sides[1].toInt());
        }
    }
    return yanchuan::Run(argv[1], page, size);
}

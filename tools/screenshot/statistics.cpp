#include "desk/desk.h"
#include "drawsim/backfill.h"
#include "drawsim/draw_book.h"
#include "net/curl_page_fetch.h"
#include "qt/qt_event_pump.h"
#include "window/desk_window.h"
#include "window/fonts.h"
#include "window/statistics_window.h"
#include "window/translation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QTabWidget>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

// Renders the statistics window over a year of simulated history, for the
// picture in the README: the simulator's draw book fills a history file (the
// same draws every time), the window opens on a page, and its five tabs are
// grabbed offscreen, in Simplified Chinese, and set two by two in one picture.
namespace yanchuan {
namespace {

constexpr DateTime kNow {2026, 3, 11, 22, 0, 30};
constexpr int kDays = 365;

int Run(const std::string& out, int page)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "yanchuan-shot-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "yanchuan-screenshot-statistics: cannot make a temporary folder\n";
        return 1;
    }
    const std::filesystem::path dir = pattern;
    // The window opens at its default range and tab, whatever the user's
    // settings keep, and leaves them as they were.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(dir.string()));
    int status = 0;
    {
        DbResult<HistoryStore> opened = HistoryStore::Open(dir / "history.sqlite3");
        if (!opened.Ok()) {
            std::cerr << "yanchuan-screenshot-statistics: " << opened.Error().message << '\n';
            return 1;
        }
        HistoryStore store = std::move(opened.Value());
        const drawsim::DrawBook book(1);
        if (const auto problem = drawsim::RecordBackfill(book, drawsim::ToSimTime(kNow), kDays, store)) {
            std::cerr << "yanchuan-screenshot-statistics: " << *problem << '\n';
            return 1;
        }

        QtEventPump events;
        CurlPageFetch fetch(events);
        FixedClock clock(kNow);
        DeskWindow shown(fetch, clock, events, {DefaultSources(), kWatchedPendingPause, &store});
        MainWindow& window = shown.Window();
        window.findChild<QTabWidget*>(QStringLiteral("高级选择夹1"))->setCurrentIndex(page);
        window.ShowStatistics();
        StatisticsWindow* statistics = window.Statistics();
        QElapsedTimer waited;
        waited.start();
        while ((!statistics->Shown() || statistics->Busy()) && waited.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        auto* tabs = statistics->findChild<QTabWidget*>(QStringLiteral("statistics_tabs"));
        std::vector<QPixmap> shots;
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            shots.push_back(statistics->grab());
        }
        const QSize one = shots.front().size();
        const int rows = static_cast<int>((shots.size() + 1) / 2);
        QImage picture(one.width() * 2, one.height() * rows, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        for (std::size_t i = 0; i < shots.size(); ++i) {
            painter.drawPixmap(static_cast<int>(i % 2) * one.width(), static_cast<int>(i / 2) * one.height(), shots[i]);
        }
        painter.end();
        if (!picture.save(QString::fromStdString(out), "PNG")) {
            std::cerr << "yanchuan-screenshot-statistics: cannot write " << out << '\n';
            status = 1;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return status;
}

} // namespace
} // namespace yanchuan

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    yanchuan::fonts::SetUpFonts();
    // The picture shows the window as its users see it, in Chinese.
    yanchuan::InstallTranslations(QLocale(QLocale::Chinese, QLocale::China));
    if (argc < 2 || argc > 3) {
        std::cerr
            << "usage: yanchuan-screenshot-statistics OUT.png [PAGE]   (PAGE 0 to 5, the lottery; 5 by default)\n";
        return 2;
    }
    const int page = argc == 3 ? std::atoi(argv[2]) : 5;
    return yanchuan::Run(argv[1], page);
}

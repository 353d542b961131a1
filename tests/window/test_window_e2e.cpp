#include "net/curl_page_fetch.h"
#include "support/page_server.h"
#include "support/raw_server.h"
#include "window/fonts.h"
#include "window/window_controls.h"

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <string>

namespace yanchuan {
namespace {

using testing::CellShown;
using testing::ControlsOf;
using testing::PageControls;
using testing::WindowRig;

// Every results page from tests/fixtures, all four sources on one server.
testing::Routes FixturePages()
{
    using testing::FixturePage;
    return testing::Pages({
        {"/others/draw.php", FixturePage("offshore_draw.json")},
        {"/others/draw_ffc.php", FixturePage("offshore_draw_ffc.json")},
        {"/Game/GetNum.aspx", FixturePage("chongqing_getnum.html")},
        {"/bulletin/trax.html", FixturePage("pk10_trax.html")},
    });
}

// The window as the program starts it, reading over libcurl from a server of
// the test's own on 127.0.0.1 and showing how each fetch ended.
class ServedWindow {
public:
    explicit ServedWindow(FetchLimits limits = {})
        : m_server(FixturePages())
        , m_fetch(m_events, limits, &m_timers)
        // A read that brings no page fetches again at once, so that it ends
        // within a test's patience.
        , m_rig(m_fetch, ServerSources(), std::chrono::milliseconds(0))
    { }
    ServedWindow(const ServedWindow&) = delete;
    ServedWindow& operator=(const ServedWindow&) = delete;

    bool Serving() const { return m_server.Port() > 0; }
    WindowRig& Rig() { return m_rig; }

private:
    Sources ServerSources() const
    {
        Sources sources;
        for (const SourceId source : kAllSources) {
            sources.SetHost(source, m_server.Host());
        }
        return sources;
    }

    testing::PageServer m_server;
    QtEventPump m_events;
    QtTimers m_timers;
    CurlPageFetch m_fetch;
    WindowRig m_rig;
};

// The window over the real fetch: what a read over the network shows, and
// what a service that refuses or never answers does to the window.
class WindowE2eTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fonts::SetUpFonts(); }

    // A read that brings nothing of a page keeps the table, says why in the
    // status line and says on the page that the table is not up to date;
    // the next read that brings a page clears that.
    void aFetchFromAClosedPortKeepsTheTableAndSaysSo()
    {
        ServedWindow window;
        QVERIFY(window.Serving());
        WindowRig& rig = window.Rig();
        testing::ClosedPort closed;
        QVERIFY(closed.Port() > 0);
        Desk& desk = rig.TheDesk();
        const PageControls page = ControlsOf(rig, LotteryKind::Pk10);
        auto* stale = rig.Find<QLabel>("stale_Pk10");
        QVERIFY(stale);
        // The start-up's read.
        QTRY_VERIFY(!desk.IsReading(LotteryKind::Pk10));
        QVERIFY(stale->isHidden());
        auto* status = rig.Find<QLabel>("status_pk10");
        QVERIFY2(status->toolTip().startsWith(QStringLiteral("pk10: ok ")), qPrintable(status->toolTip()));
        const QString newest = CellShown(page.grid, 1, 1);
        QVERIFY(!newest.isEmpty());

        const std::string served = desk.GetSources().Host(SourceId::Pk10);
        desk.SetHost(SourceId::Pk10, "127.0.0.1:" + std::to_string(closed.Port()));
        QTest::mouseClick(page.read, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!stale->isHidden(), 15000);
        QCOMPARE(status->text(), QStringLiteral("pk10: refused"));
        QCOMPARE(CellShown(page.grid, 1, 1), newest);
        QVERIFY2(stale->text().startsWith(QStringLiteral("Not refreshed since ")), qPrintable(stale->text()));

        desk.SetHost(SourceId::Pk10, served);
        QTest::mouseClick(page.read, Qt::LeftButton);
        QTRY_VERIFY(stale->isHidden());
    }

    // A service that accepts and never answers does not freeze the window:
    // while the read waits, the clock keeps its time and the button is busy.
    void aSilentServiceLeavesTheClockTicking()
    {
        using namespace std::chrono_literals;
        ServedWindow window(FetchLimits {1000ms, 2000ms});
        WindowRig& rig = window.Rig();
        testing::RawServer silent([](testing::RawConnection& c) {
            c.ReadRequest();
            c.Hold();
        });
        QVERIFY(silent.Port() > 0);
        FixedClock& clock = rig.TheClock();
        auto* label = rig.Find<QLabel>("标签_时间");
        clock.Set({2026, 3, 11, 10, 11, 30});
        QTRY_COMPARE(label->text(), QStringLiteral("10:11:30"));

        QTRY_VERIFY(!rig.TheDesk().IsReading(LotteryKind::IndoOne));
        rig.TheDesk().SetHost(SourceId::Indo, "127.0.0.1:" + std::to_string(silent.Port()));
        const PageControls page = ControlsOf(rig, LotteryKind::IndoOne);
        QTest::mouseClick(page.read, Qt::LeftButton);
        // The click returns at once; the read waits while the clock ticks
        // and the other services read.
        QVERIFY(!page.read->isEnabled());
        clock.Set({2026, 3, 11, 10, 11, 31});
        QTRY_COMPARE(label->text(), QStringLiteral("10:11:31"));
        QTest::mouseClick(ControlsOf(rig, LotteryKind::Pk10).read, Qt::LeftButton);
        QTRY_VERIFY(!rig.TheDesk().IsReading(LotteryKind::Pk10));
        QVERIFY(!page.read->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(
            rig.Find<QLabel>("status_indo")->text().startsWith(QStringLiteral("indo: timed out")), 5000);
    }

    // Closing the window while a read waits on a silent service ends that
    // read at once: it writes nothing more, and nothing runs after it.
    void closingTheWindowAbandonsTheReadUnderWay()
    {
        using namespace std::chrono_literals;
        ServedWindow window;
        WindowRig& rig = window.Rig();
        testing::RawServer silent([](testing::RawConnection& c) {
            c.ReadRequest();
            c.Hold();
        });
        QVERIFY(silent.Port() > 0);
        rig.TheDesk().SetHost(SourceId::Chongqing, "127.0.0.1:" + std::to_string(silent.Port()));
        const PageControls page = ControlsOf(rig, LotteryKind::Chongqing);
        QTRY_VERIFY(!rig.TheDesk().IsReading(LotteryKind::Chongqing));
        const QString shown = CellShown(page.grid, 1, 1);
        rig.TheDesk().ClickCell(LotteryKind::Chongqing, 3, 2);
        QTest::mouseClick(page.read, Qt::LeftButton);
        QTest::qWait(300);
        rig.Window().close();
        QVERIFY(rig.TheDesk().Abandoned());
        QTest::qWait(300);
        QCOMPARE(CellShown(page.grid, 1, 1), shown);
        QCOMPARE(rig.TheDesk().Table(LotteryKind::Chongqing).CurrentRow(), 3);
    }
};

} // namespace
} // namespace yanchuan

QTEST_MAIN(yanchuan::WindowE2eTest)
#include "test_window_e2e.moc"

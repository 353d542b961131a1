/*
 * Ticks the main window's timer against a settable clock and checks two things: a tick at a
 * scheduled second runs the analysis rules only for the lotteries due then, and each page's
 * countdown label names its next read and the time left. Each test builds a fresh WindowRig over
 * the fixture fetch, so every table and log starts from the start-up read. After setting the
 * clock, a test waits with QTRY until the timer has picked up the new time.
 */
#include "window/fonts.h"
#include "window/window_controls.h"

#include <memory>

namespace yanchuan {
namespace {

using testing::CellShown;
using testing::ControlsOf;
using testing::PageControls;
using testing::WindowRig;

// The clock: its ticks come from the timer 时钟1 and read the desk's clock.
class ClockTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { fonts::SetUpFonts(); }

    // A fresh window for every test, over the fixture pages.
    void init()
    {
        m_fetch = testing::FixtureFetch();
        m_rig = std::make_unique<WindowRig>(m_fetch, DefaultSources());
    }
    void cleanup() { m_rig.reset(); }

    void aTickAtAScheduledSecondRunsItsRule()
    {
        FixedClock& clock = m_rig->TheClock();
        auto* label = m_rig->Find<QLabel>("标签_时间");
        // At 10:11:04 the label already shows the new time, but no rule has run yet: one second
        // before a scheduled read nothing is analysed.
        clock.Set({2026, 3, 11, 10, 11, 4});
        QTRY_COMPARE(label->text(), QStringLiteral("10:11:04"));
        QVERIFY(m_rig->TheDesk().Log(LotteryKind::IndoOne).KillLogText().empty());

        // 10:11:05: rules A and C, the one-minute lotteries and Chongqing.
        clock.Set({2026, 3, 11, 10, 11, 5});
        QTRY_VERIFY(!m_rig->TheDesk().Log(LotteryKind::Chongqing).KillLogText().empty());
        // No event loop runs between this Set and the next line, so the timer cannot tick. The
        // label must still show the last tick, 10:11:05, not 10:11:30.
        clock.Set({2026, 3, 11, 10, 11, 30});
        QCOMPARE(label->text(), QStringLiteral("10:11:05"));
        for (const LotteryKind kind : {LotteryKind::IndoOne, LotteryKind::VietOne, LotteryKind::Chongqing}) {
            const PageControls page = ControlsOf(*m_rig, kind);
            QVERIFY(!CellShown(page.grid, 1, 1).isEmpty());
            QVERIFY(page.log->toPlainText().contains(QStringLiteral("期后二杀")));
        }
        for (const LotteryKind kind : {LotteryKind::IndoFive, LotteryKind::VietFive, LotteryKind::Pk10}) {
            QVERIFY(ControlsOf(*m_rig, kind).log->toPlainText().isEmpty());
        }
    }

    // Each page counts down to its next scheduled read as the clock ticks.
    void eachPageCountsDownToItsNextRead()
    {
        FixedClock& clock = m_rig->TheClock();
        const auto shown = [&](LotteryKind kind) {
            return m_rig->Find<QLabel>(QStringLiteral("next_read_") + QString::fromLatin1(KindName(kind)))->text();
        };
        // Worked countdowns from 10:15:53: 12 s to 10:16:05; 4 min 23 s (263 s) to 10:20:16; 1 min
        // 52 s to 10:17:45.
        clock.Set({2026, 3, 11, 10, 15, 53});
        QTRY_COMPARE(shown(LotteryKind::IndoOne), QStringLiteral("Next read 10:16:05 (in 12 s)"));
        QCOMPARE(shown(LotteryKind::IndoFive), QStringLiteral("Next read 10:20:16 (in 4 min 23 s)"));
        QCOMPARE(shown(LotteryKind::Pk10), QStringLiteral("Next read 10:17:45 (in 1 min 52 s)"));
        clock.Set({2026, 3, 11, 10, 15, 54});
        QTRY_COMPARE(shown(LotteryKind::IndoOne), QStringLiteral("Next read 10:16:05 (in 11 s)"));
        // From 23:58:00 to 09:02:45 the next morning is 9 h 4 min 45 s. Once hours are shown, the
        // seconds are left off.
        clock.Set({2026, 3, 11, 23, 58, 0});
        QTRY_COMPARE(shown(LotteryKind::Pk10), QStringLiteral("Next read 09:02:45 (in 9 h 4 min)"));
        QVERIFY(m_rig->Find<QPushButton>("按钮_分析PK拾")->toolTip().contains(QStringLiteral("only from this button")));
    }

private:
    testing::FakeFetch m_fetch;
    std::unique_ptr<WindowRig> m_rig;
};

} // namespace
} // namespace yanchuan

QTEST_MAIN(yanchuan::ClockTest)
#include "test_clock.moc"

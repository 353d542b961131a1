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
        clock.Set({2026, 3, 11, 10, 11, 4});
        QTRY_COMPARE(label->text(), QStringLiteral("10:11:04"));
        QVERIFY(m_rig->TheDesk().Log(LotteryKind::IndoOne).KillLogText().empty());

        // 10:11:05: rules A and C, the one-minute lotteries and Chongqing.
        clock.Set({2026, 3, 11, 10, 11, 5});
        QTRY_VERIFY(!m_rig->TheDesk().Log(LotteryKind::Chongqing).KillLogText().empty());
        clock.Set({2026, 3, 11, 10, 11, 30});
        QCOMPARE(label->text(), QStringLiteral("10:11:05"));
        for (const LotteryKind kind : {LotteryKind::IndoOne, LotteryKind::VietOne, LotteryKind::Chongqing}) {
            const PageControls page = ControlsOf(*m_rig, kind);
            QVERIFY(!CellShown(page.grid, 1, 1).isEmpty());
            QVERIFY(page.log->toPlainText().contains(QStringLiteral("期后二杀")));
        }
        for (const LotteryKind kind : {LotteryKind::IndoFive, LotteryKind::VietFive, LotteryKind::Pk10}) {
            QVERIFY(CellShown(ControlsOf(*m_rig, kind).grid, 1, 1).isEmpty());
        }
    }

private:
    testing::FakeFetch m_fetch;
    std::unique_ptr<WindowRig> m_rig;
};

} // namespace
} // namespace yanchuan

QTEST_MAIN(yanchuan::ClockTest)
#include "test_clock.moc"

#include "desk/desk.h"
#include "qt/second_pacer.h"
#include "support/reader_fakes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace yanchuan {
namespace {

using namespace std::chrono_literals;
using TimePoint = SecondPacer::TimePoint;

TimePoint At(std::chrono::milliseconds sinceEpoch)
{
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(sinceEpoch));
}

TEST(SecondPacer, ArmsForJustAfterTheNextSecond)
{
    EXPECT_EQ(SecondPacer::DelayToNextSecond(At(5000ms)), 1002ms);
    EXPECT_EQ(SecondPacer::DelayToNextSecond(At(5250ms)), 752ms);
    EXPECT_EQ(SecondPacer::DelayToNextSecond(At(5999ms)), 3ms);
}

TEST(SecondPacer, RunsEachWallClockSecondOnce)
{
    SecondPacer pacer;
    const struct {
        std::chrono::milliseconds now;
        std::optional<std::chrono::milliseconds> second;
        std::chrono::milliseconds delay;
    } steps[] = {
        {5001ms, 5000ms, 1001ms}, {5900ms, std::nullopt, 102ms}, // far too early for the next second
        {5970ms, 6000ms, 1032ms}, // early, but meant for the next second
        {6990ms, 7000ms, 1012ms}, {8030ms, 8000ms, 972ms}, // late
        {8500ms, std::nullopt, 502ms}, // a nested event loop's spurious wake
        {11002ms, 11000ms, 1000ms}, // seconds held up by an operation are not made up
    };
    for (const auto& s : steps) {
        const SecondPacer::Step step = pacer.OnTimer(At(s.now));
        EXPECT_EQ(step.second, s.second ? std::optional(At(*s.second)) : std::nullopt) << s.now.count();
        EXPECT_EQ(step.delay, s.delay) << s.now.count();
    }
}

// The timer's callbacks come up to 30 ms early or late, and the coarse clock
// that the desk's own reading would take lags the precise one by up to a
// scheduler tick: every second is still labelled exactly once, within 50 ms of
// its start.
TEST(SecondPacer, JitteredCallbacksLabelEverySecondOnce)
{
    struct Labels final : DeskListener {
        void ClockTextChanged(const Text& text) override { texts.push_back(text); }
        std::vector<Text> texts;
    } labels;
    testing::FakeFetch fetch;
    testing::FakeEvents events;
    FixedClock coarse;
    Desk desk {fetch, coarse, events};
    desk.SetListener(&labels);

    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> jitter(-30, 30);
    std::uniform_int_distribution<int> lag(0, 4);
    SecondPacer pacer;
    const TimePoint start = At(1'796'000'000'000ms); // a wall-clock second
    TimePoint now = start + SecondPacer::DelayToNextSecond(start);
    std::vector<TimePoint> ticked;
    while (now < start + 2h) {
        coarse.Set(LocalDateTime(now - std::chrono::milliseconds(lag(random))));
        const SecondPacer::Step step = pacer.OnTimer(now);
        if (step.second) {
            EXPECT_LE(std::chrono::abs(now - *step.second), 50ms);
            ticked.push_back(*step.second);
            desk.ClockTick(LocalDateTime(*step.second));
        }
        now += step.delay + std::chrono::milliseconds(jitter(random));
    }

    ASSERT_GT(ticked.size(), 7000u);
    for (std::size_t i = 0; i < ticked.size(); ++i) {
        ASSERT_EQ(ticked[i], start + std::chrono::seconds(i + 1));
        ASSERT_EQ(labels.texts[i], ClockText(LocalDateTime(ticked[i])));
    }
}

} // namespace
} // namespace yanchuan

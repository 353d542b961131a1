#pragma once

#include "base/lottery.h"
#include "model/draw_rules.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Whether a lottery's stored draws look like fair independent draws, with the
// many tests that asks for adjusted together, so that one small p among
// dozens is not taken for a finding. Standard library only.
namespace yanchuan {

// The level below which an adjusted p counts as evidence.
inline constexpr double kEvidenceLevel = 0.05;

// Holm's step-down adjustment of a family of p-values, in the order given:
// the k-th smallest is multiplied by (m - k + 1), each kept at least as large
// as the one before it in that order, capped at 1. It holds under any
// dependence between the tests.
std::vector<double> HolmAdjusted(std::span<const double> p);

// P(|Z| >= |z|) for Z standard normal.
double NormalTwoSidedP(double z);

// A test's statistic and its p.
struct TestFigure {
    double statistic = 0;
    double p = 1;
};

// The Wald–Wolfowitz runs test on a two-valued sequence, by the normal
// approximation without continuity correction, two-sided: z and its p; 0 and
// 1 when the sequence does not hold both values (or only one of each, whose
// run count cannot vary).
TestFigure RunsTest(const std::vector<bool>& sequence);

// Pearson's chi-square of independence between each value and the next, over
// the table of consecutive pairs, rows and columns of zero sum left out; 0 and
// 1 when that leaves no degree of freedom. Values are 0 to width - 1.
TestFigure LagOneIndependence(std::span<const int> values, int width);

// The four tests of one position, in the order they print.
enum class RandomnessTest { Uniform, BigSmall, OddEven, LagOne };
inline constexpr std::size_t kRandomnessTestsPerPosition = 4;
std::string_view TestName(RandomnessTest test);

struct RandomnessLine {
    std::size_t position = 0; // from 0
    RandomnessTest test = RandomnessTest::Uniform;
    TestFigure figure;
    double holm = 1; // adjusted over every line of the checks
};

// Every position's four tests over the draws given, in period order, adjusted
// together; nothing for fewer than two draws.
std::vector<RandomnessLine> RandomnessChecks(LotteryKind kind, std::span<const HistoryDraw> inPeriodOrder);

// The lines the script command prints, each ended by a newline:
// "randomness KIND POS TEST stat=S p=P holm=H", or "randomness KIND too few
// draws". Written without the C library's locale.
std::string FormatRandomness(LotteryKind kind, std::span<const RandomnessLine> lines);

// What a family of adjusted tests supports: whether any stands below
// kEvidenceLevel, and the smallest adjusted p with its place in the family.
struct Verdict {
    std::size_t tests = 0;
    bool evidence = false;
    std::size_t smallest = 0; // index of the smallest adjusted p
    double smallestHolm = 1;
};
Verdict VerdictOf(std::span<const double> holm);

} // namespace yanchuan

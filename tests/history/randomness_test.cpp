/*
 * Tests the randomness checks: the Holm adjustment on hand-worked cases, degenerate inputs to the
 * runs and lag-one tests, every figure for an IndoOne and a Pk10 history against fixed reference
 * values, and the printed text. DrawsOf builds draws with keys 1, 2, 3 and so on from number text,
 * and ExpectFigures compares each line RandomnessChecks gives with a relative tolerance. The
 * expected lists show four lines per position, uniform, big/small, odd/even and lag-one, for
 * positions in ascending order.
 */
#include "history/randomness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace yanchuan {
namespace {

TEST(Randomness, HolmMatchesHandComputedCases)
{
    struct Case {
        std::vector<double> p;
        std::vector<double> adjusted;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{0.2}, {0.2}},
        // Sorted 0.01, 0.02, 0.03, 0.04: 4 × 0.01, 3 × 0.02, 2 × 0.03, 1 × 0.04.
        {{0.04, 0.01, 0.03, 0.02}, {0.06, 0.04, 0.06, 0.06}},
        // A later product below an earlier one keeps the earlier: 3 × 0.01, then 2 × 0.012 = 0.024 → 0.03.
        {{0.01, 0.012, 0.5}, {0.03, 0.03, 0.5}},
        // Capped at 1.
        {{0.3, 0.6, 0.9}, {0.9, 1, 1}},
        // Ties keep their order and share the larger product.
        {{0.02, 0.02}, {0.04, 0.04}},
    };
    for (const Case& c : cases) {
        // Adjusted values come back in the input's order, not sorted.
        const std::vector<double> got = HolmAdjusted(c.p);
        ASSERT_EQ(got.size(), c.adjusted.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Tolerance is a few ulps, so the products and running maxima must be computed exactly
            // as the hand cases do.
            EXPECT_NEAR(got[i], c.adjusted[i], 1e-15) << "case of " << c.p.size() << ", entry " << i;
        }
    }
    // Thirty tests, one of 0.010: no longer a finding.
    std::vector<double> thirty(30, 0.6);
    thirty[7] = 0.010;
    const std::vector<double> adjusted = HolmAdjusted(thirty);
    // 0.010 is the smallest of 30, so it is multiplied by 30: 0.30.
    EXPECT_NEAR(adjusted[7], 0.30, 1e-15);
    // Every other p of 0.6 is multiplied by at least 1, giving 0.6 or more, and the first, at 29 ×
    // 0.6 = 17.4, is capped to 1.
    EXPECT_EQ(adjusted[0], 1);
}

TEST(Randomness, RunsTestEdges)
{
    // One value only, and one of each: no spread of runs to test against.
    for (const std::vector<bool>& sequence :
        std::vector<std::vector<bool>> {{}, {true}, {true, true, true}, {true, false}}) {
        // Each degenerate case must give statistic 0 and p 1, not a division by a zero spread.
        const TestFigure figure = RunsTest(std::vector<bool>(sequence));
        EXPECT_EQ(figure.statistic, 0);
        EXPECT_EQ(figure.p, 1);
    }
    // Strict alternation has the most runs.
    const TestFigure alternating = RunsTest(std::vector<bool> {true, false, true, false, true, false, true, false});
    // Four of each value in strict alternation give 8 runs against the 5 expected, so z is well
    // above 2.
    EXPECT_GT(alternating.statistic, 2);
    // 1.95996... is the two-sided 5% point of the standard normal.
    EXPECT_NEAR(NormalTwoSidedP(1.959963984540054), 0.05, 1e-12);
}

TEST(Randomness, LagOneWithoutDegreesOfFreedomIsZeroAndOne)
{
    // One value only, and every next value the same: one row or one column.
    for (const std::vector<int>& values : std::vector<std::vector<int>> {{3, 3, 3}, {3, 5, 5}, {4}}) {
        // Each case leaves the table of value against next value with one row or one column, so
        // there are no degrees of freedom.
        const TestFigure figure = LagOneIndependence(values, 10);
        EXPECT_EQ(figure.statistic, 0);
        EXPECT_EQ(figure.p, 1);
    }
}

// Draws with the numbers given as text: "72601", or "8 7 5 10 ..." for Pk10.
std::vector<HistoryDraw> DrawsOf(LotteryKind kind, const std::vector<std::string>& texts)
{
    // Keys run 1, 2, 3... in text order, so the first text is the oldest draw.
    std::vector<HistoryDraw> draws;
    for (const std::string& text : texts) {
        HistoryDraw draw;
        draw.key = static_cast<PeriodKey>(draws.size()) + 1;
        // Pk10 text is ten space-separated numbers; every other kind is five digit characters.
        if (kind == LotteryKind::Pk10) {
            std::istringstream in(text);
            for (std::size_t i = 0; i < 10; ++i) {
                int number = 0;
                in >> number;
                draw.numbers[i] = static_cast<std::uint8_t>(number);
            }
        } else {
            for (std::size_t i = 0; i < 5; ++i) {
                // Each character minus '0' gives the digit, so "72601" becomes 7,2,6,0,1.
                draw.numbers[i] = static_cast<std::uint8_t>(text[i] - '0');
            }
        }
        draws.push_back(draw);
    }
    return draws;
}

// One expected line: 0-based position, which test, its statistic, its p and its Holm-adjusted p.
struct Expected {
    std::size_t position;
    RandomnessTest test;
    double statistic;
    double p;
    double holm;
};

// The figures SciPy 1.10 gives for the same draws (scipy.stats.chisquare,
// chi2_contingency without correction over the non-empty rows and columns,
// 2 × norm.sf(|z|) of the runs' z), computed once and written here.
void ExpectFigures(LotteryKind kind, const std::vector<HistoryDraw>& draws, const std::vector<Expected>& expected)
{
    // Line count and order must match exactly: position by position, four tests each.
    const std::vector<RandomnessLine> lines = RandomnessChecks(kind, draws);
    ASSERT_EQ(lines.size(), expected.size());
    const auto near = [](double got, double want) {
        // Absolute tolerance up to a magnitude of 1, relative above it.
        EXPECT_LE(std::abs(got - want), 1e-9 * std::max(1.0, std::abs(want))) << got << " vs " << want;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(lines[i].position, expected[i].position);
        EXPECT_EQ(lines[i].test, expected[i].test);
        near(lines[i].figure.statistic, expected[i].statistic);
        // p to nine significant digits, however small.
        EXPECT_NEAR(lines[i].figure.p / expected[i].p, 1, 1e-9) << lines[i].figure.p;
        EXPECT_NEAR(lines[i].holm / expected[i].holm, 1, 1e-9) << lines[i].holm;
    }
}

TEST(Randomness, FiveDigitFiguresMatchSciPy)
{
    // 60 draws; 万 leans to 7 and 千 alternates odd and even.
    const std::vector<HistoryDraw> draws = DrawsOf(LotteryKind::IndoOne,
        {
            "72601",
            "81590",
            "82016",
            "71318",
            "60913",
            "91996",
            "72082",
            "47281",
            "94821",
            "79351",
            "80909",
            "37865",
            "78754",
            "33319",
            "48757",
            "79118",
            "62527",
            "61189",
            "74597",
            "97114",
            "70049",
            "75650",
            "74291",
            "71342",
            "76671",
            "27684",
            "26846",
            "77321",
            "22330",
            "79244",
            "72685",
            "99528",
            "90786",
            "77617",
            "60313",
            "73159",
            "70092",
            "81590",
            "12962",
            "75957",
            "10777",
            "75121",
            "74728",
            "03852",
            "80841",
            "79525",
            "38885",
            "39336",
            "72875",
            "01474",
            "38575",
            "71313",
            "72537",
            "99075",
            "70637",
            "27516",
            "76122",
            "71297",
            "28975",
            "29820",
        });
    using enum RandomnessTest;
    // Holm multiplies the smallest p of the 20 lines by 20: 1.1801e-16 × 20 = 2.3602e-15; the
    // next, 4.2849e-14, by 19, and the third, 0.001111, by 18, giving about 0.019999.
    ExpectFigures(LotteryKind::IndoOne, draws,
        {
            {0, Uniform, 95.66666666666669, 1.1801109221859085e-16, 2.360221844371817e-15},
            {0, BigSmall, -0.43993869789810985, 0.6599815071788732, 1},
            {0, OddEven, 0.3117296141388172, 0.7552460198065053, 1},
            {0, LagOne, 50.25821869488536, 0.8951303286056599, 1},
            {1, Uniform, 10.666666666666664, 0.299250830451182, 1},
            {1, BigSmall, 0.9370802899057717, 0.348717259242996, 1},
            {1, OddEven, 7.552041666551723, 4.284873475798806e-14, 8.141259604017732e-13},
            {1, LagOne, 125.54864417989418, 0.0011110877828310426, 0.019999580090958768},
            {2, Uniform, 8.999999999999998, 0.43727418891386716, 1},
            {2, BigSmall, 0.7592985150754431, 0.4476740056074886, 1},
            {2, OddEven, -0.3126523297369476, 0.7545448163565018, 1},
            {2, LagOne, 79.35539021164021, 0.5309267867536273, 1},
            {3, Uniform, 10.999999999999998, 0.27570893677222175, 1},
            {3, BigSmall, 0.5208304597621878, 0.6024848821020334, 1},
            {3, OddEven, -1.3846031745493383, 0.16617384024353243, 1},
            {3, LagOne, 88.08743480725626, 0.2764499905147295, 1},
            {4, Uniform, 6.333333333333334, 0.706148712553316, 1},
            {4, BigSmall, -0.4883161433837157, 0.6253259285716899, 1},
            {4, OddEven, 0.4066574842987314, 0.6842595707858676, 1},
            {4, LagOne, 71.60351080246913, 0.7629965992926147, 1},
        });
}

TEST(Randomness, Pk10FiguresMatchSciPy)
{
    // 20 races: the pairs table has empty rows and columns at every place.
    const std::vector<HistoryDraw> draws = DrawsOf(LotteryKind::Pk10,
        {
            "8 7 5 10 6 9 4 3 2 1",
            "1 2 8 6 3 10 7 4 9 5",
            "2 9 10 7 5 8 4 6 1 3",
            "5 10 6 8 2 4 7 1 3 9",
            "9 7 6 4 10 1 5 2 8 3",
            "2 6 3 9 8 7 1 5 10 4",
            "1 4 3 10 9 7 5 6 8 2",
            "6 1 4 3 7 2 5 10 9 8",
            "2 5 10 9 6 4 1 7 3 8",
            "5 8 10 9 1 3 6 4 2 7",
            "8 9 6 7 1 2 4 10 5 3",
            "8 2 1 6 9 10 5 7 3 4",
            "8 7 9 4 5 3 1 10 2 6",
            "4 3 10 2 9 1 8 5 6 7",
            "8 9 4 6 3 2 7 1 10 5",
            "2 4 5 10 1 9 6 8 3 7",
            "9 4 8 3 10 6 1 5 2 7",
            "9 6 8 7 3 1 4 10 5 2",
            "6 5 8 7 3 2 10 4 9 1",
            "1 7 6 2 9 8 3 4 10 5",
        });
    using enum RandomnessTest;
    // Ten places times four tests make 40 lines; the smallest p, about 0.098, times 40 exceeds 1,
    // so every Holm value is capped at 1.
    ExpectFigures(LotteryKind::Pk10, draws,
        {
            {0, Uniform, 14.0, 0.1223252280386625, 1},
            {0, BigSmall, 0.45946829173634074, 0.6458979170265631, 1},
            {0, OddEven, 0.6716143919488835, 0.5018292136735752, 1},
            {0, LagOne, 33.302777777777784, 0.5975484387488372, 1},
            {1, Uniform, 5.0, 0.8343082601934075, 1},
            {1, BigSmall, 0.9751771008061407, 0.3294724189130662, 1},
            {1, OddEven, 0.9751771008061407, 0.3294724189130662, 1},
            {1, LagOne, 72.30555555555556, 0.7441854930075692, 1},
            {2, Uniform, 11.0, 0.27570893677222197, 1},
            {2, BigSmall, -1.0661857890406046, 0.28633966486396023, 1},
            {2, OddEven, -0.7740149217548066, 0.43892196717045695, 1},
            {2, LagOne, 62.145833333333336, 0.0983696112032607, 1},
            {3, Uniform, 8.0, 0.5341462169096916, 1},
            {3, BigSmall, 0.3317206807520597, 0.740100183113927, 1},
            {3, OddEven, -0.8823030912055562, 0.3776129252559234, 1},
            {3, LagOne, 49.74305555555556, 0.443536872936791, 1},
            {4, Uniform, 8.0, 0.5341462169096916, 1},
            {4, BigSmall, 0.0, 1.0, 1},
            {4, OddEven, -0.7740149217548066, 0.43892196717045695, 1},
            {4, LagOne, 67.81944444444446, 0.34834754185661343, 1},
            {5, Uniform, 5.0, 0.8343082601934075, 1},
            {5, BigSmall, -0.8823030912055562, 0.3776129252559234, 1},
            {5, OddEven, 0.5108070528032165, 0.6094861701154317, 1},
            {5, LagOne, 62.54166666666667, 0.5282256809935446, 1},
            {6, Uniform, 12.0, 0.21330930508341653, 1},
            {6, BigSmall, 0.45693676673168787, 0.6477164962454821, 1},
            {6, OddEven, 0.6716143919488835, 0.5018292136735752, 1},
            {6, LagOne, 52.77777777777777, 0.12311544659773412, 1},
            {7, Uniform, 8.0, 0.5341462169096916, 1},
            {7, BigSmall, 0.04643700480029226, 0.9629619427475328, 1},
            {7, OddEven, 1.6310635233044313, 0.10287691644817952, 1},
            {7, LagOne, 55.8125, 0.48192295596659385, 1},
            {8, Uniform, 10.0, 0.3504852123233613, 1},
            {8, BigSmall, -1.3466731392084803, 0.1780855269141971, 1},
            {8, OddEven, 0.0, 1.0, 1},
            {8, LagOne, 53.56944444444444, 0.3033217489614297, 1},
            {9, Uniform, 6.0, 0.7399182920946538, 1},
            {9, BigSmall, -0.7675593050844379, 0.4427490471651062, 1},
            {9, OddEven, -1.5738933076313686, 0.11551211737419907, 1},
            {9, LagOne, 71.64583333333333, 0.23915340130650425, 1},
        });
}

TEST(Randomness, PrintsTheCommandsLines)
{
    // Three draws are enough for the five-digit checks to produce lines.
    const std::vector<HistoryDraw> draws = DrawsOf(LotteryKind::IndoOne, {"72601", "81590", "82016"});
    const std::vector<RandomnessLine> lines = RandomnessChecks(LotteryKind::IndoOne, draws);
    const std::string text = FormatRandomness(LotteryKind::IndoOne, lines);
    // 万 holds 7, 8, 8: counts 0 0 0 0 0 0 0 1 2 0 against 0.3 each.
    EXPECT_TRUE(text.starts_with("randomness IndoOne 1 uniform stat=13.6667 p=0.135 holm=1\n"
                                 "randomness IndoOne 1 bigsmall stat=0.0000 p=1 holm=1\n"))
        << text;
    // Five positions times four tests make 20 lines, each ending in a newline.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 20);
    // A single Pk10 draw prints just a notice that there are too few draws, not per-test lines.
    EXPECT_EQ(FormatRandomness(LotteryKind::Pk10,
                  RandomnessChecks(LotteryKind::Pk10, DrawsOf(LotteryKind::Pk10, {"1 2 3 4 5 6 7 8 9 10"}))),
        "randomness Pk10 too few draws\n");
}

} // namespace
} // namespace yanchuan

#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

// How far a hit rate stands from chance.
namespace yanchuan {

// The longest run of failures in a sequence of judgements, fed in order.
class FailedRuns final {
public:
    void Add(bool held)
    {
        m_run = held ? 0 : m_run + 1;
        m_longest = std::max(m_longest, m_run);
    }
    std::int64_t Longest() const { return m_longest; }

private:
    std::int64_t m_run = 0;
    std::int64_t m_longest = 0;
};

// The two-sided exact binomial test of `successes` in `trials` against the
// rate `chance` (strictly between 0 and 1): the sum of the probabilities of
// every outcome no more likely than the one observed, with outcomes within a
// relative 1e-7 of it counted as equally likely. trials >= 1.
double BinomialTestP(std::int64_t successes, std::int64_t trials, double chance);

// The 95% Wilson score interval of successes / trials. trials >= 1.
struct Interval {
    double low = 0;
    double high = 0;
};
Interval WilsonInterval(std::int64_t successes, std::int64_t trials);

// P(the longest run of failures is `run` or longer) in `trials` independent
// judgements, each holding with probability `chance` (strictly between 0 and
// 1): exact, by the first time such a run ends.
double LongestFailedRunP(std::int64_t run, std::int64_t trials, double chance);

// The hits chance alone gives in `window` judgements 95% of the time: the
// 2.5% and 97.5% quantiles of the binomial (the least counts whose
// distribution reaches them). window >= 1.
struct CountBand {
    std::int64_t low = 0;
    std::int64_t high = 0;
};
CountBand ChanceBand(std::int64_t window, double chance);

// printf's "%.Nf" and "%.Ng" of a figure, written without the C library's
// locale, which a Qt front end sets from the environment.
std::string FixedText(double value, int decimals);
std::string SignificantText(double value, int digits);

} // namespace yanchuan

#pragma once

#include <algorithm>
#include <cstdint>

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

} // namespace yanchuan

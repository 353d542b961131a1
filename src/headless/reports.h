#pragma once

#include "desk/desk.h"

#include <iosfwd>

namespace yanchuan {

// What the headless front end tells on stderr, one line each, in UTF-8: the
// desk's messages as "KIND: text", the history's lines as they stand, and
// each fetch that brought no good page as "fetch URL: why".
class StderrReports : public DeskListener {
public:
    explicit StderrReports(std::ostream& err)
        : m_err(err)
    { }

    void Message(LotteryKind kind, std::string_view gbkMessage) override;
    void HistoryMessage(LotteryKind kind, std::string_view gbkMessage) override;
    void FetchEnded(SourceId source, const FetchOutcome& outcome) override;

protected:
    std::ostream& m_err;
};

} // namespace yanchuan

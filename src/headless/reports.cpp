#include "headless/reports.h"

#include "codec/gbk_codec.h"

#include <ostream>

namespace yanchuan {

void StderrReports::Message(LotteryKind kind, std::string_view gbkMessage)
{
    m_err << KindName(kind) << ": " << GbkToUtf8(gbkMessage) << std::endl;
}

void StderrReports::HistoryMessage(LotteryKind, std::string_view gbkMessage)
{
    m_err << GbkToUtf8(gbkMessage) << std::endl;
}

void StderrReports::FetchEnded(SourceId, const FetchOutcome& outcome)
{
    // A fetch that failed leaves the table as it was, or rows of minus signs
    // or empty cells; this says why.
    if (!outcome.Succeeded()) {
        m_err << "fetch " << outcome.url << ": " << DescribeOutcome(outcome) << std::endl;
    }
}

} // namespace yanchuan

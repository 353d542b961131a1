/*
 * Writes the read-first message into a log that holds no forecast yet; otherwise it passes the
 * message to the sink, when one is set.
 */
#include "forecast/forecast_context.h"

#include "base/gbk_texts.h"

namespace yanchuan {

void AskToReadFirst(LotteryKind kind, KillLog& log, const ForecastContext& context)
{
    if (log.LastPeriodMark() == -1) {
        log.SetKillLogText(gbk::kReadFirstMessage);
    } else if (context.message) {
        context.message(kind, gbk::kReadFirstMessage);
    }
}

} // namespace yanchuan

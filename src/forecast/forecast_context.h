#pragma once

#include "base/clock.h"
#include "base/events.h"
#include "base/lottery.h"
#include "model/kill_log.h"

#include <functional>
#include <string_view>
#include <vector>

namespace yanchuan {

// Where the desk's messages go: the window's status line, or stderr.
using MessageSink = std::function<void(LotteryKind, std::string_view gbkMessage)>;

// What a forecaster needs besides its table and its log.
struct ForecastContext {
    const Clock& clock;
    EventPump& events;
    const MessageSink& message;
};

// What an analysis appended to the log: the row it was computed from, the
// periods its line names, as written there, and its value (the digit killed,
// or the PK10 number).
struct MadeForecast {
    Int row = 0;
    std::vector<Text> targets;
    Int value = 0;
};

// A row without a period: "请先读取开奖号码，再分析。". It takes the place of a log
// that holds no forecast yet; a log that holds forecasts is kept as it is, since
// one failed read under the schedule would otherwise wipe the day's log, and the
// message goes to the sink instead.
void AskToReadFirst(LotteryKind kind, KillLog& log, const ForecastContext& context);

} // namespace yanchuan

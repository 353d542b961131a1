#pragma once

#include "forecast/forecast_context.h"
#include "model/draw_table.h"

#include <optional>

namespace yanchuan {

// Judges the open PK10 forecast against the analysed draw, then appends one
// number expected among places 3 to 8 over the next two periods; nothing
// when the row has no period.
std::optional<MadeForecast> AnalysePk10(const DrawTable& table, KillLog& log, const ForecastContext& context);

} // namespace yanchuan

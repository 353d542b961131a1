#pragma once

#include "base/lottery.h"
#include "model/draw_table.h"

namespace yanchuan {

// The constant layout of a lottery's table: its size, row height, default
// column width and headers.
const DrawTableLayout& LayoutOf(LotteryKind kind);

} // namespace yanchuan

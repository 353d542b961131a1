#pragma once

#include "model/draw_table.h"
#include "readers/reader_context.h"

#include <string_view>

namespace yanchuan {

// Fetches the Chongqing portal's number page from `host` (again while no
// fetch has brought a page) and parses it; when none came, the rows stay as
// they were.
ReadResult ReadChongqing(DrawTable& table, std::string_view host, ReaderContext& ctx);

// Writes the page's first six draws into rows 1 to 6 and puts the cursor on
// (1, 1). Nothing on the page is checked: a missing marker flows on as -1.
ReadResult ParseChongqing(DrawTable& table, const Text& page, ReaderContext& ctx);

} // namespace yanchuan

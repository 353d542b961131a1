#pragma once

#include "model/draw_table.h"
#include "readers/reader_context.h"

#include <string_view>

namespace yanchuan {

// Fetches the PK10 bulletin page from `host` (again while no fetch has brought
// a page) and parses it; when none came, the rows stay as they were.
ReadResult ReadPk10(DrawTable& table, std::string_view host, ReaderContext& ctx);

// Writes the page's first ten draws, three "<td>" cells each, into rows 1 to
// 10 and puts the cursor on (1, 1). Nothing on the page is checked: a missing
// cell flows on as -1, and number parts beyond the tenth run into the time
// column and out of the table.
ReadResult ParsePk10(DrawTable& table, const Text& page, ReaderContext& ctx);

} // namespace yanchuan

#include "readers/reader_context.h"

namespace yanchuan {

std::optional<ReadResult> EndWithoutPage(const std::optional<Text>& fetched, DrawTable& table, const ReaderContext& ctx)
{
    if (ctx.Abandoned()) {
        return ReadResult::Abandoned;
    }
    if (!fetched) {
        table.SetCursor(1, 1);
        return ReadResult::FetchFailed;
    }
    return std::nullopt;
}

std::optional<ReadResult> FetchPageOnce(std::string_view url, DrawTable& table, ReaderContext& ctx, Text& page)
{
    if (!ctx.LetEventsRun()) {
        return ReadResult::Abandoned;
    }
    std::optional<Text> fetched = FetchPageText(ctx.fetch, url);
    if (const auto ended = EndWithoutPage(fetched, table, ctx)) {
        return ended;
    }
    page = std::move(*fetched);
    return std::nullopt;
}

} // namespace yanchuan

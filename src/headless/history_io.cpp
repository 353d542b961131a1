#include "headless/history_io.h"

#include "codec/gbk_codec.h"
#include "history/csv.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>

namespace yanchuan {

namespace {

constexpr std::string_view kProgram = "yanchuan-headless: ";

} // namespace

int ExportDraws(HistoryStore& history, LotteryKind kind, const std::string& file, std::ostream& err)
{
    const DbResult<std::vector<HistoryDraw>> draws = history.InPeriodOrder(kind);
    if (!draws.Ok()) {
        err << kProgram << "cannot read the draw history: " << draws.Error().message << std::endl;
        return 2;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ExportCsv(kind, draws.Value(), GbkToUtf8);
    out.close();
    if (!out) {
        err << kProgram << "cannot write " << file << ": " << std::strerror(errno) << std::endl;
        return 2;
    }
    return 0;
}

int ImportDraws(HistoryStore& history, LotteryKind kind, const std::string& file, std::ostream& out, std::ostream& err)
{
    std::ifstream in(file, std::ios::binary);
    const std::string text = in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
    if (!in.is_open() || in.bad()) {
        err << kProgram << "cannot read " << file << ": " << std::strerror(errno) << std::endl;
        return 2;
    }
    const CsvImport parsed = ParseCsv(kind, text, Utf8ToGbk);
    const DbResult<Recorded> recorded = history.Record(kind, parsed.rows);
    if (!recorded.Ok()) {
        err << kProgram << "cannot store the draws: " << recorded.Error().message << std::endl;
        return 2;
    }
    for (const CsvSkip& skip : parsed.skipped) {
        err << "line " << skip.line << ": " << skip.why << '\n';
    }
    for (const DrawChange& change : recorded.Value().changes) {
        err << DescribeChange(change) << '\n';
    }
    out << "imported " << parsed.rows.size() << ", skipped " << parsed.skipped.size() << std::endl;
    return parsed.skipped.empty() ? 0 : 1;
}

} // namespace yanchuan

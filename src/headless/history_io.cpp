#include "headless/history_io.h"

#include "base/line_reader.h"
#include "base/messages.h"
#include "codec/gbk_codec.h"
#include "history/csv.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <system_error>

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

namespace {

// Draws recorded at a time: what a file of years of draws holds in memory at
// once. Each piece is its own transaction, so an import that fails part way
// keeps the pieces before, and running it again stores the rest.
constexpr std::size_t kRowsAtATime = 4096;

// What one import has done so far, and the messages it has told.
struct ImportTally {
    std::int64_t wellFormed = 0;
    std::int64_t skipped = 0;
    std::int64_t added = 0;
    MessageCap skips;
    MessageCap changes;
};

void TellSkips(CsvImport& piece, ImportTally& tally, std::ostream& err)
{
    for (const CsvSkip& skip : piece.skipped) {
        ++tally.skipped;
        if (tally.skips.Count()) {
            err << "line " << skip.line << ": " << skip.why << '\n';
        }
    }
    piece.skipped.clear();
}

DbStatus RecordRows(HistoryStore& history, LotteryKind kind, CsvImport& piece, ImportTally& tally, std::ostream& err)
{
    DbResult<Recorded> recorded = history.Record(kind, piece.draws);
    if (!recorded.Ok()) {
        return recorded.Error();
    }
    tally.wellFormed += static_cast<std::int64_t>(piece.draws.size());
    tally.added += recorded.Value().added;
    for (const DrawChange& change : recorded.Value().changes) {
        if (tally.changes.Count()) {
            err << DescribeChange(change) << '\n';
        }
    }
    piece.draws.clear();
    return std::nullopt;
}

// Why the file cannot be imported before a line of it is read, if it cannot:
// anything but a regular file (a folder, a device, a pipe) may never end or
// never begin.
std::optional<std::string> Unreadable(const std::string& file, std::ifstream& in)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (error) {
        return error.message();
    }
    if (status.type() != std::filesystem::file_type::regular) {
        return "it is not a regular file";
    }
    in.open(file, std::ios::binary);
    if (!in.is_open()) {
        return std::strerror(errno);
    }
    return std::nullopt;
}

} // namespace

int ImportDraws(HistoryStore& history, LotteryKind kind, const std::string& file, std::ostream& out, std::ostream& err)
{
    std::ifstream in;
    if (const std::optional<std::string> why = Unreadable(file, in)) {
        err << kProgram << "cannot read " << PrintableText(file) << ": " << *why << std::endl;
        return 2;
    }
    CsvReader reader(kind, Utf8ToGbk);
    CsvImport piece;
    ImportTally tally;
    const auto store = [&] {
        const DbStatus error = RecordRows(history, kind, piece, tally, err);
        if (error) {
            err << kProgram << "cannot store the draws: " << error->message << std::endl;
        }
        return !error;
    };
    std::string line;
    while (true) {
        const LineRead read = ReadBoundedLine(*in.rdbuf(), line, kMaxCsvLineBytes);
        if (read == LineRead::End) {
            break;
        }
        if (read == LineRead::TooLong) {
            reader.TakeTooLong(piece);
        } else {
            reader.Take(line, piece);
        }
        TellSkips(piece, tally, err);
        if (piece.draws.size() >= kRowsAtATime && !store()) {
            return 2;
        }
    }
    if (!store()) {
        return 2;
    }
    if (const std::string untold = tally.skips.Untold("skipped line", "skipped lines"); !untold.empty()) {
        err << untold << '\n';
    }
    if (const std::string untold = tally.changes.Untold("changed draw", "changed draws"); !untold.empty()) {
        err << untold << '\n';
    }
    out << "imported " << tally.wellFormed << ", skipped " << tally.skipped << std::endl;
    err << tally.added << " new, " << tally.wellFormed - tally.added << " already stored" << std::endl;
    return tally.skipped == 0 ? 0 : 1;
}

} // namespace yanchuan

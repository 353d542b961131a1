#pragma once

#include "base/lottery.h"
#include "model/draw_rules.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Draws to and from CSV text: a header line, then one line a draw, its cells
// from column 1 on joined by commas. The file is UTF-8 while the cells are GBK,
// so the two conversions come from the caller, which has the codec.
namespace yanchuan {

using TextConversion = std::function<std::string(std::string_view)>;

inline std::string KeepText(std::string_view text) { return std::string(text); }

// The header line, without its line end; it begins with a letter, as import expects.
std::string CsvHeader(LotteryKind kind);
// One draw's line, without its line end.
std::string CsvLine(std::span<const std::string> cells, const TextConversion& toUtf8 = KeepText);
// The header and each draw, given in period order, every line ended by LF.
std::string ExportCsv(
    LotteryKind kind, std::span<const HistoryDraw> inPeriodOrder, const TextConversion& toUtf8 = KeepText);

// A line import leaves out, and why.
struct CsvSkip {
    std::int64_t line = 0; // from 1
    std::string why;
};

// What a CSV text holds: the draw of each well-formed line, ready to record,
// and the lines that are not.
struct CsvImport {
    std::vector<HistoryDraw> draws;
    std::vector<CsvSkip> skipped;
};

// No draw's line comes near this length; a longer one is no draw, and the file
// may be anything at all.
inline constexpr std::size_t kMaxCsvLineBytes = 1024;

// Takes a CSV file one line at a time, so that a file of any size is read in
// pieces. A first line that does not begin with a digit is the header.
class CsvReader final {
public:
    explicit CsvReader(LotteryKind kind, TextConversion toGbk = KeepText)
        : m_kind(kind)
        , m_toGbk(std::move(toGbk))
    { }

    // Adds the next line, without its LF (a CR before it is dropped here), to
    // the rows or the skipped lines of `into`.
    void Take(std::string_view line, CsvImport& into);
    // Skips the next line, which was longer than kMaxCsvLineBytes.
    void TakeTooLong(CsvImport& into);

private:
    LotteryKind m_kind;
    TextConversion m_toGbk;
    std::int64_t m_number = 0;
};

// The whole text at once. Lines end in LF or CR LF; a last line without one
// counts as well.
CsvImport ParseCsv(LotteryKind kind, std::string_view text, const TextConversion& toGbk = KeepText);

} // namespace yanchuan

/*
 * Converts draws to and from CSV text. Export writes the lottery's header, then each draw's cells
 * converted to UTF-8 and joined by commas. Import splits each line at commas, converts every field
 * to GBK, and lets CheckDrawRow decide whether the line becomes a draw or a skipped line with its
 * number and reason. CsvReader keeps its line count across calls, so a file fed in pieces is
 * numbered the same as one given whole to ParseCsv.
 */
#include "history/csv.h"

#include <array>

namespace yanchuan {

namespace {

constexpr std::array<std::string_view, 5> kDigitNames = {"ten_thousands", "thousands", "hundreds", "tens", "units"};
constexpr std::array<std::string_view, 10> kPlaceNames
    = {"first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "ninth", "tenth"};

// Quotes get no special handling: every comma splits. "a,,b" gives three fields with an empty
// middle one, a trailing comma gives an empty last field, and an empty line gives one empty field.
std::vector<std::string> SplitFields(std::string_view line, const TextConversion& toGbk)
{
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(toGbk(line.substr(start, comma == std::string_view::npos ? comma : comma - start)));
        if (comma == std::string_view::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

} // namespace

// Pk10 has ten place columns followed by draw_time. Chongqing has five digit columns followed by
// time. Every other lottery stops after units.
std::string CsvHeader(LotteryKind kind)
{
    std::string header = "period";
    if (kind == LotteryKind::Pk10) {
        for (const std::string_view place : kPlaceNames) {
            header.append(",").append(place);
        }
        return header.append(",draw_time");
    }
    for (const std::string_view digit : kDigitNames) {
        header.append(",").append(digit);
    }
    return kind == LotteryKind::Chongqing ? header.append(",time") : header;
}

std::string CsvLine(std::span<const std::string> cells, const TextConversion& toUtf8)
{
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        line.append(i > 0 ? "," : "").append(toUtf8(cells[i]));
    }
    return line;
}

std::string ExportCsv(LotteryKind kind, std::span<const HistoryDraw> draws, const TextConversion& toUtf8)
{
    std::string text = CsvHeader(kind) + "\n";
    for (const HistoryDraw& draw : draws) {
        text.append(CsvLine(DrawCells(kind, draw), toUtf8)).append("\n");
    }
    return text;
}

void CsvReader::Take(std::string_view line, CsvImport& into)
{
    ++m_number;
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    // Only the first line can be a header, and an empty first line is dropped as one. A later line
    // that does not start with a digit is left to CheckDrawRow.
    if (m_number == 1 && (line.empty() || line[0] < '0' || line[0] > '9')) {
        return;
    }
    RowCheck check = CheckDrawRow(m_kind, SplitFields(line, m_toGbk));
    if (check.WellFormed()) {
        into.draws.push_back(std::move(check.draw));
    } else {
        into.skipped.push_back(CsvSkip {m_number, std::move(check.problem)});
    }
}

void CsvReader::TakeTooLong(CsvImport& into)
{
    // The line is still counted, so the numbers of later lines stay right.
    ++m_number;
    into.skipped.push_back(
        CsvSkip {m_number, "the line is longer than " + std::to_string(kMaxCsvLineBytes) + " bytes"});
}

CsvImport ParseCsv(LotteryKind kind, std::string_view text, const TextConversion& toGbk)
{
    CsvImport result;
    CsvReader reader(kind, toGbk);
    // The loop stops when `start` reaches the end, so a final LF adds no empty line, while blank
    // lines in the middle are still passed to Take. Empty text gives an empty result.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        reader.Take(text.substr(start, end - start), result);
        start = end + 1;
    }
    return result;
}

} // namespace yanchuan

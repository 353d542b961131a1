#pragma once

#include "desk/desk.h"
#include "headless/reports.h"
#include "history/ledger.h"
#include "settings/start_up.h"

#include <array>
#include <functional>
#include <iosfwd>
#include <memory>

namespace yanchuan {

// Live mode's output: one line for each table row and each kill log that
// changes, "table KIND ROW<TAB>cells" and "log KIND +appended" or
// "log KIND =whole text"; on err the desk's messages, and each lottery's forecast
// record whenever a log change changes it. A row is printed once the reader has
// moved on from it, so a read gives one line per row it changed.
class LivePrinter final : public StderrReports {
public:
    // `outputLost` is called once, when a line cannot be written to out; nothing
    // more is printed after it.
    LivePrinter(Desk& desk, std::ostream& out, std::ostream& err, bool raw, std::function<void()> outputLost);
    ~LivePrinter() override;
    LivePrinter(const LivePrinter&) = delete;
    LivePrinter& operator=(const LivePrinter&) = delete;

    // Prints the rows changed since the last flush.
    void Flush();

private:
    class TableWatch;
    class LogWatch;

    // Live mode runs its work side by side, each piece from the event loop:
    // work inside other work is a fault, told so that a soak can count it.
    void RanNested(int depth) override;
    // "alert " and the alert's text, on err.
    void AlertRaised(const Alert& alert) override;
    // The ledger's record, this session's and the whole history's, on stderr
    // whenever it changes.
    void RecordChanged(LotteryKind kind) override;
    void PrintRecord(LotteryKind kind);
    void PrintRow(LotteryKind kind, Int row);
    void PrintLog(LotteryKind kind, std::string_view sign, std::string_view text);
    void CheckOutput();

    Desk& m_desk;
    std::ostream& m_out;
    bool m_raw;
    std::function<void()> m_outputLost;
    bool m_lost = false;
    std::array<std::unique_ptr<TableWatch>, 6> m_tables;
    std::array<std::unique_ptr<LogWatch>, 6> m_logs;
    std::array<Text, 6> m_described;
};

// Runs live mode on the desk's start-up until SIGINT or SIGTERM (status 0) or
// until standard output cannot be written (status 1).
int RunLive(const StartUp& start, bool raw);

} // namespace yanchuan

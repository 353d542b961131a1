#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// What the core tells a person about a file it reads: a bounded number of
// messages, each safe to print on a terminal.
namespace yanchuan {

// How many faults of one file are told one by one. Past this many, a file
// that is nothing of what it should be would bury the messages that matter
// under one for each of its lines.
inline constexpr std::int64_t kShownMessages = 20;

// Counts a file's faults and says which of them to tell: the first
// kShownMessages, then only how many more there were.
class MessageCap final {
public:
    // True while the fault just counted is to be told.
    bool Count() { return ++m_count <= kShownMessages; }
    // "7 more problems not shown" (with the singular and plural given), or
    // empty when every fault was told.
    std::string Untold(std::string_view one, std::string_view many) const;

private:
    std::int64_t m_count = 0;
};

// The text with each control byte (below 0x20, and 0x7F) written \xHH and a
// backslash written \\, so that bytes quoted from a file cannot move the
// cursor, change colours or retitle the terminal that shows the message.
std::string PrintableText(std::string_view text);

} // namespace yanchuan

/*
 * Builds the summary line for faults a MessageCap did not tell, and escapes control bytes and
 * backslashes in quoted text so it prints as visible characters.
 */
#include "base/messages.h"

namespace yanchuan {

std::string MessageCap::Untold(std::string_view one, std::string_view many) const
{
    // With 27 faults counted and 20 shown, this is 7; at or below 20 nothing is returned.
    const std::int64_t more = m_count - kShownMessages;
    if (more <= 0) {
        return {};
    }
    return std::to_string(more) + " more " + std::string(more == 1 ? one : many) + " not shown";
}

std::string PrintableText(std::string_view text)
{
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string printable;
    printable.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            // The high nibble then the low: byte 0x07 becomes "\x07".
            printable.append("\\x").push_back(kHex[byte >> 4]);
            printable.push_back(kHex[byte & 0xF]);
        } else if (c == '\\') {
            printable.append("\\\\");
        } else {
            printable.push_back(c);
        }
    }
    return printable;
}

} // namespace yanchuan

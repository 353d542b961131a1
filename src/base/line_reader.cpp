/*
 * Reads one line byte by byte, keeping at most maxBytes of it but consuming it whole, so the next
 * call starts after it.
 */
#include "base/line_reader.h"

namespace yanchuan {

LineRead ReadBoundedLine(std::streambuf& in, std::string& line, std::size_t maxBytes)
{
    using Traits = std::char_traits<char>;
    line.clear();
    auto c = in.sbumpc();
    if (Traits::eq_int_type(c, Traits::eof())) {
        return LineRead::End;
    }
    std::size_t length = 0;
    bool lastIsCr = false;
    for (; !Traits::eq_int_type(c, Traits::eof()) && Traits::to_char_type(c) != '\n'; c = in.sbumpc()) {
        if (line.size() < maxBytes) {
            line.push_back(Traits::to_char_type(c));
        }
        ++length;
        lastIsCr = Traits::to_char_type(c) == '\r';
    }
    // A trailing '\r' is not counted: with maxBytes 3, "abc\r" is a Line.
    return length - (lastIsCr ? 1 : 0) > maxBytes ? LineRead::TooLong : LineRead::Line;
}

} // namespace yanchuan

#pragma once

#include <cstddef>
#include <streambuf>
#include <string>

// Reading a file of lines that may be anything at all: a line costs no more
// memory than the longest line worth reading, however long it is.
namespace yanchuan {

enum class LineRead { Line, TooLong, End };

// Reads the next line into `line`, without its '\n'; a '\r' before that stays
// in the line but does not count towards its length. Only the first
// `maxBytes` bytes of a line are kept: a longer one reads as TooLong, and the
// next call goes on after its end.
LineRead ReadBoundedLine(std::streambuf& in, std::string& line, std::size_t maxBytes);

} // namespace yanchuan

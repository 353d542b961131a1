/*
 * Converts between GBK byte text and a printable one-line form. EscapeText backslash-escapes
 * backslash, tab, CR and LF, hex-escapes other control bytes, and turns valid GBK pairs into
 * UTF-8. EscapeScriptText does the same for text already in UTF-8. UnescapeText reverses this: it
 * gathers plain characters in a UTF-8 buffer and converts them to GBK before each \xHH byte, which
 * is copied unchanged. On failure it returns nullopt and puts the reason in `error`.
 */
#include "headless/escape.h"

#include "codec/gbk_codec.h"

#include <algorithm>
#include <array>
#include <utility>

namespace yanchuan {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendHexEscape(std::string& out, unsigned char byte)
{
    out += "\\x";
    // High nibble first, so 0x1B becomes "\x1b".
    out.push_back(kHexDigits[byte >> 4]);
    out.push_back(kHexDigits[byte & 0xF]);
}

// Escapes one byte below 0x80; false when the byte is not one.
bool AppendAsciiEscaped(std::string& out, unsigned char byte)
{
    switch (byte) {
    case '\\':
        out += "\\\\";
        return true;
    case '\t':
        out += "\\t";
        return true;
    case '\r':
        out += "\\r";
        return true;
    case '\n':
        out += "\\n";
        return true;
    default:
        break;
    }
    // Control bytes and DEL become hex, for example 0x07 becomes "\x07".
    if (byte < 0x20 || byte == 0x7F) {
        AppendHexEscape(out, byte);
        return true;
    }
    if (byte < 0x80) {
        out.push_back(static_cast<char>(byte));
        return true;
    }
    return false;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::string EscapeText(std::string_view gbk, bool raw)
{
    std::string out;
    out.reserve(gbk.size() + gbk.size() / 2);
    std::size_t i = 0;
    while (i < gbk.size()) {
        const auto byte = static_cast<unsigned char>(gbk[i]);
        if (AppendAsciiEscaped(out, byte)) {
            ++i;
        } else if (raw) {
            out.push_back(gbk[i++]);
        } else if (auto utf8 = i + 1 < gbk.size() ? GbkCharToUtf8(gbk[i], gbk[i + 1]) : std::nullopt) {
            out += *utf8;
            i += 2;
        } else {
            AppendHexEscape(out, byte);
            ++i;
        }
    }
    return out;
}

std::string EscapeScriptText(std::string_view text, bool raw)
{
    if (raw) {
        // Raw script text is read as GBK bytes, so its pairs still come out as UTF-8.
        return EscapeText(text, false);
    }
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (AppendAsciiEscaped(out, byte)) {
            ++i;
            continue;
        }
        // A whole UTF-8 sequence is copied at once; a length of 0 hex-escapes the byte alone.
        if (const std::size_t length = Utf8SequenceLength(text.substr(i)); length > 0) {
            out += text.substr(i, length);
            i += length;
        } else {
            AppendHexEscape(out, byte);
            ++i;
        }
    }
    return out;
}

namespace {

// The escapes that stand for one character each.
constexpr std::array<std::pair<char, char>, 4> kCharacterEscapes = {{
    {'\\', '\\'},
    {'t', '\t'},
    {'r', '\r'},
    {'n', '\n'},
}};

// What is wrong with a backslash before `kind`, as UTF-8 on one line whatever
// byte came.
std::string BadEscape(char kind)
{
    // Printable kinds are shown as they are; any other byte is escaped so the message stays on one
    // line.
    if (kind > ' ' && kind < 0x7F) {
        return std::string("a bad escape: \\") + kind;
    }
    std::string error = "a bad escape: a backslash before ";
    if (!AppendAsciiEscaped(error, static_cast<unsigned char>(kind))) {
        AppendHexEscape(error, static_cast<unsigned char>(kind));
    }
    return error;
}

// The byte of the two hex digits after the \x at `at`, or why there is none.
std::optional<char> HexEscape(std::string_view escaped, std::size_t at, std::string& error)
{
    // `at` is the index of the 'x'; a digit past the end counts as -1.
    const int high = at + 1 < escaped.size() ? HexValue(escaped[at + 1]) : -1;
    const int low = at + 2 < escaped.size() ? HexValue(escaped[at + 2]) : -1;
    if (high < 0 || low < 0) {
        error = "a bad escape: \\x needs two hex digits";
        return std::nullopt;
    }
    if (high == 0 && low == 0) {
        error = "a bad escape: \\x00 (a text holds no zero byte)";
        return std::nullopt;
    }
    // For example "\x4F" gives 4*16+15 = 79.
    return static_cast<char>(high * 16 + low);
}

} // namespace

std::optional<std::string> UnescapeText(std::string_view escaped, bool raw, std::string& error)
{
    std::string out;
    std::string plain; // unescaped text waiting for conversion to GBK
    // A \xHH byte is GBK as it stands: the text before it is converted first.
    auto flushPlain = [&] {
        // Outside raw mode the gathered text must be valid UTF-8 before it is converted to GBK.
        if (!raw && !IsValidUtf8(plain)) {
            error = "the text is not UTF-8 (use --raw for GBK bytes)";
            return false;
        }
        out += raw ? plain : Utf8ToGbk(plain);
        plain.clear();
        return true;
    };
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '\0') {
            error = "a zero byte in the text";
            return std::nullopt;
        }
        if (escaped[i] != '\\') {
            plain.push_back(escaped[i]);
            continue;
        }
        if (i + 1 == escaped.size()) {
            error = "a lone backslash at the end of the text";
            return std::nullopt;
        }
        const char kind = escaped[++i];
        const auto* simple = std::ranges::find(kCharacterEscapes, kind, &std::pair<char, char>::first);
        if (simple != kCharacterEscapes.end()) {
            plain.push_back(simple->second);
        } else if (kind == 'x') {
            const std::optional<char> byte = HexEscape(escaped, i, error);
            // The pending text is flushed before the byte so the output keeps the input's order.
            if (!byte || !flushPlain()) {
                return std::nullopt;
            }
            out.push_back(*byte);
            // This moves `i` onto the second hex digit; the loop's ++i then steps past it.
            i += 2;
        } else {
            error = BadEscape(kind);
            return std::nullopt;
        }
    }
    // Converts whatever plain text remains after the last escape.
    if (!flushPlain()) {
        return std::nullopt;
    }
    return out;
}

} // namespace yanchuan

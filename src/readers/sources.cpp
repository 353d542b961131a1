/*
 * Holds the fixed table of source keys and default ports, and checks host settings and URL hosts.
 * HostProblem validates a whole setting in order (emptiness, control bytes, scheme, path,
 * credentials, brackets, length), then leaves the name's characters to HostNameProblem and checks
 * the port itself. UrlHostProblem cuts the host out of a URL and asks HostNameProblem too. EntryOf
 * indexes the table directly by a SourceId's value.
 */
#include "readers/sources.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace yanchuan {
namespace {

struct SourceEntry {
    SourceId id;
    std::string_view key;
    std::uint16_t port;
};

// The draw simulator serves each source on a port of its own on 127.0.0.1.
constexpr std::array<SourceEntry, 4> kSourceTable = {{
    {SourceId::Indo, "indo", 47301},
    {SourceId::Viet, "viet", 47302},
    {SourceId::Chongqing, "chongqing", 47303},
    {SourceId::Pk10, "pk10", 47304},
}};

constexpr std::string_view kDefaultAddress = "127.0.0.1";

constexpr bool TableFollowsSourceOrder()
{
    for (std::size_t i = 0; i < kSourceTable.size(); ++i) {
        if (kSourceTable[i].id != kAllSources[i]) {
            return false;
        }
    }
    return true;
}
// Fails the build unless the table lists the sources in kAllSources order, which EntryOf's direct
// indexing depends on.
static_assert(TableFollowsSourceOrder());

const SourceEntry& EntryOf(SourceId source) { return kSourceTable[static_cast<std::size_t>(source)]; }

} // namespace

std::optional<std::string_view> HostNameProblem(std::string_view name)
{
    // True when every character is a decimal digit or one of `others`; an empty text passes.
    const auto within = [](std::string_view text, std::string_view others) {
        return std::all_of(text.begin(), text.end(),
            [&](char c) { return (c >= '0' && c <= '9') || others.find(c) != std::string_view::npos; });
    };
    constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // A bracketed name is checked as an IPv6 address: only hexadecimal digits, ':' and '.' between
    // the brackets.
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') {
        if (!within(name.substr(1, name.size() - 2), "abcdefABCDEF:.")) {
            return "the IPv6 address holds a character other than hexadecimal digits, ':' and '.'";
        }
        return std::nullopt;
    }
    if (!within(name, std::string(kLetters) + "-_.")) {
        return "the host name holds a character other than ASCII letters, digits, '-', '_' and '.'; "
               "write an international name in its xn-- form";
    }
    return std::nullopt;
}

std::optional<std::string_view> UrlHostProblem(std::string_view url)
{
    const auto scheme = url.find("://");
    // A URL without "://" has no host to cut out here, so nothing is reported.
    if (scheme == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view host = url.substr(scheme + 3);
    host = host.substr(0, host.find_first_of("/?#"));
    if (const auto at = host.rfind('@'); at != std::string_view::npos) {
        host.remove_prefix(at + 1);
    }
    const std::size_t close = host.starts_with('[') ? host.find(']') : std::string_view::npos;
    host = close != std::string_view::npos ? host.substr(0, close + 1) : host.substr(0, host.find(':'));
    return HostNameProblem(host);
}

std::optional<std::string_view> HostProblem(std::string_view host)
{
    if (host.empty()) {
        return "it is empty";
    }
    // Any byte up to space, or DEL; bytes of 0x80 and up pass here and are refused by
    // HostNameProblem.
    if (std::any_of(host.begin(), host.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; })) {
        return "it holds a space or a control character";
    }
    if (host.find("://") != std::string_view::npos) {
        return "it has a scheme; give the host alone";
    }
    if (host.find_first_of("/?#") != std::string_view::npos) {
        return "it has a path; give the host alone";
    }
    // The pages are fetched over plain HTTP, where whoever is on the way reads
    // a user name and password as easily as the page.
    if (host.find('@') != std::string_view::npos) {
        return "it has a user name or password, which would travel in plain HTTP";
    }
    // The host name ends at the first ':' (the port's), unless it is an IPv6
    // address, whose colons are inside the brackets.
    std::string_view name = host.substr(0, host.find(':'));
    if (host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string_view::npos) {
            return "the IPv6 address has no closing ']'";
        }
        name = host.substr(0, close + 1);
        // For "[::1]x" the byte after ']' is 'x', so the setting is refused; "[::1]:80" goes on to
        // the port check.
        if (name.size() < host.size() && host[name.size()] != ':') {
            return "only a port may follow the ']'";
        }
    }
    // ":80" has an empty name before a port and gets the first message; "[]" alone gets the
    // second.
    if (name.empty() || name == "[]") {
        return name.size() < host.size() ? "it has no host name before the port" : "it has no host name";
    }
    // The longest name that DNS can carry.
    if (name.size() > 253) {
        return "the host name is longer than 253 bytes";
    }
    if (const auto problem = HostNameProblem(name)) {
        return problem;
    }
    if (name.size() == host.size()) {
        return std::nullopt;
    }
    const std::string_view port = host.substr(name.size() + 1);
    // At most five digits, so the value read is at most 99999 and cannot overflow; "host:" has an
    // empty port and is refused, and "0" and "65536" fail the range check below.
    const bool digits = !port.empty() && port.size() <= 5
        && std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
    unsigned value = 0;
    if (digits) {
        std::from_chars(port.data(), port.data() + port.size(), value);
    }
    if (!digits || value < 1 || value > 65535) {
        return "the port is not a number from 1 to 65535";
    }
    return std::nullopt;
}

std::string_view SourceKey(SourceId source) { return EntryOf(source).key; }

std::optional<SourceId> SourceFromKey(std::string_view key)
{
    // Exact, case-sensitive comparison with each key in turn.
    for (const auto& entry : kSourceTable) {
        if (entry.key == key) {
            return entry.id;
        }
    }
    return std::nullopt;
}

std::uint16_t DefaultPort(SourceId source) { return EntryOf(source).port; }

Sources DefaultSources()
{
    Sources sources;
    for (const auto source : kAllSources) {
        sources.SetHost(source, std::string(kDefaultAddress) + ":" + std::to_string(DefaultPort(source)));
    }
    return sources;
}

} // namespace yanchuan

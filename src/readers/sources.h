#pragma once

#include "base/lottery.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The hosts of the four results sources, the only settings of the system.
namespace yanchuan {

// The key of a source in sources.ini and in scripts: "indo", "viet", "chongqing", "pk10".
std::string_view SourceKey(SourceId source);
std::optional<SourceId> SourceFromKey(std::string_view key);

// The draw simulator's port for each source on 127.0.0.1: the built-in default.
std::uint16_t DefaultPort(SourceId source);

struct Sources {
    std::array<std::string, 4> hosts; // indexed by SourceId: a host or host:port

    const std::string& Host(SourceId source) const { return hosts[static_cast<std::size_t>(source)]; }
    void SetHost(SourceId source, std::string host) { hosts[static_cast<std::size_t>(source)] = std::move(host); }
};

// Why a host name (an IPv6 address in its brackets) cannot be fetched from,
// or nothing: the fetch asks this of every URL's host and refuses what it
// names, and the settings refuse it too. A name is ASCII letters, digits, '-',
// '_' and '.', as DNS carries it; an international name goes in its "xn--" form.
std::optional<std::string_view> HostNameProblem(std::string_view name);

// The same of the host of an "http://" or "https://" URL, past any user name
// and before any port.
std::optional<std::string_view> UrlHostProblem(std::string_view url);

// Why a host setting is refused, or nothing when it is taken: a host name or
// address (an IPv6 one in brackets), possibly followed by ":port", and nothing
// else; a user name or password is refused too.
std::optional<std::string_view> HostProblem(std::string_view host);

// Every source on the draw simulator's port on 127.0.0.1.
Sources DefaultSources();

} // namespace yanchuan

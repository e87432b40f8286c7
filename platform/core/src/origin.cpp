// Origins of absolute URLs, for matching pages against capabilities.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "shell/core/capability.hpp"

namespace shell {
namespace {

std::string to_lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char so std::tolower never sees a negative value from a byte above
    // 0x7F.
    std::ranges::transform(out, out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool is_scheme_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

// "443" -> 443; nothing for an empty, non-numeric or out-of-range port.
std::optional<unsigned> parse_port(std::string_view text) {
    if (text.empty()) return std::nullopt;
    unsigned port = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + static_cast<unsigned>(c - '0');
        // Checking after each digit stops the running value before it can overflow: "65536" is
        // refused, and leading zeros pass, so "0080" gives 80.
        if (port > 65535) return std::nullopt;
    }
    return port;
}

bool is_default_port(std::string_view scheme, unsigned port) {
    return (scheme == "http" && port == 80) || (scheme == "https" && port == 443);
}

}  // namespace

std::string origin_of(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == 0 || colon == std::string_view::npos ||
        std::isalpha(static_cast<unsigned char>(url[0])) == 0 ||
        !std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(colon), is_scheme_char)) {
        return {};
    }
    const std::string scheme = to_lower(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return {};  // no authority: "mailto:", "data:", "about:blank"
    rest.remove_prefix(2);

    // A backslash ends the authority as well, as browsers read it in web URLs.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }

    std::string_view host;
    std::string_view port_text;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return {};
        // A bracketed IPv6 host keeps its brackets, and anything after ']' other than a port is
        // refused.
        host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return {};
            port_text = after.substr(1);
        }
    } else {
        const std::size_t port_colon = authority.rfind(':');
        // With no colon, npos takes the whole authority as the host.
        host = authority.substr(0, port_colon);
        if (port_colon != std::string_view::npos) port_text = authority.substr(port_colon + 1);
    }
    if (host.empty()) return {};

    std::string origin = scheme + "://" + to_lower(host);
    // An empty port ("host:") means the default one.
    if (!port_text.empty()) {
        const auto port = parse_port(port_text);
        if (!port) return {};
        if (!is_default_port(scheme, *port)) origin += ":" + std::to_string(*port);
    }
    return origin;
}

}  // namespace shell

/*
 * Adds port 80 to an http proxy written without a port, and leaves other schemes, written ports
 * and the empty string as they are.
 */
#include "net/ProxyAddress.h"

#include <algorithm>

#include "net/HeaderBytes.h"

namespace mvaddr {
namespace {

constexpr std::string_view kSchemeMark = "://";

// True when `hostAndPort` ("host", "host:3128", "[::1]:8080") ends in a port
// that is written out.
bool NamesAPort(std::string_view hostAndPort) {
    // The port's colon must come after any closing bracket, so the colons inside "[::1]" count as
    // no port; "host:" has nothing after its colon and also counts as none.
    const std::size_t colon = hostAndPort.rfind(':');
    const std::size_t bracket = hostAndPort.rfind(']');
    return colon != std::string_view::npos && colon + 1 < hostAndPort.size() &&
           (bracket == std::string_view::npos || colon > bracket);
}

}  // namespace

std::string ProxyAddressOf(std::string_view proxy) {
    std::string reached(proxy);
    const std::size_t schemeEnd = proxy.find(kSchemeMark);
    std::size_t authorityStart = 0;
    if (schemeEnd != std::string_view::npos) {
        if (!BeginsWithIgnoringCase(proxy, "http://")) {
            return reached;
        }
        authorityStart = schemeEnd + kSchemeMark.size();
    }
    // The authority ends at the first "/", "?" or "#" after the scheme, or at the end of the text
    // when none follows.
    const std::size_t authorityEnd =
        std::min(proxy.size(), proxy.find_first_of("/?#", authorityStart));
    std::string_view hostAndPort = proxy.substr(authorityStart, authorityEnd - authorityStart);
    // Credentials may stand before the host ("user:secret@host").
    if (const std::size_t at = hostAndPort.rfind('@'); at != std::string_view::npos) {
        hostAndPort.remove_prefix(at + 1);
    }
    if (proxy.empty() || NamesAPort(hostAndPort)) {
        return reached;
    }
    reached.insert(authorityEnd, hostAndPort.ends_with(':') ? "80" : ":80");
    return reached;
}

}  // namespace mvaddr

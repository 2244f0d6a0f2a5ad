#pragma once

#include <string>
#include <string_view>

namespace mvaddr {

// The proxy as libcurl is to reach it. A proxy named without a port ("host",
// "host:", "[::1]", "http://host") is given port 80, as the platform's HTTP
// service reaches it; libcurl would take 1080. A port written out stays, and
// so does an address of another kind of proxy ("socks5://host"), which keeps
// libcurl's port for that kind. "" stays "": no proxy.
std::string ProxyAddressOf(std::string_view proxy);

}  // namespace mvaddr

#pragma once

#include <chrono>
#include <string>

namespace mvaddr {

// A socket connected to the X server that $DISPLAY names, with what is
// needed to greet the server over it.
struct XServerSocket {
    int fd = -1;  // -1: the server could not be reached
    int screen = 0;
    // The authorisation the server expects of this user (MIT-MAGIC-COOKIE-1
    // from the authority file); both empty when there is none.
    std::string authName;
    std::string authData;
};

// Connects to the X server named by $DISPLAY ("host:display.screen"; no host
// or "unix": the local socket, abstract first; a host that begins with "/":
// that socket; any other host: TCP port 6000 + display), giving up at
// `deadline`. The socket is non-blocking and closed on exec.
XServerSocket ConnectToXServer(std::chrono::steady_clock::time_point deadline);

}  // namespace mvaddr

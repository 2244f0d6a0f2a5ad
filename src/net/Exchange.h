#pragma once

#include <optional>
#include <string>

#include "text/Text.h"

namespace mvaddr {

// The request methods a call can send.
enum class Method { Get, Post, Head, Put };

// WebRequest's method numbers: 0 GET, 1 POST, 2 HEAD, 3 PUT, anything else
// GET.
Method MethodOfNumber(int number);

// A user name and password for Basic authentication, used only when both are
// given.
struct Credentials {
    Text user;
    Text password;

    bool Given() const { return !user.empty() && !password.empty(); }
};

// One request of a call: its first one, or the one after a redirect.
struct Request {
    Method method = Method::Get;
    std::string address;  // http or https, ASCII, as WebAddressOf gives it
    Text body;            // sent as its bytes; a GET or PUT sends it when not empty
    // The header block (lines each ended by CR LF), as it goes to `address`.
    Text headerBlock;
    Credentials server;
    // True once a redirect has dropped the body the call was made with.
    bool bodyDropped = false;
};

// What the next hop needs to know of an answer.
struct Answer {
    long status = 0;
    std::optional<Text> location;  // where its Location header leads
};

}  // namespace mvaddr

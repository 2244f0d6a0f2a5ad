#include "net/ResponseHeaders.h"

#include "sys/PendingMessages.h"
#include "text/TextOps.h"

namespace mvaddr {
namespace {

constexpr int kStatusTextStart = 10;  // after "HTTP/1.1 "
constexpr char kLocationPrefix[] = "Location: ";
constexpr int kLocationPrefixLength = sizeof(kLocationPrefix) - 1;
constexpr char kSetCookieName[] = "Set-Cookie:";
constexpr int kSetCookieNameLength = sizeof(kSetCookieName) - 1;

Text StatusTextOf(const Text& headers) {
    const int lineEnd = FindText(headers, "\r\n", kStatusTextStart);
    return lineEnd == -1 ? Text() : MidBytes(headers, kStatusTextStart, lineEnd - kStatusTextStart);
}

bool BeginsWith(const Text& line, const Text& prefix) {
    return FindText(LeftBytes(line, static_cast<int>(prefix.size())), prefix, 1,
                    CaseRule::IgnoreAscii) == 1;
}

// Only the header name counts: "Set-Cookie" inside another header's value
// (Cache-Control: no-cache="set-cookie", a Location path) sets nothing.
bool IsSetCookieLine(const Text& line) {
    return BeginsWith(line, kSetCookieName);
}

// The name=value part of a Set-Cookie line's value, trimmed.
Text CookieOfLine(const Text& line) {
    const Text value = MidBytes(line, kSetCookieNameLength + 1);
    const int semicolon = FindText(value, ";");
    return TrimBlanks(semicolon == -1 ? value : LeftBytes(value, semicolon - 1));
}

// A cookie holding CR or LF could never go out in a Cookie line again.
bool IsSendable(const Text& cookie) {
    return cookie.find_first_of("\r\n") == Text::npos;
}

}  // namespace

ResponseHeaders ReadResponseHeaders(const Text& rawHeaders) {
    ResponseHeaders result;
    result.statusText = StatusTextOf(rawHeaders);
    result.headers = rawHeaders;

    std::size_t lineStart = 0;  // of `line` in the headers
    for (const Text& line : SplitText(rawHeaders, "\r\n")) {
        if (IsSetCookieLine(line)) {
            // The name reads "Set-Cookie" in any letter case the server used;
            // the value stays as sent.
            result.headers.replace(lineStart, kSetCookieNameLength, kSetCookieName);
            const Text cookie = CookieOfLine(line);
            if (IsSendable(cookie)) {
                result.setCookies += cookie + "; ";
            }
        }
        if (BeginsWith(line, kLocationPrefix)) {
            result.hasLocation = true;
            result.location = MidBytes(line, kLocationPrefixLength + 1);
        }
        ProcessPendingMessages();
        lineStart += line.size() + 2;  // and its CR LF
    }
    if (!result.setCookies.empty()) {
        result.setCookies.resize(result.setCookies.size() - 2);  // the last "; "
    }
    return result;
}

}  // namespace mvaddr

#include "net/ResponseHeaders.h"

#include "sys/PendingMessages.h"
#include "text/TextBetween.h"
#include "text/TextOps.h"

namespace mvaddr {
namespace {

constexpr int kStatusTextStart = 10;  // after "HTTP/1.1 "
constexpr char kLocationPrefix[] = "Location: ";
constexpr int kLocationPrefixLength = sizeof(kLocationPrefix) - 1;

Text StatusTextOf(const Text& headers) {
    const int lineEnd = FindText(headers, "\r\n", kStatusTextStart);
    return lineEnd == -1 ? Text() : MidBytes(headers, kStatusTextStart, lineEnd - kStatusTextStart);
}

// The name=value part of a Set-Cookie line.
Text CookieOfLine(const Text& line) {
    const Text cookie = FindText(line, ";") != -1
                            ? TextBetween(line, "Set-Cookie:", ";")
                            : ReplaceText(line, "Set-Cookie:", "", CaseRule::IgnoreAscii);
    return TrimBlanks(cookie);
}

bool IsLocationLine(const Text& line) {
    return FindText(LeftBytes(line, kLocationPrefixLength), kLocationPrefix, 1,
                    CaseRule::IgnoreAscii) == 1;
}

}  // namespace

ResponseHeaders ReadResponseHeaders(const Text& rawHeaders) {
    ResponseHeaders result;
    result.statusText = StatusTextOf(rawHeaders);
    result.headers = ReplaceText(rawHeaders, "Set-Cookie", "Set-Cookie", CaseRule::IgnoreAscii);

    for (const Text& line : SplitText(result.headers, "\r\n")) {
        if (FindText(line, "Set-Cookie") != -1) {
            result.setCookies += CookieOfLine(line) + "; ";
        }
        if (IsLocationLine(line)) {
            result.hasLocation = true;
            result.location = MidBytes(line, kLocationPrefixLength + 1);
        }
        ProcessPendingMessages();
    }
    if (!result.setCookies.empty()) {
        result.setCookies.resize(result.setCookies.size() - 2);  // the last "; "
    }
    return result;
}

}  // namespace mvaddr

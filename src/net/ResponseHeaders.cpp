#include "net/ResponseHeaders.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "net/HeaderBytes.h"
#include "net/SetCookie.h"
#include "sys/PendingMessages.h"

namespace mvaddr {
namespace {

constexpr std::size_t kStatusTextStart = 9;  // after "HTTP/1.1 "
constexpr std::string_view kLocationPrefix = "Location: ";
constexpr std::string_view kLocationName = "Location:";
constexpr std::string_view kSetCookieName = "Set-Cookie:";

// One header as read: its line with the lines that continue it unfolded, and
// where its first line starts in the block.
struct Field {
    std::size_t start;
    Text line;
};

// The status line and the headers after it, folded lines joined to the
// header they continue by one blank.
std::vector<Field> FieldsOf(const Text& rawHeaders) {
    std::vector<Field> fields;
    std::size_t lineStart = 0;
    for (const Text& line : SplitResponseLines(rawHeaders)) {
        // The status line and the empty line are never continued.
        const bool continues =
            IsFoldedLine(line) && fields.size() > 1 && !fields.back().line.empty();
        if (continues) {
            // In place, so that many continuation lines take linear time.
            Text& joined = fields.back().line;
            while (!joined.empty() && (joined.back() == ' ' || joined.back() == '\t')) {
                joined.pop_back();
            }
            joined += ' ';
            joined += TrimWhitespace(line);
        } else {
            fields.push_back({lineStart, line});
        }
        const std::size_t lineEnd = rawHeaders.find('\n', lineStart);
        lineStart = lineEnd == Text::npos ? rawHeaders.size() : lineEnd + 1;
    }
    return fields;
}

Text StatusTextOf(const Text& rawHeaders, const std::vector<Field>& fields) {
    if (fields.empty() || rawHeaders.find('\n') == Text::npos) {
        return {};
    }
    const Text& statusLine = fields.front().line;
    return statusLine.size() > kStatusTextStart ? statusLine.substr(kStatusTextStart) : Text();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Only the header name counts: "Set-Cookie" inside another header's value
// (Cache-Control: no-cache="set-cookie", a Location path) sets nothing.
bool IsSetCookieLine(const Text& line) {
    return BeginsWithIgnoringCase(line, kSetCookieName);
}

// A Set-Cookie line's value, attributes included.
Text SetCookieValueOf(const Text& line) {
    return TrimWhitespace(std::string_view(line).substr(kSetCookieName.size()));
}

Text JoinCookies(const TextArray& cookies) {
    Text joined;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        joined += i == 0 ? "" : "; ";
        joined += cookies[i];
    }
    return joined;
}

}  // namespace

ResponseHeaders ParseResponseHeaders(const Text& rawHeaders) {
    ResponseHeaders result;
    result.headers = rawHeaders;
    const std::vector<Field> fields = FieldsOf(rawHeaders);
    result.statusText = StatusTextOf(rawHeaders, fields);
    result.statusCode = fields.empty() ? 0 : StatusCodeOfLine(fields.front().line);
    for (const Field& field : fields) {
        if (IsSetCookieLine(field.line)) {
            // The name reads "Set-Cookie" in any letter case the server used;
            // the value stays as sent.
            result.headers.replace(field.start, kSetCookieName.size(), kSetCookieName);
            // A cookie holding CR or LF could never go out in a Cookie line.
            Text value = SetCookieValueOf(field.line);
            Text cookie = CookieOfSetCookie(value);
            if (!HoldsLineBreak(cookie)) {
                result.cookies.push_back(std::move(cookie));
                result.setCookieValues.push_back(std::move(value));
            }
        }
        if (!result.redirectLocation && BeginsWithIgnoringCase(field.line, kLocationName)) {
            Text value = TrimWhitespace(std::string_view(field.line).substr(kLocationName.size()));
            if (!value.empty()) {
                result.redirectLocation = std::move(value);
            }
        }
        if (BeginsWithIgnoringCase(field.line, kLocationPrefix)) {
            result.hasLocation = true;
            result.location = field.line.substr(kLocationPrefix.size());
        }
    }
    result.setCookies = JoinCookies(result.cookies);
    return result;
}

long StatusCodeOfLine(std::string_view statusLine) {
    const std::string_view code =
        statusLine.substr(std::min(statusLine.size(), kStatusTextStart), 3);
    if (code.size() != 3 || !std::all_of(code.begin(), code.end(), IsDigit)) {
        return 0;
    }
    return (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
}

void TurnEventLoopPerHeaderLine(const Text& rawHeaders) {
    const std::size_t lines = SplitResponseLines(rawHeaders).size();
    for (std::size_t i = 0; i < lines; ++i) {
        ProcessPendingMessages();
    }
}

}  // namespace mvaddr

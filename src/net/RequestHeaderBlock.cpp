#include "net/RequestHeaderBlock.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "net/HeaderBytes.h"
#include "text/TextOps.h"

namespace mvaddr {
namespace {

struct DefaultHeader {
    const char* lacking;  // appended when the block does not hold this text
    CaseRule rule;
    const char* line;
};

// In this order. The Content-Type test has no blank after the colon, so a
// caller's "Content-Type:x" replaces the default too.
constexpr DefaultHeader kDefaultHeaders[] = {
    {"User-Agent: ", CaseRule::IgnoreAscii,
     "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n"},
    {"Accept: ", CaseRule::IgnoreAscii, "Accept: text/html, application/xhtml+xml, */*\r\n"},
    {"Accept-Encoding: ", CaseRule::IgnoreAscii, "Accept-Encoding: gbk, GB2312\r\n"},
    {"Accept-Language: ", CaseRule::IgnoreAscii, "Accept-Language: zh-cn\r\n"},
    {"Content-Type:", CaseRule::IgnoreAscii, "Content-Type: application/x-www-form-urlencoded\r\n"},
    {"Cache-Control: ", CaseRule::IgnoreAscii, "Cache-Control: no-cache\r\n"},
};

bool Holds(const Text& block, const Text& what, CaseRule rule) {
    return FindText(block, what, 1, rule) != -1;
}

constexpr std::string_view kCookieName = "Cookie:";

bool Named(std::string_view line, std::initializer_list<std::string_view> names) {
    return std::any_of(names.begin(), names.end(), [line](std::string_view name) {
        return BeginsWithIgnoringCase(line, name);
    });
}

// `lines` without those whose name is among `names`; CR LF stays between the
// lines kept, and after the last when `lines` ended with one.
Text WithoutLinesNamed(const Text& lines, std::initializer_list<std::string_view> names) {
    Text kept;
    for (const Text& line : SplitAtCrLf(lines)) {
        if (!Named(line, names)) {
            kept += kept.empty() ? line : "\r\n" + line;
        }
    }
    if (!kept.empty() && lines.ends_with("\r\n")) {
        kept += "\r\n";
    }
    return kept;
}

}  // namespace

Text BuildRequestHeaderBlock(const Text& extraHeaders, const Text& cookies) {
    Text block = extraHeaders.empty() ? Text() : extraHeaders + "\r\n";
    for (const DefaultHeader& header : kDefaultHeaders) {
        if (!Holds(block, header.lacking, header.rule)) {
            block += header.line;
        }
    }
    // A list holding a line break could add header lines of its own (Host,
    // Content-Length); it never goes out.
    if (!cookies.empty() && !HoldsLineBreak(cookies) &&
        !Holds(block, "Cookie: ", CaseRule::IgnoreAscii)) {
        block += "Cookie: " + cookies + "\r\n";
    }
    return block;
}

Text WithoutPrivateLines(const Text& lines) {
    return WithoutLinesNamed(lines, {"Authorization:", kCookieName, "Host:"});
}

Text WithoutBodyLines(const Text& lines) {
    return WithoutLinesNamed(lines, {"Content-Length:", "Transfer-Encoding:"});
}

Text CookieValuesOf(const Text& lines) {
    Text values;
    for (const Text& line : SplitAtCrLf(lines)) {
        if (BeginsWithIgnoringCase(line, kCookieName)) {
            const Text value = TrimWhitespace(std::string_view(line).substr(kCookieName.size()));
            values += values.empty() || value.empty() ? value : "; " + value;
        }
    }
    return values;
}

}  // namespace mvaddr

#include "net/RequestHeaderBlock.h"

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

// Stands in for the Cookie line of a list that cannot be one line. Having no
// colon, it is no header line, so the sender refuses the whole block as it
// refuses any malformed line of the caller's.
constexpr char kUnsendableCookieLine[] = "Cookie list holding a line break\r\n";

bool Holds(const Text& block, const Text& what, CaseRule rule) {
    return FindText(block, what, 1, rule) != -1;
}

bool HoldsLineBreak(const Text& text) {
    return text.find_first_of("\r\n") != Text::npos;
}

}  // namespace

Text BuildRequestHeaderBlock(const Text& extraHeaders, const Text& cookies) {
    Text block = extraHeaders.empty() ? Text() : extraHeaders + "\r\n";
    for (const DefaultHeader& header : kDefaultHeaders) {
        if (!Holds(block, header.lacking, header.rule)) {
            block += header.line;
        }
    }
    if (HoldsLineBreak(cookies)) {
        // Its parts would pass the sender's check line by line and could
        // replace any header (Host, Content-Length).
        block += kUnsendableCookieLine;
    } else if (!cookies.empty() && !Holds(block, "Cookie: ", CaseRule::IgnoreAscii)) {
        block += "Cookie: " + cookies + "\r\n";
    }
    return block;
}

}  // namespace mvaddr

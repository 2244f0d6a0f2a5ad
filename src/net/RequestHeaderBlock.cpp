#include "net/RequestHeaderBlock.h"

#include "text/TextOps.h"

namespace mvaddr {
namespace {

struct DefaultHeader {
    const char* lacking;  // appended when the block does not hold this text
    CaseRule rule;
    const char* line;
};

// In this order. The Content-Type test is exact in case and has no blank
// after the colon, so a caller's "content-type: x" still gets the default.
constexpr DefaultHeader kDefaultHeaders[] = {
    {"User-Agent: ", CaseRule::IgnoreAscii,
     "User-Agent: Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)\r\n"},
    {"Accept: ", CaseRule::IgnoreAscii, "Accept: text/html, application/xhtml+xml, */*\r\n"},
    {"Accept-Encoding: ", CaseRule::IgnoreAscii, "Accept-Encoding: gbk, GB2312\r\n"},
    {"Accept-Language: ", CaseRule::IgnoreAscii, "Accept-Language: zh-cn\r\n"},
    {"Content-Type:", CaseRule::Exact, "Content-Type: application/x-www-form-urlencoded\r\n"},
    {"Cache-Control: ", CaseRule::IgnoreAscii, "Cache-Control: no-cache\r\n"},
};

bool Holds(const Text& block, const Text& what, CaseRule rule) {
    return FindText(block, what, 1, rule) != -1;
}

}  // namespace

Text BuildRequestHeaderBlock(const Text& extraHeaders, const Text& cookies) {
    Text block = extraHeaders.empty() ? Text() : extraHeaders + "\r\n";
    for (const DefaultHeader& header : kDefaultHeaders) {
        if (!Holds(block, header.lacking, header.rule)) {
            block += header.line;
        }
    }
    if (!cookies.empty() && !Holds(block, "Cookie: ", CaseRule::IgnoreAscii)) {
        block += "Cookie: " + cookies + "\r\n";
    }
    return block;
}

}  // namespace mvaddr

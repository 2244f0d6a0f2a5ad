// Feeds arbitrary bytes to the text steps of the HTTP client, without any
// network: the response-header step (status text, Set-Cookie lines,
// Location), the cookie merge and its helpers, the request header block with
// the sender's verdict on it, the charset step and the code-page conversions.
// Checks that a cookie list adds at most one header line, a Cookie line, to
// a block the sender accepts, that no cookie taken from a response holds a
// line break, and that every line whose name is Set-Cookie yields its cookie
// whatever bytes the other lines hold.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#include "net/CharsetStep.h"
#include "net/CookieMerge.h"
#include "net/CurlExchange.h"
#include "net/HeaderBytes.h"
#include "net/NextHop.h"
#include "net/RequestHeaderBlock.h"
#include "net/ResponseHeaders.h"
#include "net/SetCookie.h"
#include "net/SetCookieLog.h"
#include "net/WebAddress.h"
#include "net/WebRequest.h"
#include "script/RegexObject.h"
#include "text/CodePage.h"
#include "text/TextOps.h"

namespace {

using mvaddr::ByteSet;
using mvaddr::Text;
using mvaddr::TextArray;

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// Header lines built from pieces the steps look for, so that the fuzzer
// reaches Set-Cookie and Location lines quickly; or plain bytes.
Text SomeRawHeaders(FuzzedDataProvider& data) {
    if (data.ConsumeBool()) {
        return data.ConsumeRandomLengthString(2048);
    }
    constexpr const char* kStarts[] = {"Set-Cookie: ",
                                       "set-cookie:",
                                       "SET-COOKIE: ",
                                       "Location: ",
                                       "location: ",
                                       "X-Set-Cookie: ",
                                       "Cache-Control: no-cache=\"set-cookie\"",
                                       "",
                                       " ",
                                       "\t",
                                       "HTTP/1.1 "};
    Text raw = "HTTP/1.1 200 OK\r\n";
    const int lines = data.ConsumeIntegralInRange(0, 12);
    for (int i = 0; i < lines; ++i) {
        raw += data.PickValueInArray(kStarts);
        raw += data.ConsumeRandomLengthString(96);
        raw += "\r\n";
    }
    if (data.ConsumeBool()) {
        raw += "\r\n";
    }
    return raw;
}

void CheckResponseHeaders(const Text& raw) {
    const mvaddr::ResponseHeaders facts = mvaddr::ParseResponseHeaders(raw);
    // Only header names are ever rewritten, and only to the same length.
    Require(facts.headers.size() == raw.size());
    Require(!mvaddr::HoldsLineBreak(facts.setCookies));
    Require(facts.location.size() < raw.size() || raw.empty());
    if (!facts.hasLocation) {
        Require(facts.location.empty());
    }
}

void CheckCookieHelpers(const Text& oldCookies, const Text& newCookies) {
    Text cookies = oldCookies;
    Text fresh = newCookies;
    const Text merged = mvaddr::MergeCookies(cookies, fresh);
    Require(merged == cookies);
    Require(mvaddr::RemoveBlanks(fresh) == fresh);

    const TextArray entries = mvaddr::SplitText(oldCookies, ";");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Text name = mvaddr::CookieName(entries[i]);
        Require(name.size() <= entries[i].size());
        Require(mvaddr::HasCookieName(entries, name));
        const int found = mvaddr::FindItem(entries, entries[i]);
        Require(found >= 1 && static_cast<std::size_t>(found) <= i + 1);
        Require(entries[found - 1] == entries[i]);
    }
    (void)mvaddr::RemoveDuplicateItems(oldCookies, newCookies);
}

// Bytes of any value but those listed.
Text BytesWithout(FuzzedDataProvider& data, std::size_t maxLength, const char* excluded) {
    Text bytes = data.ConsumeRandomLengthString(maxLength);
    std::erase_if(bytes, [excluded](char c) { return std::strchr(excluded, c) != nullptr; });
    return bytes;
}

const char* SomeLineEnd(FuzzedDataProvider& data) {
    return data.ConsumeBool() ? "\r\n" : "\n";
}

// Set-Cookie lines with known cookies among lines of any other bytes (none of
// them a Set-Cookie line, none continuing the line before): every cookie
// comes out, in order.
void CheckSetCookieLinesAmongAnyBytes(FuzzedDataProvider& data) {
    constexpr const char* kNames[] = {"Set-Cookie: ", "set-cookie:", "SET-COOKIE:\t"};
    Text raw = "HTTP/1.1 200 OK\r\n";
    TextArray expected;
    const int lines = data.ConsumeIntegralInRange(0, 16);
    for (int i = 0; i < lines; ++i) {
        if (data.ConsumeBool()) {
            // The value has no blank, ";", CR or LF; what follows its ";" may
            // hold anything but a line end.
            const Text cookie = "k" + std::to_string(i) + "=" + BytesWithout(data, 24, " \t;\r\n");
            raw += data.PickValueInArray(kNames) + cookie;
            if (data.ConsumeBool()) {
                raw += ";" + BytesWithout(data, 24, "\n");
            }
            expected.push_back(cookie);
        } else {
            Text other = BytesWithout(data, 48, "\n");
            if (mvaddr::IsFoldedLine(other) ||
                mvaddr::BeginsWithIgnoringCase(other, "Set-Cookie:")) {
                other.insert(0, "X");
            }
            raw += other;
        }
        raw += SomeLineEnd(data);
    }
    Require(mvaddr::ParseResponseHeaders(raw).cookies == expected);
}

// What the sender makes of a block, as WebRequest hands it over. One handle
// serves every run: each block replaces the one before.
bool SenderAccepts(const Text& block) {
    static mvaddr::CurlExchange request(mvaddr::kMaxResponseBodyBytes);
    static const bool opened =
        mvaddr::CurlExchange::GlobalInit() && request.CreateHandle("", false);
    Require(opened);
    return request.SetHeaders(block);
}

// A cookie list adds at most one line to a block the sender accepts: the
// Cookie line, last; a list holding CR or LF adds none.
void CheckCookieLine(const Text& extraHeaders, const Text& cookies) {
    const Text block = mvaddr::BuildRequestHeaderBlock(extraHeaders, cookies);
    const Text base = mvaddr::BuildRequestHeaderBlock(extraHeaders, "");
    const bool unsendable = mvaddr::HoldsLineBreak(cookies);
    if (unsendable) {
        Require(block == base);
    }
    if (!SenderAccepts(block)) {
        return;
    }
    Require(block.compare(0, base.size(), base) == 0);
    const Text added = block.substr(base.size());
    if (!added.empty()) {
        Require(added == "Cookie: " + cookies + "\r\n");
        Require(mvaddr::SplitAtCrLf(added).size() == 1);
    }
    if (extraHeaders.empty()) {
        Require(added.empty() == (cookies.empty() || unsendable));
    }
}

// An address as it goes out: ASCII without blanks, control bytes or a
// fragment.
void CheckSentAddress(const std::string& address) {
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        Require(byte > 0x20 && byte < 0x7F && c != '#');
    }
}

bool HasLineNamed(const Text& block, const char* name) {
    for (const Text& line : mvaddr::SplitAtCrLf(block)) {
        if (mvaddr::BeginsWithIgnoringCase(line, name)) {
            return true;
        }
    }
    return false;
}

// The next hop of any answer to any request: the address it leads to goes out
// as browsers send it, the method and body follow the status, and what is
// private to the first origin stays there.
void CheckNextHop(FuzzedDataProvider& data) {
    constexpr const char* kAddresses[] = {"http://a.test/dir/page?x=1", "https://a.test:8443/",
                                          "http://b.test/"};
    constexpr const char* kLocations[] = {
        "",        "/",          "next",           "?q=1",
        "#f",      "//b.test/x", "http://a.test/", "https://a.test:8443/s",
        "ftp://x/"};
    constexpr long kStatuses[] = {200, 300, 301, 302, 303, 304, 307, 308};
    mvaddr::Request first;
    first.method = mvaddr::MethodOfNumber(data.ConsumeIntegralInRange(0, 4));
    first.address = data.PickValueInArray(kAddresses);
    first.body = data.ConsumeRandomLengthString(16);
    first.headerBlock = data.ConsumeRandomLengthString(128);
    first.server = {"u", data.ConsumeBool() ? "p" : ""};
    const Text location = data.ConsumeBool() ? Text(data.PickValueInArray(kLocations))
                                             : data.ConsumeRandomLengthString(128);
    const mvaddr::Answer answer{data.PickValueInArray(kStatuses), location};
    const std::optional<mvaddr::Request> next = mvaddr::NextHop(first, first, answer);
    if (!next) {
        return;
    }
    Require(mvaddr::IsFollowedRedirect(answer.status));
    Require(next->address.starts_with("http://") || next->address.starts_with("https://"));
    CheckSentAddress(next->address);
    Require(next->method == first.method || next->method == mvaddr::Method::Get);
    Require(next->body == first.body || next->body.empty());
    if (next->bodyDropped) {
        Require(!HasLineNamed(next->headerBlock, "Content-Length:"));
    }
    if (mvaddr::OriginOf(next->address) != mvaddr::OriginOf(first.address)) {
        Require(!next->server.Given());
        for (const char* name : {"Authorization:", "Cookie:", "Host:"}) {
            Require(!HasLineNamed(next->headerBlock, name));
        }
    }
}

void CheckAddress(const Text& address) {
    const std::string encoded = mvaddr::EncodeAddress(address);
    CheckSentAddress(encoded);
    const std::optional<std::string> web = mvaddr::WebAddressOf(address);
    if (web) {
        CheckSentAddress(*web);
        Require(mvaddr::WebAddressOf(*web) == web);
    }
}

// Set-Cookie values of any bytes from two hosts: the cookies come out in one
// piece each, and the caller's list loses entries, never gains bytes.
void CheckCookieReading(FuzzedDataProvider& data) {
    mvaddr::SetCookieLog log;
    const std::time_t now = data.ConsumeIntegral<std::int32_t>();
    for (int answer = 0; answer < 3; ++answer) {
        TextArray values;
        const int count = data.ConsumeIntegralInRange(0, 4);
        for (int i = 0; i < count; ++i) {
            values.push_back(data.ConsumeRandomLengthString(64));
            const Text cookie = mvaddr::CookieOfSetCookie(values.back());
            Require(cookie.find(';') == Text::npos);
            Require(cookie.size() <= values.back().size());
            (void)mvaddr::ExpiresAtOnce(values.back(), now);
        }
        log.Add(answer == 1 ? "b.test" : "a.test", values, now);
    }
    const Text caller = data.ConsumeRandomLengthString(128);
    Require(log.CallerCookiesFor("a.test", caller).size() <= caller.size());
    if (caller.find(';') == Text::npos) {
        Require(log.CallerCookiesFor("c.test", caller) == mvaddr::TrimBlanks(caller));
    }
    (void)log.Cookies();
    (void)log.CookiesToMerge();
}

void CheckCharsetStep(const Text& bodyText) {
    const ByteSet body(bodyText.begin(), bodyText.end());
    Text text = bodyText.substr(0, bodyText.find('\0'));
    mvaddr::RegexObject regex;
    mvaddr::ApplyDeclaredCharset(regex, body, text);
}

void CheckCodePages(const Text& text, bool withoutZero, int codePage) {
    const ByteSet utf16 = mvaddr::TextToUtf16(text, withoutZero);
    Require(utf16.size() % 2 == 0);
    if (!text.empty() && !withoutZero) {
        Require(utf16.size() >= 2 && utf16[utf16.size() - 1] == 0 && utf16[utf16.size() - 2] == 0);
    }
    (void)mvaddr::Utf16ToText(utf16);
    const ByteSet raw(text.begin(), text.end());
    (void)mvaddr::Utf16ToText(raw);
    (void)mvaddr::Utf16ToCodePage(mvaddr::CodePageToUtf16(text, codePage), codePage);
    (void)mvaddr::Utf16ToCodePage(raw, codePage);
    (void)mvaddr::Utf8ToAnsi(text);
    (void)mvaddr::AnsiToUtf8(text);
    (void)mvaddr::UnitsToText(mvaddr::TextToUnits(text));
    std::u16string units(raw.size() / 2, u'\0');
    if (!units.empty()) {
        std::memcpy(units.data(), raw.data(), units.size() * 2);
    }
    (void)mvaddr::UnitsToText(units);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    CheckResponseHeaders(SomeRawHeaders(data));
    CheckSetCookieLinesAmongAnyBytes(data);
    CheckNextHop(data);
    CheckCookieReading(data);
    CheckAddress(data.ConsumeRandomLengthString(256));
    const Text oldCookies = data.ConsumeRandomLengthString(256);
    const Text newCookies = data.ConsumeRandomLengthString(256);
    CheckCookieHelpers(oldCookies, newCookies);
    const Text extraHeaders = data.ConsumeBool() ? Text() : data.ConsumeRandomLengthString(256);
    CheckCookieLine(extraHeaders, oldCookies);
    CheckCookieLine(extraHeaders, newCookies);
    const bool withoutZero = data.ConsumeBool();
    const int codePage =
        data.PickValueInArray({mvaddr::kAnsiCodePage, mvaddr::kGbkCodePage, mvaddr::kUtf8CodePage,
                               data.ConsumeIntegral<int>()});
    const Text rest = data.ConsumeRemainingBytesAsString();
    CheckCharsetStep(rest);
    CheckCodePages(rest, withoutZero, codePage);
    return 0;
}

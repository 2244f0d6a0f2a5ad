// How an address, typed as a code page 936 text, goes out in the request
// line: as browsers send it, in ASCII, with blanks and other characters
// percent-encoded as UTF-8 and without its fragment.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ScriptedHttpServer.h"
#include "WebRequestCall.h"

namespace mvaddr::testing {
namespace {

struct AddressCase {
    const char* name;
    Text pathAndRest;    // after "http://127.0.0.1:<port>"
    std::string target;  // as the request line carries it
};

void PrintTo(const AddressCase& c, std::ostream* out) {
    *out << c.name;
}

class WebRequestAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebRequestAddressTest, SendsTheTargetAsBrowsersDo) {
    ScriptedHttpServer server(
        [](const ReceivedRequest&) { return HttpAnswer(200, "OK", {}, "ok"); });
    WebRequestCall call;
    call.url = "http://" + server.Address() + GetParam().pathAndRest;
    call.Run();

    EXPECT_EQ(call.statusText, "200 OK");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].Target(), GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, WebRequestAddressTest,
    ::testing::Values(
        AddressCase{"BlanksInPathAndQuery", "/a b?x=1 2", "/a%20b?x=1%202"},
        AddressCase{"CodePageTextInPath", "/\xD6\xD0", "/%E4%B8%AD"},
        AddressCase{"CodePageTextInQuery", "/a?q=\xD6\xD0", "/a?q=%E4%B8%AD"},
        AddressCase{"BlankInFragment", "/p?a=1#x y", "/p?a=1"},
        AddressCase{"EscapesStayAsWritten", "/a%20b?x=%41&y=%e4", "/a%20b?x=%41&y=%e4"},
        AddressCase{"LonePercentSignStays", "/100%?x=5%", "/100%?x=5%"},
        AddressCase{"QuotesAndAngles", "/\"<>`{}?b=\"<>`{}", "/%22%3C%3E%60%7B%7D?b=%22%3C%3E`{}"},
        AddressCase{"BackslashIsASlashInThePath", "/a\\b?c=\\", "/a/b?c=\\"},
        AddressCase{"TabsAndLineBreaksAreDropped", "/a\tb?c=\r\nd", "/ab?c=d"},
        AddressCase{"FullWidthSpace", "/a\xA1\xA1", "/a%E3%80%80"}),
    [](const auto& info) { return std::string(info.param.name); });

// A host name outside ASCII goes out as browsers send it, in its ASCII
// (punycode) form, whether the caller typed it or a redirect led there. A
// loopback server in a proxy's place sees the whole address.
TEST(WebRequestAddressTest, SendsAHostOutsideAsciiInItsAsciiForm) {
    ScriptedHttpServer proxy([](const ReceivedRequest& request) {
        if (request.Target() == "http://xn--fiq228c.test/p") {
            return HttpAnswer(302, "Found",
                              {"Location: http://\xC3\x84"
                               "B.test/x"},
                              "");
        }
        return HttpAnswer(200, "OK", {}, "ok");
    });
    WebRequestCall call;
    call.url = "http://\xD6\xD0\xCE\xC4.test/p";  // 中文.test in code page 936
    call.proxy = proxy.Address();
    call.Run();

    EXPECT_EQ(call.statusText, "200 OK");
    const auto requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Target(), "http://xn--fiq228c.test/p");
    EXPECT_EQ(requests[1].Target(), "http://xn--b-zfa.test/x");  // ÄB.test
}

}  // namespace
}  // namespace mvaddr::testing

// Keeping the final answer of one exchange as libcurl passes its header lines
// and body pieces on, without a server.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "net/AnswerCapture.h"

namespace mvaddr {
namespace {

// One scenario: the header lines fed in, the headers the capture should keep, and whether the
// final answer's blank line was seen.
struct CaptureCase {
    const char* name;
    std::vector<std::string> lines;  // header lines as libcurl passes them on
    Text rawHeaders;
    bool complete;
};

// Google Test prints the case by its name rather than dumping its fields.
void PrintTo(const CaptureCase& c, std::ostream* out) {
    *out << c.name;
}

class AnswerCaptureTest : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(AnswerCaptureTest, KeepsTheFinalAnswersHeaders) {
    // 16 limits only the body: the kept headers in the "Plain" case, at 27 bytes, are longer and
    // kept whole.
    AnswerCapture capture(16);
    capture.Start();
    for (const std::string& line : GetParam().lines) {
        // With no OnHeadersDone callback set, every line asks the exchange to go on.
        EXPECT_TRUE(capture.AddHeaderLine(line));
    }
    EXPECT_EQ(capture.RawHeaders(), GetParam().rawHeaders);
    EXPECT_EQ(capture.HeadersComplete(), GetParam().complete);
}

// The cases cover the following: bare line feeds come back as CRLF, a status line after a blank
// line starts a new answer that replaces an interim one, a status line before the blank line is
// just a header, lines after the final blank line are dropped, and without that blank line the
// headers stay incomplete.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerCaptureTest,
    ::testing::Values(
        CaptureCase{"Plain",
                    {"HTTP/1.1 200 OK\r\n", "A: 1\r\n", "\r\n"},
                    "HTTP/1.1 200 OK\r\nA: 1\r\n\r\n",
                    true},
        CaptureCase{"BareLineFeeds",
                    {"HTTP/1.1 200 OK\n", "A: 1\n", "\n"},
                    "HTTP/1.1 200 OK\r\nA: 1\r\n\r\n",
                    true},
        CaptureCase{"InterimAnswersFirst",
                    {"HTTP/1.1 100 Continue\r\n", "\r\n", "HTTP/1.1 103 Early Hints\r\n",
                     "Link: </s>\r\n", "\r\n", "HTTP/1.1 200 OK\r\n", "\r\n"},
                    "HTTP/1.1 200 OK\r\n\r\n",
                    true},
        CaptureCase{"HttpLineInsideTheHeaders",
                    {"HTTP/1.1 200 OK\r\n", "HTTP/1.1 302 Found\r\n", "\r\n"},
                    "HTTP/1.1 200 OK\r\nHTTP/1.1 302 Found\r\n\r\n",
                    true},
        CaptureCase{"TrailersAreNotKept",
                    {"HTTP/1.1 200 OK\r\n", "\r\n", "Set-Cookie: t=1\r\n", "\r\n"},
                    "HTTP/1.1 200 OK\r\n\r\n",
                    true},
        CaptureCase{
            "CutShort", {"HTTP/1.1 200 OK\r\n", "A: 1\r\n"}, "HTTP/1.1 200 OK\r\nA: 1\r\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnswerCaptureTest, KeepsNoMoreBodyThanItsLimit) {
    AnswerCapture capture(10);
    capture.Start();
    // The return value is how many bytes were kept: all 6, then 4 of 6 to reach the limit of 10,
    // then none.
    EXPECT_EQ(capture.AddBody("123456"), 6u);
    EXPECT_EQ(capture.AddBody("789abc"), 4u);
    EXPECT_EQ(capture.AddBody("d"), 0u);
    EXPECT_EQ(capture.TakeBody(), ByteSet({'1', '2', '3', '4', '5', '6', '7', '8', '9', 'a'}));
}

// The final answer's headers, once complete, may stop the exchange; an
// interim answer's never do.
TEST(AnswerCaptureTest, StopsWhereTheHeadersAreDoneWhenAskedTo) {
    AnswerCapture capture(10);
    std::vector<Text> told;
    // Returning false asks the capture to stop once the headers are done. The callback is not
    // called at the end of the 100 Continue's headers, which returns true.
    capture.OnHeadersDone([&told](const Text& raw) {
        told.push_back(raw);
        return false;
    });
    capture.Start();
    EXPECT_TRUE(capture.AddHeaderLine("HTTP/1.1 100 Continue\r\n"));
    EXPECT_TRUE(capture.AddHeaderLine("\r\n"));
    EXPECT_TRUE(capture.AddHeaderLine("HTTP/1.1 302 Found\r\n"));
    // False from AddHeaderLine tells the caller to end the exchange at this blank line.
    EXPECT_FALSE(capture.AddHeaderLine("\r\n"));
    EXPECT_TRUE(capture.StoppedAfterHeaders());
    EXPECT_EQ(told, std::vector<Text>({"HTTP/1.1 302 Found\r\n\r\n"}));

    // Start clears the stop flag and the kept headers, so one capture can serve the next exchange.
    capture.Start();
    EXPECT_FALSE(capture.StoppedAfterHeaders());
    EXPECT_EQ(capture.RawHeaders(), "");
}

}  // namespace
}  // namespace mvaddr

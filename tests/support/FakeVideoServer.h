#pragma once

#include <string>
#include <vector>

#include "ScriptedHttpServer.h"

namespace mvaddr::testing {

// The video numbers the fake video-address interface knows, by what their
// answers hold. Every other number, and an empty one, gets an answer with a
// "message".
namespace fake_video {
inline constexpr char kAllThree[] = "649454";       // three addresses with query parts
inline constexpr char kNoHigh[] = "1001";           // standard and super only
inline constexpr char kMessage[] = "1002";          // a "message" beside a high address
inline constexpr char kUnwrapped[] = "1003";        // JSON without the callback wrapper
inline constexpr char kNotJson[] = "1004";          // wrapped, but not JSON
inline constexpr char kParenInString[] = "1005";    // a ")" inside an address
inline constexpr char kSlow[] = "1006";             // like kAllThree, 1 s late
inline constexpr char kChinese[] = "1007";          // Chinese in the addresses, UTF-8
inline constexpr char kQueryCuts[] = "1008";        // "a?b?c", "?x" and an address without "?"
inline constexpr char kNotWebAddresses[] = "1009";  // file:, javascript: and a bare word
inline constexpr char kEmptyBody[] = "1010";        // 200 with an empty body
inline constexpr char kParenInMessage[] = "1011";   // a "message" that holds ")"
inline constexpr char kNotFound[] = "1012";         // 404 with a wrapped answer holding addresses
inline constexpr char kServerError[] = "1013";      // 500 with the same
inline constexpr char kNoAnswer[] = "1014";         // nothing comes back; the connection stays open
inline constexpr char kNoAddresses[] = "1015";      // the three members empty, no "message"
inline constexpr char kCutShort[] = "1016";         // like kAllThree, closed before its full length
}  // namespace fake_video

// A stand-in for the video site's address interface on 127.0.0.1 and an
// ephemeral port. GET <path>?callback=callback&videoId=N&_=STAMP answers with
// JSONP by the video number; the download addresses in the answers point
// back at this server (which has nothing there: 404).
class FakeVideoServer {
  public:
    static constexpr char kPath[] = "/api/info/get-video-urls";

    FakeVideoServer();

    bool IsListening() const { return server_.IsListening(); }
    // "http://127.0.0.1:<port>/api/info/get-video-urls"
    std::string Endpoint() const { return server_.Url(kPath); }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path) const { return server_.Url(path); }
    std::vector<ReceivedRequest> Requests() const { return server_.Requests(); }

  private:
    ScriptedHttpServer server_;
};

}  // namespace mvaddr::testing

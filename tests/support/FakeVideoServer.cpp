/*
 * Answers requests for the fake video-address interface through a ScriptedHttpServer. Answer
 * checks the path, takes the videoId from the query and picks the status. It builds the body with
 * AnswerBody, whose download addresses use the request's Host header, and then edits the finished
 * bytes for the cut-short and slow numbers. kNoAnswer gets no bytes and a connection held open
 * until the server stops.
 */
#include "FakeVideoServer.h"

#include <chrono>
#include <string>
#include <utility>

namespace mvaddr::testing {
namespace {

// The value of `key` in the target's query; "" when absent.
std::string QueryValue(const std::string& target, const std::string& key) {
    const std::size_t query = target.find('?');
    if (query == std::string::npos) {
        return {};
    }
    std::size_t start = query + 1;
    // A trailing "&" yields an empty last pair, and the loop ends past the end of the target; the
    // first matching pair wins and values are not percent-decoded.
    while (start <= target.size()) {
        std::size_t end = target.find('&', start);
        if (end == std::string::npos) {
            end = target.size();
        }
        const std::string pair = target.substr(start, end - start);
        // The first key.size()+1 characters must equal "key=", so "videoIdX=1" does not match
        // "videoId" and a shorter pair never does; for "?a=1&videoId=7" the result is "7".
        if (pair.compare(0, key.size() + 1, key + "=") == 0) {
            return pair.substr(key.size() + 1);
        }
        start = end + 1;
    }
    return {};
}

std::string Addresses(const std::string& hc, const std::string& hd, const std::string& he) {
    // The values go into the JSON string without escaping.
    return "\"hcVideoUrl\":\"" + hc + "\",\"hdVideoUrl\":\"" + hd + "\",\"heVideoUrl\":\"" + he +
           "\"";
}

// The answer's body for a video number; `base` is "http://host:port".
std::string AnswerBody(const std::string& number, const std::string& base) {
    namespace v = fake_video;
    // Every download address points under /media/<number>/ on the host the client named.
    const std::string media = base + "/media/" + number + "/";
    const std::string allThree =
        Addresses(media + "hc.flv?sc=1f2e&br=700", media + "hd.flv?sc=1f2e&br=1200",
                  media + "he.flv?sc=1f2e&br=2500");
    // These five share one body; Answer gives them their different status or byte-level handling.
    if (number == v::kAllThree || number == v::kSlow || number == v::kNotFound ||
        number == v::kServerError || number == v::kCutShort) {
        return "callback({" + allThree + ",\"message\":\"\"})";
    }
    if (number == v::kNoHigh) {
        return "callback({" + Addresses(media + "hc.mp4?t=1", "", media + "he.mp4?t=3") + "})";
    }
    if (number == v::kMessage) {
        return "callback({\"message\":\"视频不存在\"," + Addresses("", media + "hd.flv", "") + "})";
    }
    if (number == v::kUnwrapped) {
        return "{" + allThree + "}";
    }
    if (number == v::kNotJson) {
        return "callback({hcVideoUrl:'" + media + "hc.flv'})";
    }
    if (number == v::kParenInString) {
        return "callback({" + Addresses(media + "hc(1).flv", media + "hd.flv", media + "he.flv") +
               "})";
    }
    if (number == v::kChinese) {
        return "callback({" + Addresses(media + "视频/标清.flv?名=1", media + "高清.flv", "") +
               ",\"title\":\"中文标题\"})";
    }
    if (number == v::kQueryCuts) {
        return "callback({" + Addresses(media + "a.flv?x=1?y=2", "?only=query", media + "c.flv") +
               "})";
    }
    if (number == v::kNotWebAddresses) {
        return "callback({" + Addresses("file:///etc/passwd", "javascript:history.back", "calc") +
               "})";
    }
    if (number == v::kEmptyBody) {
        return "";
    }
    if (number == v::kNoAddresses) {
        return "callback({" + Addresses("", "", "") + "})";
    }
    if (number == v::kParenInMessage) {
        return "callback({\"message\":\"视频(已删除)\"," + allThree + "})";
    }
    // Every unknown number, and the empty one when videoId is absent, ends here.
    return "callback({\"message\":\"no such video\"})";
}

ScriptedReply Answer(const ReceivedRequest& request) {
    const std::string target = request.Target();
    // sizeof includes the terminating zero, hence the - 1; the query may follow the path.
    if (target.compare(0, sizeof FakeVideoServer::kPath - 1, FakeVideoServer::kPath) != 0) {
        return HttpAnswer(404, "Not Found", {"Content-Type: text/plain"}, "");
    }
    const std::string number = QueryValue(target, "videoId");
    if (number == fake_video::kNoAnswer) {
        // With no pieces and holdOpen, the worker sends nothing and waits until the server stops.
        return ScriptedReply{.pieces = {}, .holdOpen = true};
    }
    // kNotFound and kServerError still carry the full wrapped body with addresses; only the status
    // differs.
    const auto [status, reason] = number == fake_video::kNotFound ? std::pair{404, "Not Found"}
                                  : number == fake_video::kServerError
                                      ? std::pair{500, "Server Error"}
                                      : std::pair{200, "OK"};
    ScriptedReply reply =
        HttpAnswer(status, reason, {"Content-Type: application/javascript; charset=utf-8"},
                   AnswerBody(number, "http://" + request.Header("Host")));
    if (number == fake_video::kCutShort) {
        // The whole answer, but a length that promises more: the connection
        // closes before the body is complete.
        std::string& bytes = reply.pieces.front();
        // HttpAnswer always writes this header, and 16 is the length of "Content-Length: "; a body
        // of 200 bytes is announced as 300.
        const std::size_t length = bytes.find("Content-Length: ") + 16;
        const std::size_t lengthEnd = bytes.find("\r\n", length);
        const std::size_t promised = std::stoul(bytes.substr(length, lengthEnd - length)) + 100;
        bytes.replace(length, lengthEnd - length, std::to_string(promised));
    }
    if (number == fake_video::kSlow) {
        // The head at once, the body a second later.
        std::string& bytes = reply.pieces.front();
        // + 4 skips the blank line; Serve sends the two pieces with pauseBetween between them.
        const std::size_t bodyStart = bytes.find("\r\n\r\n") + 4;
        reply.pieces = {bytes.substr(0, bodyStart), bytes.substr(bodyStart)};
        reply.pauseBetween = std::chrono::seconds(1);
    }
    return reply;
}

}  // namespace

// Answer is the script for every connection the server accepts.
FakeVideoServer::FakeVideoServer() : server_(Answer) {}

}  // namespace mvaddr::testing

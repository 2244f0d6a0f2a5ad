#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mvaddr::testing {

// One request as the server read it off the socket.
struct ReceivedRequest {
    std::string requestLine;                                   // "GET /p?a=1 HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> headers;  // in the order sent
    std::string headerBlock;  // the raw lines after the request line, CR LF kept
    std::string body;         // as many bytes as Content-Length says, else what came with the head
    std::string excess;       // bytes read past that length before the answer went out

    std::string Method() const;
    std::string Target() const;
    // The first header of that name (letter case ignored); "" when absent.
    std::string Header(const std::string& name) const;
    int HeaderCount(const std::string& name) const;
};

// What the server sends back for one request, byte for byte.
struct ScriptedReply {
    std::vector<std::string> pieces;            // sent in order
    std::chrono::milliseconds pauseBetween{0};  // between two pieces
    bool holdOpen = false;  // after the pieces, keep the connection open and silent
};

// A well-formed answer that closes its connection: status line, the given
// header lines, Content-Length and the body.
ScriptedReply HttpAnswer(int status, const std::string& reason,
                         const std::vector<std::string>& headerLines, const std::string& body);

// An HTTP server on 127.0.0.1 (on an ephemeral port unless told one) that answers each request
// with whatever its script says, malformed answers included. Every
// connection is served on a thread of its own and carries one request. The
// destructor stops the server, also cutting connections held open.
class ScriptedHttpServer {
  public:
    using Script = std::function<ScriptedReply(const ReceivedRequest&)>;

    // Not listening when `port` cannot be bound.
    explicit ScriptedHttpServer(Script script, int port = 0);
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    bool IsListening() const;
    // "127.0.0.1:<port>"
    std::string Address() const;
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path = "/") const;
    // Every request read so far, oldest first.
    std::vector<ReceivedRequest> Requests() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace mvaddr::testing

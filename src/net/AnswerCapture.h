#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "text/Text.h"

namespace mvaddr {

// Keeps what one exchange's final answer sends, as the header lines and body
// pieces arrive. An answer starts where the exchange starts and after the
// empty line of an interim (1xx) answer, nowhere else: a line beginning
// "HTTP/" inside the headers is a header line like any other. Once the final
// answer's header block has ended, header lines are trailers of a chunked
// body; they are no headers and are not kept.
class AnswerCapture {
  public:
    // Told the final answer's header block once it has ended; false stops the
    // exchange there, its body neither awaited nor kept.
    using HeadersDone = std::function<bool(const Text& rawHeaders)>;

    // Keeps at most `maxBodyBytes` of a body.
    explicit AnswerCapture(std::size_t maxBodyBytes) : maxBodyBytes_(maxBodyBytes) {}

    void OnHeadersDone(HeadersDone headersDone) { headersDone_ = std::move(headersDone); }

    // Forgets the answer before: a new exchange begins.
    void Start();
    // Takes one header line as received (its line end included). False when
    // the exchange should stop here.
    bool AddHeaderLine(std::string_view line);
    // Takes a piece of the body; gives how many of its bytes were kept, fewer
    // than offered once the body limit is reached.
    std::size_t AddBody(std::string_view piece);

    // The final answer's header block, status line first, each line ended by
    // CR LF, the block ended by an empty line; "" when none arrived.
    const Text& RawHeaders() const { return rawHeaders_; }
    bool HeadersComplete() const { return headersComplete_; }
    // True when HeadersDone stopped the exchange.
    bool StoppedAfterHeaders() const { return stoppedAfterHeaders_; }
    ByteSet TakeBody();

  private:
    std::size_t maxBodyBytes_;
    HeadersDone headersDone_;
    Text rawHeaders_;
    ByteSet body_;
    bool awaitingStatusLine_ = true;  // the next header line starts an answer
    bool interimResponse_ = false;    // the answer being read is a 1xx one
    bool headersComplete_ = false;    // the final answer's header block has ended
    bool stoppedAfterHeaders_ = false;
};

}  // namespace mvaddr

/*
 * Reads one exchange's header lines, restarting the kept block at each answer's status line. It
 * skips past 1xx answers and hands the final block once to HeadersDone, and it caps how much of
 * the body is kept.
 */
#include "net/AnswerCapture.h"

#include <algorithm>
#include <utility>

#include "net/ResponseHeaders.h"

namespace mvaddr {

void AnswerCapture::Start() {
    awaitingStatusLine_ = true;
    interimResponse_ = false;
    headersComplete_ = false;
    stoppedAfterHeaders_ = false;
    rawHeaders_.clear();
    body_.clear();
}

bool AnswerCapture::AddHeaderLine(std::string_view line) {
    if (headersComplete_) {
        return true;
    }
    if (line.ends_with('\n')) {
        // Strips a CR LF or a bare LF, so the kept block ends every line with CR LF either way.
        line.remove_suffix(line.ends_with("\r\n") ? 2 : 1);
    }
    if (awaitingStatusLine_) {
        rawHeaders_.clear();
        awaitingStatusLine_ = false;
        interimResponse_ = line.starts_with("HTTP/") && StatusCodeOfLine(line) / 100 == 1;
    } else if (line.empty()) {
        // For example, "HTTP/1.1 100 Continue" followed by an empty line makes the next line a new
        // status line, which clears the kept block.
        awaitingStatusLine_ = interimResponse_;
        headersComplete_ = !interimResponse_;
    }
    rawHeaders_.append(line).append("\r\n");
    if (headersComplete_ && headersDone_ && !headersDone_(rawHeaders_)) {
        stoppedAfterHeaders_ = true;
        return false;
    }
    return true;
}

std::size_t AnswerCapture::AddBody(std::string_view piece) {
    // The subtraction cannot underflow, because body_ never grows past maxBodyBytes_. Once the
    // body is full, taken is 0 and nothing is added.
    const std::size_t taken = std::min(piece.size(), maxBodyBytes_ - body_.size());
    const std::size_t needed = body_.size() + taken;
    if (needed > body_.capacity()) {
        // Grows as usual, but never past the limit.
        body_.reserve(std::min(std::max(needed, 2 * body_.capacity()), maxBodyBytes_));
    }
    body_.insert(body_.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(taken));
    return taken;
}

ByteSet AnswerCapture::TakeBody() {
    return std::exchange(body_, {});
}

}  // namespace mvaddr

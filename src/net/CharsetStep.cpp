#include "net/CharsetStep.h"

#include "net/CharsetDecoder.h"
#include "script/ComScope.h"
#include "script/RegexObject.h"
#include "sys/PendingMessages.h"
#include "text/TextOps.h"

namespace mvaddr {
namespace {

constexpr int kHeadBytes = 1024;
// The name after "charset=", behind at most one quote or other non-word
// character. Letter case is ignored and the dot stops at a line feed.
constexpr char kMetaCharsetPattern[] = R"(<meta.+?charset=[^\w]?([-\w]+))";

}  // namespace

void ApplyDeclaredCharset(RegexObject& regex, const ByteSet& body, Text& text) {
    const ComScope decoderShare;
    if (!regex.Execute(kMetaCharsetPattern, LeftBytes(text, kHeadBytes))) {
        return;
    }
    const Text charset = regex.GroupText(1, 1);
    DecodeCharset(body, charset, text);
    ProcessPendingMessages();
}

}  // namespace mvaddr

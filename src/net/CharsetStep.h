#pragma once

#include "text/Text.h"

namespace mvaddr {

class RegexObject;

// When the first 1024 bytes of `text` (the body up to its first zero byte)
// hold an HTML meta tag that declares a charset, replaces `text` with `body`
// decoded as DecodeCharset reads that label: the gb2312 and gbk family, in
// any letter case, and a label outside the browsers' table leave it as it
// is. Runs `regex` for the search, holds one more share of the thread's
// script-runtime count while it works and gives the event loop one turn once
// the search ran.
void ApplyDeclaredCharset(RegexObject& regex, const ByteSet& body, Text& text);

}  // namespace mvaddr

#pragma once

#include "text/Text.h"

namespace mvaddr {

// Decodes `bytes` in the charset an HTML page names ("utf-8", "big5",
// "GB2312", ...) into a text in code page 936, dropping a leading byte-order
// mark. False, with `text` untouched, when the charset is unknown.
bool DecodeCharset(const ByteSet& bytes, const Text& charset, Text& text);

}  // namespace mvaddr

#pragma once

#include "text/Text.h"

namespace mvaddr {

// Decodes `bytes` in the encoding that an HTML page's charset label names
// into a text in code page 936, dropping a leading byte-order mark. Labels
// are read as browsers read them (the Encoding Standard's table, letter case
// ignored): the gb2312 and gbk family leaves `text` as it is, since it
// already is that code page; a UTF-16 label reads the bytes as UTF-8 and
// x-user-defined as windows-1252; hz-gb-2312, iso-2022-kr and the other
// labels of the replacement encoding make the whole text one replacement
// character ("?" in code page 936). False, with `text` untouched, for a
// label outside the table, such as utf-7 or cp037.
bool DecodeCharset(const ByteSet& bytes, const Text& charset, Text& text);

}  // namespace mvaddr

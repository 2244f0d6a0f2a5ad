#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mvaddr {

// A text of the system: a byte string in code page 936 (GBK). Every byte from
// 0x80 up begins a two-byte character together with the byte after it. The
// empty text stands for a missing value everywhere. Conversions to UTF-8 or
// UTF-16 happen only at the edges (Qt, X11, the clipboard, libcurl).
using Text = std::string;

// A counted block of raw bytes: HTTP bodies, UTF-16 buffers, embedded pictures.
using ByteSet = std::vector<std::uint8_t>;

// The parts of a split text, in order. Callers that speak of "part 1" mean
// element 0.
using TextArray = std::vector<Text>;

}  // namespace mvaddr

#pragma once

#include <cstddef>
#include <string_view>

namespace mvaddr {

// How many bytes at the end of `bytes` begin a UTF-8 character whose other
// bytes are missing, as when a fixed-size buffer or a length limit cut the
// text inside a character: 0 when the text ends on a whole character.
inline std::size_t PartialUtf8TailBytes(std::string_view bytes) {
    const auto isContinuation = [](unsigned char byte) { return (byte & 0xC0) == 0x80; };
    for (std::size_t back = 1; back <= 4 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if (isContinuation(byte)) {
            continue;  // its lead byte comes before it
        }
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

}  // namespace mvaddr

/*
 * Moves text between the system's code-page strings and a document's UTF-16 strings, cutting each
 * at its first zero; pure ASCII is copied unit for unit, anything else goes through the code-page
 * converters as little-endian UTF-16 bytes.
 */
#include "script/JsonTextCodec.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "text/CodePage.h"

namespace mvaddr {
namespace {

bool IsPlainAscii(unsigned unit) {
    return unit < 0x80;
}

}  // namespace

std::u16string TextToJsonString(const Text& text) {
    // find gives npos when there is no zero byte, so min keeps the whole size; "ab\0c" gives a
    // length of 2.
    const std::size_t length = std::min(text.find('\0'), text.size());
    const bool ascii =
        std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length),
                    [](char c) { return IsPlainAscii(static_cast<unsigned char>(c)); });
    if (ascii) {
        return std::u16string(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    }
    const ByteSet bytes = TextToUtf16(text, true);
    std::u16string string(bytes.size() / 2, u'\0');
    // The converter's bytes come in little-endian pairs, so a little-endian host copies them
    // straight in and any other host builds each unit low byte first.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(string.data(), bytes.data(), string.size() * 2);
    } else {
        for (std::size_t i = 0; i < string.size(); ++i) {
            string[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        }
    }
    return string;
}

Text JsonStringToText(std::u16string_view string) {
    string = string.substr(0, std::min(string.find(u'\0'), string.size()));
    if (std::all_of(string.begin(), string.end(), IsPlainAscii)) {
        return Text(string.begin(), string.end());
    }
    ByteSet bytes;
    bytes.reserve(string.size() * 2 + 2);
    for (char16_t unit : string) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    // These two bytes form a closing zero unit; the string itself has none, having been cut at its
    // first.
    bytes.push_back(0);
    bytes.push_back(0);
    return Utf16ToText(bytes);
}

}  // namespace mvaddr

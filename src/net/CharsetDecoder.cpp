#include "net/CharsetDecoder.h"

#include <unicode/ucnv.h>

#include <memory>
#include <string>

#include "text/CodePage.h"

namespace mvaddr {
namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

constexpr char16_t kByteOrderMark = 0xFEFF;

}  // namespace

bool DecodeCharset(const ByteSet& bytes, const Text& charset, Text& text) {
    if (charset.empty()) {
        return false;  // ICU would take "" for its default converter
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(charset.c_str(), &status));
    if (U_FAILURE(status)) {
        return false;
    }
    const char* source = reinterpret_cast<const char*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    status = U_ZERO_ERROR;
    const int32_t needed = ucnv_toUChars(converter.get(), nullptr, 0, source, length, &status);
    std::u16string units(static_cast<std::size_t>(needed) + 1, u'\0');
    status = U_ZERO_ERROR;
    ucnv_toUChars(converter.get(), units.data(), needed + 1, source, length, &status);
    if (U_FAILURE(status)) {
        return false;
    }
    units.resize(static_cast<std::size_t>(needed));
    const std::size_t first = !units.empty() && units.front() == kByteOrderMark ? 1 : 0;
    ByteSet utf16;  // little-endian units, as the code-page converter takes them
    for (std::size_t i = first; i < units.size(); ++i) {
        utf16.push_back(static_cast<std::uint8_t>(units[i] & 0xFF));
        utf16.push_back(static_cast<std::uint8_t>(units[i] >> 8));
    }
    text = Utf16ToCodePage(utf16, kGbkCodePage);
    return true;
}

}  // namespace mvaddr

#include "net/CharsetDecoder.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "net/CharsetLabels.h"
#include "text/CodePage.h"

namespace mvaddr {
namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

constexpr char16_t kByteOrderMark = 0xFEFF;
constexpr UChar kReplacementCharacter = 0xFFFD;

// Malformed or unmapped input becomes U+FFFD, as in browsers. ICU's own
// substitution gives the control character U+001A for a single bad byte in
// converters whose substitution byte is 0x1A (Shift_JIS, EUC-KR and others).
void WriteReplacementCharacter(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                               UConverterCallbackReason reason, UErrorCode* status) {
    if (reason > UCNV_IRREGULAR) {
        return;  // reset, close or clone: nothing to write
    }
    *status = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &kReplacementCharacter, 1, 0, status);
}

Converter OpenConverter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    ucnv_setToUCallBack(converter.get(), WriteReplacementCharacter, nullptr, nullptr, nullptr,
                        &status);
    return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

// Puts the browsers' reading in place of ICU's for each unit that a byte
// with an own reading began.
void ApplyOwnReadings(const PageEncoding& encoding, const ByteSet& bytes,
                      const std::vector<int32_t>& offsets, std::u16string& units) {
    std::array<char16_t, 256> ownUnit{};  // 0: ICU's reading stands
    for (const OwnByteReading& own : encoding.ownReadings) {
        ownUnit[own.byte] = own.unit;
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (offsets[i] < 0) {
            continue;  // written when the converter flushed its state
        }
        const char16_t unit = ownUnit[bytes[static_cast<std::size_t>(offsets[i])]];
        if (unit != 0) {
            units[i] = unit;
        }
    }
}

// `bytes` as UTF-16 units through the encoding's converter; false when ICU
// cannot convert them.
bool DecodeUnits(const PageEncoding& encoding, const ByteSet& bytes, std::u16string& units) {
    const Converter converter = OpenConverter(encoding.converter);
    if (!converter) {
        return false;
    }
    const char* source = reinterpret_cast<const char*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t needed = ucnv_toUChars(converter.get(), nullptr, 0, source, length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return false;
    }
    // One unit to spare: a stateful converter (ISO-2022-JP) would otherwise
    // report a full target before it reads a closing escape sequence.
    units.assign(static_cast<std::size_t>(needed) + 1, u'\0');
    std::vector<int32_t> offsets(encoding.ownReadings.empty() ? 0 : units.size());
    ucnv_reset(converter.get());
    status = U_ZERO_ERROR;
    UChar* target = units.data();
    const char* next = source;
    ucnv_toUnicode(converter.get(), &target, units.data() + units.size(), &next, source + length,
                   offsets.empty() ? nullptr : offsets.data(), true, &status);
    if (U_FAILURE(status)) {
        return false;
    }
    units.resize(static_cast<std::size_t>(target - units.data()));
    if (!offsets.empty()) {
        ApplyOwnReadings(encoding, bytes, offsets, units);
    }
    return true;
}

Text UnitsInCodePage936(const std::u16string& units) {
    const std::size_t first = !units.empty() && units.front() == kByteOrderMark ? 1 : 0;
    ByteSet utf16;  // little-endian units, as the code-page converter takes them
    utf16.reserve((units.size() - first) * 2);
    for (std::size_t i = first; i < units.size(); ++i) {
        utf16.push_back(static_cast<std::uint8_t>(units[i] & 0xFF));
        utf16.push_back(static_cast<std::uint8_t>(units[i] >> 8));
    }
    return Utf16ToCodePage(utf16, kGbkCodePage);
}

}  // namespace

bool DecodeCharset(const ByteSet& bytes, const Text& charset, Text& text) {
    const PageEncoding* encoding = FindPageEncoding(charset);
    if (encoding == nullptr) {
        return false;
    }
    switch (encoding->reading) {
        case PageReading::kKeepText:
            return true;
        case PageReading::kReplacement:
            text =
                UnitsInCodePage936(bytes.empty() ? u"" : std::u16string(1, kReplacementCharacter));
            return true;
        case PageReading::kDecode:
            break;
    }
    std::u16string units;
    if (!DecodeUnits(*encoding, bytes, units)) {
        return false;
    }
    text = UnitsInCodePage936(units);
    return true;
}

}  // namespace mvaddr

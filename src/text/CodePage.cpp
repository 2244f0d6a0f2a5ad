#include "text/CodePage.h"

#include <unicode/ucnv.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace mvaddr {
namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// ICU's name for a Windows code page number, or "" when we know none.
std::string IcuName(int codePage) {
    switch (codePage) {
        case kAnsiCodePage:
        case kGbkCodePage:
            return "windows-936-2000";  // Windows' own table: 80 is the euro sign
        case kUtf8CodePage:
            return "UTF-8";
        case 1200:
            return "UTF-16LE";
        case 54936:
            return "GB18030";
        default:
            return codePage > 0 ? "windows-" + std::to_string(codePage) : std::string();
    }
}

Converter OpenConverter(int codePage) {
    const std::string name = IcuName(codePage);
    if (name.empty()) {
        return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    if (codePage != kUtf8CodePage && codePage != 1200) {
        // Like Windows, a character the code page lacks becomes "?".
        ucnv_setSubstChars(converter.get(), "?", 1, &status);
    }
    return converter;
}

// The calling thread's converter for a code page, opened on first use and
// reset for every conversion; nullptr for a code page we cannot convert.
UConverter* ConverterFor(int codePage) {
    thread_local std::map<int, Converter> converters;
    auto found = converters.find(codePage);
    if (found == converters.end()) {
        found = converters.emplace(codePage, OpenConverter(codePage)).first;
    }
    if (found->second) {
        ucnv_reset(found->second.get());
    }
    return found->second.get();
}

bool IsPlainAscii(char16_t unit) {
    return unit < 0x80;
}

std::u16string UnitsOf(const ByteSet& utf16) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(utf16[i] | (utf16[i + 1] << 8));
        if (unit == 0) {
            break;  // a zero unit ends the text
        }
        units.push_back(unit);
    }
    return units;
}

ByteSet BytesOf(const std::u16string& units) {
    ByteSet bytes;
    bytes.reserve(units.size() * 2 + 2);
    for (char16_t unit : units) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

std::u16string Decode(const Text& text, int codePage, bool* ok) {
    *ok = false;
    UConverter* converter = ConverterFor(codePage);
    if (converter == nullptr) {
        return {};
    }
    const std::size_t length = std::min(text.find('\0'), text.size());
    // Every code page here gives at most one code unit per source byte.
    std::u16string units(length + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written =
        ucnv_toUChars(converter, units.data(), static_cast<int32_t>(units.size()), text.data(),
                      static_cast<int32_t>(length), &status);
    if (U_FAILURE(status)) {
        return {};
    }
    units.resize(static_cast<std::size_t>(written));
    *ok = true;
    return units;
}

Text Encode(const std::u16string& units, int codePage) {
    UConverter* converter = ConverterFor(codePage);
    if (converter == nullptr || units.empty()) {
        return {};
    }
    const int32_t unitCount = static_cast<int32_t>(units.size());
    Text bytes(static_cast<std::size_t>(
                   UCNV_GET_MAX_BYTES_FOR_STRING(unitCount, ucnv_getMaxCharSize(converter))),
               '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written =
        ucnv_fromUChars(converter, bytes.data(), static_cast<int32_t>(bytes.size()), units.data(),
                        unitCount, &status);
    if (U_FAILURE(status)) {
        return {};
    }
    bytes.resize(static_cast<std::size_t>(written));
    return bytes.substr(0, bytes.find('\0'));
}

// NFC of one run: a base character and the marks that combine with it.
std::u16string NormalizeRun(const UNormalizer2* nfc, const std::u16string& run) {
    UErrorCode status = U_ZERO_ERROR;
    // Composition can also decompose a few characters, up to three times the length.
    std::u16string composed(run.size() * 3, u'\0');
    const int32_t written =
        unorm2_normalize(nfc, run.data(), static_cast<int32_t>(run.size()), composed.data(),
                         static_cast<int32_t>(composed.size()), &status);
    if (U_FAILURE(status)) {
        return run;
    }
    composed.resize(static_cast<std::size_t>(written));
    return composed;
}

// Composes each base character with the combining marks that follow it. A
// character without such marks is kept as it is: normalising the whole text
// would also swap singletons, such as the compatibility ideograph U+F92C
// (936's own FD 9C), for their canonical twins.
std::u16string Precompose(const std::u16string& units) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status)) {
        return units;
    }
    const auto length = static_cast<int32_t>(units.size());
    std::u16string result;
    result.reserve(units.size());
    int32_t runStart = 0;
    while (runStart < length) {
        int32_t runEnd = runStart;
        UChar32 c = 0;
        U16_NEXT(units.data(), runEnd, length, c);
        const int32_t baseEnd = runEnd;
        int32_t next = runEnd;
        while (next < length) {
            U16_NEXT(units.data(), next, length, c);
            if (unorm2_hasBoundaryBefore(nfc, c)) {
                break;
            }
            runEnd = next;
        }
        const std::u16string run = units.substr(static_cast<std::size_t>(runStart),
                                                static_cast<std::size_t>(runEnd - runStart));
        result += runEnd == baseEnd ? run : NormalizeRun(nfc, run);
        runStart = runEnd;
    }
    return result;
}

}  // namespace

std::u16string TextToUnits(const Text& text) {
    const std::size_t length = std::min(text.find('\0'), text.size());
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(length);
    if (std::all_of(text.begin(), end,
                    [](char c) { return IsPlainAscii(static_cast<unsigned char>(c)); })) {
        return std::u16string(text.begin(), end);
    }
    bool ok = false;
    return Decode(text, kGbkCodePage, &ok);
}

Text UnitsToText(std::u16string_view units) {
    units = units.substr(0, std::min(units.find(u'\0'), units.size()));
    if (std::all_of(units.begin(), units.end(), IsPlainAscii)) {
        return Text(units.begin(), units.end());
    }
    return Encode(Precompose(std::u16string(units)), kGbkCodePage);
}

ByteSet TextToUtf16(const Text& text, bool withoutClosingZero) {
    if (text.empty()) {
        return {};
    }
    ByteSet bytes = CodePageToUtf16(text, kGbkCodePage);
    if (withoutClosingZero && bytes.size() >= 2) {
        bytes.resize(bytes.size() - 2);
    }
    return bytes;
}

Text Utf16ToText(const ByteSet& utf16) {
    return UnitsToText(UnitsOf(utf16));
}

ByteSet CodePageToUtf16(const Text& text, int codePage) {
    bool ok = false;
    const std::u16string units = Decode(text, codePage, &ok);
    return ok ? BytesOf(units) : ByteSet();
}

Text Utf16ToCodePage(const ByteSet& utf16, int codePage) {
    return Encode(UnitsOf(utf16), codePage);
}

Text Utf8ToAnsi(const Text& utf8) {
    return Utf16ToCodePage(CodePageToUtf16(utf8), kGbkCodePage);
}

Text AnsiToUtf8(const Text& text) {
    return Utf16ToCodePage(CodePageToUtf16(text, kGbkCodePage), kUtf8CodePage);
}

}  // namespace mvaddr

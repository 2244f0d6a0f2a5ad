#include "text/CodePage.h"

#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "text/ChunkedConversion.h"
#include "text/EmptyWhenOutOfMemory.h"

namespace mvaddr {
namespace {

bool IsPlainAscii(char16_t unit) {
    return unit < 0x80;
}

std::u16string UnitsOf(const ByteSet& utf16) {
    std::u16string units;
    units.reserve(utf16.size() / 2);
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

// The text up to its first zero byte.
std::string_view UpToZero(const Text& text) {
    return std::string_view(text).substr(0, text.find('\0'));
}

Text Encode(std::u16string_view units, int codePage) {
    if (units.empty()) {
        return {};
    }
    std::optional<Text> bytes = EncodeInChunks(units, codePage);
    if (!bytes) {
        return {};
    }
    bytes->resize(std::min(bytes->find('\0'), bytes->size()));
    return std::move(*bytes);
}

// The longest run the normaliser takes: its output, up to three times the
// run, must have an int32_t length.
constexpr std::size_t kMaxNormalizedRun = std::numeric_limits<int32_t>::max() / 3;

// NFC of one run: a base character and the marks that combine with it. A run
// too long for the normaliser (hundreds of millions of marks on one base)
// stays as it is.
std::u16string NormalizeRun(const UNormalizer2* nfc, std::u16string_view run) {
    if (run.size() > kMaxNormalizedRun) {
        return std::u16string(run);
    }
    UErrorCode status = U_ZERO_ERROR;
    // Composition can also decompose a few characters, up to three times the length.
    std::u16string composed(run.size() * 3, u'\0');
    const int32_t written =
        unorm2_normalize(nfc, run.data(), static_cast<int32_t>(run.size()), composed.data(),
                         static_cast<int32_t>(composed.size()), &status);
    if (U_FAILURE(status)) {
        return std::u16string(run);
    }
    composed.resize(static_cast<std::size_t>(written));
    return composed;
}

// Composes each base character with the combining marks that follow it. A
// character without such marks is kept as it is: normalising the whole text
// would also swap singletons, such as the compatibility ideograph U+F92C
// (936's own FD 9C), for their canonical twins.
std::u16string Precompose(std::u16string_view units) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status)) {
        return std::u16string(units);
    }
    const std::size_t length = units.size();
    std::u16string result;
    result.reserve(length);
    std::size_t runStart = 0;
    while (runStart < length) {
        std::size_t runEnd = runStart;
        UChar32 c = 0;
        U16_NEXT(units.data(), runEnd, length, c);
        const std::size_t baseEnd = runEnd;
        std::size_t next = runEnd;
        while (next < length) {
            U16_NEXT(units.data(), next, length, c);
            if (unorm2_hasBoundaryBefore(nfc, c)) {
                break;
            }
            runEnd = next;
        }
        const std::u16string_view run = units.substr(runStart, runEnd - runStart);
        if (runEnd == baseEnd) {
            result += run;
        } else {
            result += NormalizeRun(nfc, run);
        }
        runStart = runEnd;
    }
    return result;
}

}  // namespace

std::u16string TextToUnits(const Text& text) {
    return EmptyWhenOutOfMemory([&text]() -> std::u16string {
        const std::string_view source = UpToZero(text);
        if (std::all_of(source.begin(), source.end(),
                        [](char c) { return IsPlainAscii(static_cast<unsigned char>(c)); })) {
            return std::u16string(source.begin(), source.end());
        }
        return DecodeInChunks(source, kGbkCodePage).value_or(std::u16string());
    });
}

Text UnitsToText(std::u16string_view units) {
    return EmptyWhenOutOfMemory([units]() mutable -> Text {
        units = units.substr(0, units.find(u'\0'));
        if (std::all_of(units.begin(), units.end(), IsPlainAscii)) {
            return Text(units.begin(), units.end());
        }
        return Encode(Precompose(units), kGbkCodePage);
    });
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
    return EmptyWhenOutOfMemory([&utf16] { return UnitsToText(UnitsOf(utf16)); });
}

ByteSet CodePageToUtf16(const Text& text, int codePage) {
    return EmptyWhenOutOfMemory([&]() -> ByteSet {
        const std::optional<std::u16string> units = DecodeInChunks(UpToZero(text), codePage);
        return units ? BytesOf(*units) : ByteSet();
    });
}

Text Utf16ToCodePage(const ByteSet& utf16, int codePage) {
    return EmptyWhenOutOfMemory([&] { return Encode(UnitsOf(utf16), codePage); });
}

Text Utf8ToAnsi(const Text& utf8) {
    return Utf16ToCodePage(CodePageToUtf16(utf8), kGbkCodePage);
}

Text AnsiToUtf8(const Text& text) {
    return Utf16ToCodePage(CodePageToUtf16(text, kGbkCodePage), kUtf8CodePage);
}

}  // namespace mvaddr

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

// How many units at the start of `units` are composed (NFC) already, up to a
// point where composition starts afresh; the normaliser's quick check, so
// that a text that needs nothing is neither copied nor walked character by
// character.
std::size_t ComposedStart(const UNormalizer2* nfc, std::u16string_view units) {
    if (units.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        return 0;  // too long for one check: every character is looked at
    }
    UErrorCode status = U_ZERO_ERROR;
    const int32_t composed =
        unorm2_spanQuickCheckYes(nfc, units.data(), static_cast<int32_t>(units.size()), &status);
    return U_FAILURE(status) ? 0 : static_cast<std::size_t>(composed);
}

// Composes each base character with the combining marks that follow it;
// nullopt when there is nothing to compose. A character without such marks
// is kept as it is: normalising the whole text would also swap singletons,
// such as the compatibility ideograph U+F92C (936's own FD 9C), for their
// canonical twins.
std::optional<std::u16string> Precompose(std::u16string_view units) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    const std::size_t length = units.size();
    std::size_t runStart = ComposedStart(nfc, units);
    if (runStart == length) {
        return std::nullopt;
    }
    std::u16string result;
    result.reserve(length);
    result.append(units.substr(0, runStart));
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

Text EncodeAsIs(std::u16string_view units, int codePage) {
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

// Units to `codePage`. Into code page 936, where the system's texts live, a
// base character and its combining marks become the one character the code
// page has for them (as NFC composes them), whichever form they came in.
Text Encode(std::u16string_view units, int codePage) {
    if (codePage == kAnsiCodePage || codePage == kGbkCodePage) {
        if (const std::optional<std::u16string> composed = Precompose(units)) {
            return EncodeAsIs(*composed, codePage);
        }
    }
    return EncodeAsIs(units, codePage);
}

bool IsPlainAsciiText(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return IsPlainAscii(static_cast<unsigned char>(c)); });
}

}  // namespace

std::u16string TextToUnits(const Text& text) {
    return EmptyWhenOutOfMemory([&text]() -> std::u16string {
        const std::string_view source = UpToZero(text);
        if (IsPlainAsciiText(source)) {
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
        return Encode(units, kGbkCodePage);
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
    return EmptyWhenOutOfMemory([&utf8]() -> Text {
        const std::string_view source = UpToZero(utf8);
        if (IsPlainAsciiText(source)) {
            return Text(source);
        }
        const std::optional<std::u16string> units = DecodeInChunks(source, kUtf8CodePage);
        return units ? Encode(*units, kGbkCodePage) : Text();
    });
}

Text AnsiToUtf8(const Text& text) {
    return Utf16ToCodePage(CodePageToUtf16(text, kGbkCodePage), kUtf8CodePage);
}

}  // namespace mvaddr

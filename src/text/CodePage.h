#pragma once

#include <string>
#include <string_view>

#include "text/Text.h"

namespace mvaddr {

// Code pages by their Windows numbers. 0, the ANSI code page, is 936 here.
inline constexpr int kAnsiCodePage = 0;
inline constexpr int kGbkCodePage = 936;
inline constexpr int kUtf8CodePage = 65001;

// Conversions between texts in a code page and little-endian UTF-16. A UTF-16
// byte set made here ends with one zero unit (the closing zero), except where
// TextToUtf16 gets the empty text or is asked to leave it out. A source text
// ends at its first zero byte and a UTF-16 source at its first zero unit.
// Characters a code page lacks become "?"; malformed input is replaced, never
// an error. An unknown code page gives an empty result. Texts of any length
// convert; one whose result the process has no memory for gives an empty
// result too (an empty byte set, without closing zero), never an exception.
// Every conversion into code page 936 first composes each base character
// with the combining marks after it, as NFC does ("e" and U+0301 give "é",
// which 936 has); a character without marks stays as it is.

ByteSet TextToUtf16(const Text& text, bool withoutClosingZero = false);
Text Utf16ToText(const ByteSet& utf16);
ByteSet CodePageToUtf16(const Text& text, int codePage = kUtf8CodePage);
Text Utf16ToCodePage(const ByteSet& utf16, int codePage = kAnsiCodePage);
// UTF-8 bytes re-coded into code page 936.
Text Utf8ToAnsi(const Text& utf8);
// Code page 936 re-coded into UTF-8, for the edges that speak UTF-8 (Qt,
// X11, libcurl).
Text AnsiToUtf8(const Text& text);

// The same crossings for code that works on UTF-16 strings in memory (no
// closing zero, native byte order): a code page 936 text as units, and units
// back to code page 936. Plain ASCII crosses without a converter.
std::u16string TextToUnits(const Text& text);
Text UnitsToText(std::u16string_view units);

}  // namespace mvaddr

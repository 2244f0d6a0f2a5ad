#pragma once

namespace mvaddr {

// Digits among UTF-16 code units, as the JSON reader and the pattern reader
// both read them: ASCII only.

inline bool IsDecimalDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The value of a hex digit (either case), or -1 for any other unit.
inline int HexDigitValue(char16_t c) {
    if (IsDecimalDigit(c)) {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

}  // namespace mvaddr

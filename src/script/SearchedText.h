#pragma once

#include <string>
#include <vector>

#include "text/Text.h"

namespace mvaddr {

// A text as the regular-expression engine sees it: the code page 936 bytes up
// to the first zero byte, their UTF-16 form (one unit per character, since
// every character of the code page lies in the basic plane), and for every
// unit the byte where its character begins, so that engine positions can be
// told back in bytes.
class SearchedText {
  public:
    explicit SearchedText(const Text& text);

    // The bytes the units were made from.
    const Text& Bytes() const { return bytes_; }
    // The UTF-16 form of Bytes().
    const std::u16string& Units() const { return units_; }
    // Byte offset (from 0) where the character of unit `unit` begins;
    // Units().size() gives Bytes().size().
    int ByteOffset(std::size_t unit) const { return byteOffsets_[unit]; }

  private:
    Text bytes_;
    std::u16string units_;
    std::vector<int> byteOffsets_;
};

}  // namespace mvaddr

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/Text.h"

namespace mvaddr {

// A text as the regular-expression engine sees it: the code page 936 bytes up
// to the first zero byte and their UTF-16 form, one unit per character (every
// character of the code page lies in the basic plane). How many bytes each
// unit stands for is kept as a rule and its exceptions rather than unit by
// unit: a character is one byte when its first byte is below 0x80 or a
// one-byte character of the code page, two bytes otherwise; the units the
// converter put in place of malformed or undefined bytes, which the rule may
// get wrong, are listed apart.
class SearchedText {
  public:
    // A unit that stands for a number of bytes the rule does not give.
    struct IrregularUnit {
        std::size_t unit;
        std::size_t bytes;
    };

    // Reads the bytes of `text` in place: they must outlive this object.
    explicit SearchedText(const Text& text);
    explicit SearchedText(Text&& text) = delete;
    SearchedText(const SearchedText&) = delete;
    SearchedText& operator=(const SearchedText&) = delete;

    // The bytes the units were made from.
    std::string_view Bytes() const { return bytes_; }
    // The UTF-16 form of Bytes().
    const std::u16string& Units() const { return units_; }
    // The units the rule gets wrong, in order.
    const std::vector<IrregularUnit>& IrregularUnits() const { return irregular_; }
    // True when every unit is one byte, so that unit and byte positions agree.
    bool OneBytePerUnit() const { return units_.size() == bytes_.size(); }
    // The rule: for each first byte (0 to 255), the bytes of the character
    // it begins.
    static const unsigned char* CharacterBytes();

  private:
    std::string_view bytes_;
    std::u16string units_;
    std::vector<IrregularUnit> irregular_;
};

}  // namespace mvaddr

#include "script/BytePositions.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace mvaddr {
namespace {

constexpr std::size_t kWord = sizeof(std::uint64_t);
constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// How many of the (at most eight) bytes from `bytes` lead the first one from
// 0x80 up; the caller makes sure eight bytes can be read.
std::size_t LeadingAscii(const char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, kWord);
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t high = word & kHighBits;
        return high == 0 ? kWord : static_cast<std::size_t>(std::countr_zero(high)) / 8;
    } else {
        std::size_t ascii = 0;
        while (ascii < kWord && static_cast<unsigned char>(bytes[ascii]) < 0x80) {
            ++ascii;
        }
        return ascii;
    }
}

}  // namespace

BytePositions::BytePositions(const SearchedText& text)
    // A text of one byte per unit needs no walk, nor the code page's rule.
    : text_(text),
      characterBytes_(text.OneBytePerUnit() ? nullptr : SearchedText::CharacterBytes()) {}

std::size_t BytePositions::ByteOf(std::size_t unit) {
    if (text_.OneBytePerUnit()) {
        return unit;
    }
    if (unit < at_.unit) {
        at_ = unit >= mark_.unit ? mark_ : Place{};
    }
    WalkTo(unit);
    return at_.byte;
}

void BytePositions::WalkTo(std::size_t unit) {
    const std::string_view bytes = text_.Bytes();
    const auto& irregular = text_.IrregularUnits();
    while (at_.unit < unit) {
        const std::size_t nextIrregular = at_.irregular < irregular.size()
                                              ? irregular[at_.irregular].unit
                                              : std::numeric_limits<std::size_t>::max();
        if (at_.unit == nextIrregular) {
            at_.byte += irregular[at_.irregular].bytes;
            ++at_.irregular;
            ++at_.unit;
            continue;
        }
        const std::size_t stop = std::min(unit, nextIrregular);
        while (at_.unit < stop && at_.byte < bytes.size()) {
            const std::size_t ascii =
                bytes.size() - at_.byte >= kWord ? LeadingAscii(bytes.data() + at_.byte) : 0;
            if (ascii > 0) {
                const std::size_t step = std::min(ascii, stop - at_.unit);
                at_.unit += step;
                at_.byte += step;
            } else {
                at_.byte += characterBytes_[static_cast<unsigned char>(bytes[at_.byte])];
                ++at_.unit;
            }
        }
        if (at_.unit < stop) {
            // Only a text whose units and bytes disagree gets here; positions
            // stay within the bytes.
            at_.unit = unit;
            at_.byte = bytes.size();
        }
    }
    at_.byte = std::min(at_.byte, bytes.size());
}

}  // namespace mvaddr

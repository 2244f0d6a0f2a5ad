#pragma once

#include <cstddef>

#include "script/SearchedText.h"

namespace mvaddr {

// Tells the engine's unit positions in a searched text back as byte
// positions, by walking the text from a known place: a run of ASCII maps one
// to one and is crossed eight bytes at a time, any other character takes the
// bytes its first byte calls for, or those noted for it. Quickest when asked
// in increasing order, as the matches of a search come; a position before the
// last one asked walks again from the marked place, or from the start.
class BytePositions {
  public:
    // `text` must outlive this object.
    explicit BytePositions(const SearchedText& text);

    // The byte where the character of unit `unit` begins; Units().size()
    // gives Bytes().size().
    std::size_t ByteOf(std::size_t unit);
    // Makes the place last asked about the one to walk from when a later
    // question lies before the last one but not before this place.
    void Mark() { mark_ = at_; }

  private:
    struct Place {
        std::size_t unit = 0;
        std::size_t byte = 0;
        std::size_t irregular = 0;  // the first noted unit at or after `unit`
    };

    void WalkTo(std::size_t unit);

    const SearchedText& text_;
    const unsigned char* characterBytes_;
    Place at_;
    Place mark_;
};

}  // namespace mvaddr

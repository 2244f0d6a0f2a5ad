#pragma once

#include <span>
#include <string_view>

namespace mvaddr {

// How a page that declares an encoding is read into a text.
enum class PageReading {
    kDecode,       // through the ICU converter named
    kKeepText,     // the body already is code page 936: the text stays as it is
    kReplacement,  // the whole body reads as one replacement character
};

// A byte that browsers read otherwise than the ICU converter does, wherever
// it begins a character.
struct OwnByteReading {
    unsigned char byte;
    char16_t unit;
};

// One encoding of the browsers' table of labels, with how a page declaring it
// is read here.
struct PageEncoding {
    std::string_view name;
    std::string_view labels;  // separated by single spaces, in small letters
    PageReading reading;
    const char* converter;  // ICU's name; nullptr unless kDecode
    std::span<const OwnByteReading> ownReadings;
};

// The encoding a page's charset label names, letter case ignored; nullptr
// for a label outside the table.
const PageEncoding* FindPageEncoding(std::string_view label);

}  // namespace mvaddr

#pragma once

#include <string>
#include <string_view>

#include "text/Text.h"

namespace mvaddr {

// The crossings between the system's texts (code page 936) and the UTF-16
// strings a JSON document holds. Like every text of the system, a text ends
// at its first zero byte and a string at its first zero unit. Texts of plain
// ASCII, the usual case for names and paths, cross without a converter.

std::u16string TextToJsonString(const Text& text);
Text JsonStringToText(std::u16string_view string);

}  // namespace mvaddr

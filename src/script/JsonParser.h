#pragma once

#include <optional>
#include <string_view>

#include "script/JsonValue.h"

namespace mvaddr {

// Reads one JSON text strictly (objects, arrays, strings with every escape,
// numbers, true, false, null, white space between tokens, nothing else) into
// a value. std::nullopt when the text is not JSON or nests deeper than
// kMaxJsonDepth. A member named twice keeps its first place and its last
// value. Number literals too large for a double read as infinities.
std::optional<JsonValue> ParseJson(std::u16string_view text);

}  // namespace mvaddr

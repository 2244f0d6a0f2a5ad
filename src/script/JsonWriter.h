#pragma once

#include <string>

#include "script/JsonValue.h"

namespace mvaddr {

// The JSON form of a value: no added white space; strings escape the quote,
// the backslash, \b \t \n \f \r, and as \u with lower-case hex the other
// control and format characters a script engine escapes; numbers in the
// script's number form, with numbers that are not finite and array holes
// written null; members without a value left out. A missing value has no
// JSON form and gives "".
std::u16string WriteJson(const JsonValue& value);

}  // namespace mvaddr

#pragma once

#include "script/JsonValue.h"
#include "text/Text.h"

namespace mvaddr {

// How an operation reads a value it selected; nullptr stands for a missing
// value or a failed lookup.

// A string gives its characters, a number its script text, true and false
// their names, an array or object its JSON form; missing and null give "".
Text ReadAsText(const JsonValue* value);

// A number gives itself, a string holding a decimal number that number, true
// 1; missing, null, false, other strings, arrays and objects give 0.
double ReadAsNumber(const JsonValue* value);

}  // namespace mvaddr

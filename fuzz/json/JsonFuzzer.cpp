// Feeds arbitrary bytes to JsonObject: a document to parse, then a run of
// operations with arbitrary paths, values and indices. Checks that the JSON
// form of whatever results parses again and that number texts read back.
#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "script/JsonNumberText.h"
#include "script/JsonObject.h"

namespace {

using mvaddr::JsonObject;
using mvaddr::Text;

// Traps rather than returning, so a failed check stops the run and the fuzzer records the input
// that caused it.
void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// Mostly a small index from -4 to 4096, but sometimes INT_MAX, INT_MIN or -1, so index arithmetic
// meets its extremes; the range value is consumed before the pick.
int SomeIndex(FuzzedDataProvider& data) {
    return data.PickValueInArray({data.ConsumeIntegralInRange(-4, 4096), INT_MAX, INT_MIN, -1});
}

// Path, value and flag are read before the switch, so every operation uses up the same kinds of
// input whether or not it needs them; an operation number of 20 falls to the default case.
void RunOneOperation(FuzzedDataProvider& data, JsonObject& json) {
    const int operation = data.ConsumeIntegralInRange(0, 20);
    const Text path = data.ConsumeRandomLengthString(48);
    const Text value = data.ConsumeRandomLengthString(256);
    const bool flag = data.ConsumeBool();
    switch (operation) {
        case 0:
            json.SetMember(path, value, flag);
            break;
        case 1:
            json.SetMemberRaw(path, value);
            break;
        case 2:
            json.SetMemberNumber(path, data.ConsumeFloatingPoint<double>());
            break;
        case 3:
            (void)json.MemberNumber(path);
            break;
        case 4:
            (void)json.MemberJson(path);
            break;
        case 5:
            (void)json.MemberText(path, flag);
            break;
        case 6:
            // Whatever the path, even one that names no member, the object handed back must give
            // non-empty text.
            Require(json.MemberObject(path).ToText() != "");
            break;
        case 7:
            json.DeleteMember(path);
            break;
        case 8:
            (void)json.Count(path);
            break;
        case 9:
            json.Push(value, path, flag);
            break;
        case 10:
            (void)json.Item(SomeIndex(data), path, flag);
            break;
        case 11:
            json.SetItem(SomeIndex(data), value, flag);
            break;
        case 12:
            json.RemoveItem(SomeIndex(data));
            break;
        case 13:
            // The range also reaches a negative argument.
            json.Reset(data.ConsumeIntegralInRange(-1, 6));
            break;
        case 14:
            json.Assign(value, flag);
            break;
        case 15:
            (void)json.HasMember(path);
            break;
        case 16:
            // Each name comes back whole, so there are as many as members counted.
            Require(json.MemberNames(path).size() == static_cast<std::size_t>(json.Count(path)));
            break;
        case 17:
            (void)json.ValueType(path);
            break;
        case 18:
            json.Clear();
            break;
        case 19:
            (void)json.Parse(value);
            break;
        // Copy is exercised, and the later write goes only to the copy.
        default: {
            JsonObject copy = json.Copy();
            copy.SetMember(path, value);
            break;
        }
    }
}

// Only finite numbers are checked: their decimal text must read back as exactly the same double.
void CheckNumberText(double number) {
    if (!std::isfinite(number)) {
        return;
    }
    const std::optional<double> back = mvaddr::ReadDecimalNumber(mvaddr::EcmaNumberText(number));
    Require(back.has_value() && *back == number);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    // The number check takes the first bytes, and the document to parse takes up to 4096 more.
    CheckNumberText(data.ConsumeFloatingPoint<double>());
    JsonObject json;
    (void)json.Parse(data.ConsumeRandomLengthString(4096));
    // At most 32 operations, and fewer if the input runs out first.
    for (int step = 0; step < 32 && data.remaining_bytes() > 0; ++step) {
        RunOneOperation(data, json);
    }
    const Text form = json.ToText();
    JsonObject again;
    // Apart from the text "null", the final JSON form must parse again.
    Require(form == "null" || again.Parse(form));
    return 0;
}

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "script/JsonMembers.h"
#include "script/JsonNumberText.h"
#include "script/JsonObject.h"
#include "script/JsonWriter.h"

namespace mvaddr {
namespace {

// One table row: the raw IEEE-754 bits of a double and the text expected for it.
struct NumberCase {
    std::uint64_t bits;
    const char* text;
};

const NumberCase kEcmaNumberCases[] = {
#include "EcmaNumberCases.inc"
};

TEST(JsonForm, NumbersAsAScriptEngineWritesThem) {
    for (const auto& [bits, text] : kEcmaNumberCases) {
        // bit_cast turns the stored bits back into the double, so each row names one exact double
        // with no decimal rounding in the table.
        const double number = std::bit_cast<double>(bits);
        // The bits are printed in hex so a failing row can be found in the table.
        EXPECT_EQ(EcmaNumberText(number), text) << std::hex << bits;
    }
}

TEST(JsonForm, NumbersInDocuments) {
    JsonObject json;
    ASSERT_TRUE(json.Parse("[1e21,1e-7,5e-324,-0,0.1,100,1E2,1e-400,-1e999]"));
    // The document keeps what the parse produced. 1e-400 underflows to 0, -0 writes as 0, and 1E2
    // writes as 100. -1e999 overflows to minus infinity and is written as null, while MemberText
    // reports that element as "-Infinity".
    EXPECT_EQ(json.ToText(), "[1e+21,1e-7,5e-324,0,0.1,100,100,0,null]");
    EXPECT_EQ(json.MemberText("[0]"), "1e+21");
    EXPECT_EQ(json.MemberText("[8]"), "-Infinity");
}

// Thirteen significant digits are kept. 123456789012345 becomes 123456789012300 and 2/3 becomes
// 0.6666666666667, so 0.1 + 0.2 compares equal to 0.3.
TEST(JsonForm, ThirteenDigitRounding) {
    const struct {
        double in;
        double out;
    } cases[] = {
        {0.1 + 0.2, 0.3},
        {1.0 / 3, 0.3333333333333},
        {2.0 / 3, 0.6666666666667},
        {123456789012345.0, 123456789012300.0},
        {1e-20 / 3, 3.333333333333e-21},
        {-0.0, -0.0},
        {42, 42},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(RoundToThirteenDigits(in), out) << in;
    }
}

// A leading plus sign is accepted. Exponents out of range give infinity or zero, while 0.001e-300
// still comes out as 1e-303 rather than zero.
TEST(JsonForm, DecimalLiterals) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12", 12},
        {"-1.5e2", -150},
        {"+3", 3},
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e-400", 0},
        {"0e999", 0},
        {"0.0001e400", inf},
        {"0.001e-300", 1e-303},
        {"5e-324", std::numeric_limits<double>::denorm_min()},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ReadDecimalNumber(text), value) << text;
    }
    // Each of these gives std::nullopt: empty text, a missing digit on either side of the point or
    // after the e, hex, spaces around the number, a comma as the point, and the words inf and nan.
    for (const char* text : {"", "-", "1.", ".5", "1e", "0x10", " 1", "1 ", "1,5", "inf", "nan"}) {
        EXPECT_EQ(ReadDecimalNumber(text), std::nullopt) << text;
    }
}

// Quote, backslash and the five control characters with short forms use those forms. Slash is left
// alone, and a surrogate pair or a lone low surrogate passes through unchanged.
TEST(JsonForm, StringEscapes) {
    using namespace std::string_literals;
    // Each listed character goes out as \u with lower-case hex, its
    // neighbours outside the escaped ranges as themselves.
    const struct {
        std::u16string in;
        std::u16string out;
    } cases[] = {
        {u"\u0000\u0001\u001F"s, u"\\u0000\\u0001\\u001f"},
        {u"\"\\\b\t\n\f\r/ ~", u"\\\"\\\\\\b\\t\\n\\f\\r/ ~"},
        {u"\u007f\u009f\u00a0\u00ac\u00ad\u00ae", u"\\u007f\\u009f\u00a0\u00ac\\u00ad\u00ae"},
        {u"\u05ff\u0600\u0604\u0605", u"\u05ff\\u0600\\u0604\u0605"},
        {u"\u070e\u070f\u0710\u17b3\u17b4\u17b5\u17b6",
         u"\u070e\\u070f\u0710\u17b3\\u17b4\\u17b5\u17b6"},
        {u"\u200b\u200c\u200f\u2010", u"\u200b\\u200c\\u200f\u2010"},
        {u"\u2027\u2028\u202f\u2030", u"\u2027\\u2028\\u202f\u2030"},
        {u"\u205f\u2060\u206f\u2070", u"\u205f\\u2060\\u206f\u2070"},
        {u"\ufefe\ufeff\uffef\ufff0\uffff\u4e2d", u"\ufefe\\ufeff\uffef\\ufff0\\uffff\u4e2d"},
        {u"\xd83d\xde00\xdc00", u"\xd83d\xde00\xdc00"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(WriteJson(JsonValue(in)), u"\"" + out + u"\"");
    }
}

// Elements added by resize are unset and are written as null inside an array. An unset member is
// left out of an object, while an explicit Null member is kept. An unset value on its own writes
// as empty text.
TEST(JsonForm, HolesAndMissingMembers) {
    JsonValue array = JsonValue::EmptyArray();
    array.Array().resize(2);
    array.Array().push_back(JsonValue(true));
    EXPECT_EQ(WriteJson(array), u"[null,null,true]");
    JsonValue object = JsonValue::EmptyObject();
    object.Members().Set(u"gone", JsonValue());
    object.Members().Set(u"kept", JsonValue::Null());
    EXPECT_EQ(WriteJson(object), u"{\"kept\":null}");
    EXPECT_EQ(WriteJson(JsonValue()), u"");
}

}  // namespace
}  // namespace mvaddr

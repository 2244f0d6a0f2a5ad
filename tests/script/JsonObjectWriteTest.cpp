/*
 * Checks how JsonObject writes and reads members addressed by a path of dotted names and bracketed
 * indexes. Plain setters store text, a flag reads the value as JSON, SetMemberRaw always reads it
 * as JSON, and SetMemberNumber rounds the number before storing it. Copy shares one document
 * between objects. MemberObject instead gives a detached copy, and Destroy leaves an object that
 * accepts calls but keeps nothing. Parsing and every setter share a nesting cap of 512 levels, so
 * a setter cannot build a document that a later parse would refuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "script/JsonObject.h"

namespace mvaddr {
namespace {

TEST(JsonObjectWrite, SetMemberKeepsEveryCharacter) {
    JsonObject json;
    // The value mixes an apostrophe, a backslash, double quotes, CR LF and double-byte bytes. The
    // JSON form on the next lines escapes only the backslash, the quotes, CR and LF; the
    // apostrophe and the high bytes go out unchanged.
    const Text value = "it's a \\ \"quote\"\r\nand \xD6\xD0\xCE\xC4";  // 中文
    json.SetMember("v", value);
    EXPECT_EQ(json.MemberText("v"), value);
    EXPECT_EQ(json.MemberJson("v"), "\"it's a \\\\ \\\"quote\\\"\\r\\nand \xD6\xD0\xCE\xC4\"");
}

TEST(JsonObjectWrite, SetMemberAsObject) {
    JsonObject json;
    // The third argument reads the value as JSON, and empty text then stands for an empty object
    // rather than a refusal.
    json.SetMember("o", "", true);
    EXPECT_EQ(json.MemberJson("o"), "{}");
    json.SetMember("o.list", "[1,{\"a\":null}]", true);
    // Text that is not one JSON value is refused and adds nothing. The expected document at the
    // end has neither "bad" nor "code".
    json.SetMember("o.bad", "{not json}", true);
    json.SetMember("o.code", "alert(1)", true);
    EXPECT_EQ(json.ToText(), "{\"o\":{\"list\":[1,{\"a\":null}]}}");
}

TEST(JsonObjectWrite, SettersCreateOnlyTheLastStep) {
    JsonObject json;
    ASSERT_TRUE(json.Parse("{\"a\":{\"b\":1},\"list\":[0],\"s\":\"x\",\"n\":null}"));
    json.SetMember("a.c", "new");             // added after the existing members
    json.SetMember("a.b", "replaced");        // keeps its place
    json.SetMember("missing.x", "no");        // earlier step missing
    json.SetMember("n.x", "no");              // through null
    json.SetMember("s.x", "no");              // a name on a string
    json.SetMember("list.x", "no");           // a name on an array
    // Index 3 on a one-element list leaves holes at 1 and 2. The next line fills index 1, so only
    // index 2 still prints as null.
    json.SetMember("list[3]", "far");         // lengthens with holes
    json.SetMember("list[\"1\"]", "quoted");  // a quoted index is an index
    // Neither a space nor an empty path parses as a path, so both calls leave the document alone.
    json.SetMember("bad path", "no");         // not a path
    json.SetMember("", "no");
    // None of the "no" values appear: a setter fails when a step before the last is missing, null,
    // a string or an array asked for a name.
    EXPECT_EQ(json.ToText(),
              "{\"a\":{\"b\":\"replaced\",\"c\":\"new\"},\"list\":[0,\"quoted\",null,\"far\"],"
              "\"s\":\"x\",\"n\":null}");
}

TEST(JsonObjectWrite, SetMemberRaw) {
    JsonObject json;
    const struct {
        Text value;
        // An absent member has an empty JSON form, which is how a refused value shows here.
        Text form;  // "" when nothing may change
    } cases[] = {
        {"12.50", "12.5"},
        {"true", "true"},
        {"null", "null"},
        {"\"s\"", "\"s\""},
        {"[1,[2]]", "[1,[2]]"},
        {"{\"k\":{}}", "{\"k\":{}}"},
        {"", ""},
        {"s", ""},
        {"1 2", ""},
        {"function(){}", ""},
    };
    for (const auto& [value, form] : cases) {
        // Each case starts from an empty object, so a refused value cannot leave an earlier case's
        // member visible.
        json.Reset(kJsonTypeObject);
        // The value must be exactly one JSON value, and numbers are rewritten in their shortest
        // form ("12.50" becomes 12.5). "s", "1 2" and "function(){}" fail that test and add
        // nothing.
        json.SetMemberRaw("m", value);
        EXPECT_EQ(json.MemberJson("m"), form) << value;
    }
}

TEST(JsonObjectWrite, SetMemberNumberRoundsToThirteenDigits) {
    JsonObject json;
    // In doubles 0.1 + 0.2 is slightly above 0.3. Rounded to 13 significant digits it becomes 0.3,
    // which also reads back as exactly 0.3 below.
    json.SetMemberNumber("sum", 0.1 + 0.2);
    json.SetMemberNumber("third", 1.0 / 3);
    json.SetMemberNumber("big", 1e21);
    // Infinity and NaN have no JSON form, so neither member appears in the expected text.
    json.SetMemberNumber("inf", std::numeric_limits<double>::infinity());
    json.SetMemberNumber("nan", std::nan(""));
    EXPECT_EQ(json.ToText(), "{\"sum\":0.3,\"third\":0.3333333333333,\"big\":1e+21}");
    EXPECT_EQ(json.MemberNumber("sum"), 0.3);
}

TEST(JsonObjectWrite, IntegersUpTo2To53AreStoredExactly) {
    const double limit = 9007199254740992.0;  // 2^53
    const struct {
        double number;
        Text form;
    } cases[] = {
        {1234567890123456.0, "1234567890123456"},
        {-1234567890123456.0, "-1234567890123456"},
        {limit, "9007199254740992"},
        {-limit, "-9007199254740992"},
        {limit - 1, "9007199254740991"},
        // Past 2^53, and for fractions, the 13-digit form stays.
        {limit + 2, "9007199254741000"},
        {1234567890123.5, "1234567890124"},
        {123456789012345.6, "123456789012300"},
    };
    // A fresh object per case keeps each member's form independent.
    for (const auto& [number, form] : cases) {
        // Worked examples: limit + 2 is 9007199254740994, which at 13 digits becomes
        // 9007199254741000; 123456789012345.6 keeps 1234567890123 and, since the next digit is 4,
        // drops the rest.
        JsonObject json;
        json.SetMemberNumber("n", number);
        EXPECT_EQ(json.MemberJson("n"), form) << form;
    }
    // Numbers given as JSON text are stored as they read.
    JsonObject json;
    ASSERT_TRUE(json.Parse("[]"));
    // Text passed with the JSON flag is parsed as written, so its 16 digits survive without the
    // 13-digit rounding. Push with an empty path appends to the root array.
    json.SetItem(0, "1234567890123456", true);
    json.Push("-9007199254740991", "", true);
    EXPECT_EQ(json.ToText(), "[1234567890123456,-9007199254740991]");
}

TEST(JsonObjectWrite, MemberNumberReadings) {
    JsonObject json;
    // String members convert only when the whole string is a number ("12", "1e3"), so "12 apples"
    // reads as 0. true reads as 1, and false, null, objects, arrays, missing members and paths
    // through null read as 0.
    ASSERT_TRUE(json.Parse(
        "{\"n\":-2.5,\"s\":\"12\",\"e\":\"1e3\",\"w\":\"12 apples\",\"t\":true,\"f\":false,"
        "\"z\":null,\"o\":{},\"a\":[5]}"));
    const struct {
        Text path;
        double number;
    } cases[] = {{"n", -2.5}, {"s", 12}, {"e", 1000}, {"w", 0},       {"t", 1},   {"f", 0},
                 {"z", 0},    {"o", 0},  {"a", 0},    {"missing", 0}, {"z.x", 0}, {"a[0]", 5}};
    for (const auto& [path, number] : cases) {
        EXPECT_EQ(json.MemberNumber(path), number) << path;
    }
}

TEST(JsonObjectWrite, DeleteMember) {
    JsonObject json;
    ASSERT_TRUE(json.Parse("{\"a\":1,\"b\":{\"c\":2},\"l\":[1,2,3]}"));
    // Deleting a missing member, or a member under one, leaves the document unchanged.
    json.DeleteMember("missing");
    json.DeleteMember("missing.c");
    json.DeleteMember("b.c");
    json.DeleteMember("a");
    json.DeleteMember("l[1]");  // leaves a hole, as deleting an element does
    EXPECT_EQ(json.ToText(), "{\"b\":{},\"l\":[1,null,3]}");
    // Count skips holes: three elements minus the deleted one gives 2, though the text still
    // prints three places.
    EXPECT_EQ(json.Count("l"), 2);
}

TEST(JsonObjectWrite, HasMember) {
    JsonObject json;
    // Falsy values that exist (false, 0, "") count as members. null counts as absent, as do a path
    // through it, an empty path and an empty step.
    ASSERT_TRUE(json.Parse("{\"z\":null,\"f\":false,\"n\":0,\"s\":\"\",\"o\":{\"k\":1}}"));
    for (const Text path : {"f", "n", "s", "o", "o.k"}) {
        EXPECT_TRUE(json.HasMember(path)) << path;
    }
    for (const Text path : {"z", "missing", "z.k", "", "o..k"}) {
        EXPECT_FALSE(json.HasMember(path)) << path;
    }
}

TEST(JsonObjectWrite, MemberObjectIsAnIndependentCopy) {
    JsonObject json;
    ASSERT_TRUE(json.Parse("{\"o\":{\"a\":[1,2]},\"s\":\"x\"}"));
    // MemberObject gives a detached copy, so the push into the copy and the setter on the source
    // below do not reach each other.
    JsonObject part = json.MemberObject("o");
    EXPECT_EQ(part.ToText(), "{\"a\":[1,2]}");
    // Without the JSON flag the pushed "3" is stored as a string.
    part.Push("3", "a");
    json.SetMember("o.b", "source only");
    EXPECT_EQ(part.ToText(), "{\"a\":[1,2,\"3\"]}");
    EXPECT_EQ(json.MemberJson("o"), "{\"a\":[1,2],\"b\":\"source only\"}");
    // A missing member gives a null object, and a string member gives its JSON string.
    EXPECT_EQ(json.MemberObject("missing").ToText(), "null");
    EXPECT_EQ(json.MemberObject("s").ToText(), "\"x\"");
}

TEST(JsonObjectWrite, MemberObjectTurnsHolesIntoNull) {
    JsonObject json;
    json.SetMember("list", "[]", true);
    // Setting index 2 of an empty list leaves holes at 0 and 1, so Count sees one element.
    json.SetMember("list[2]", "x");
    EXPECT_EQ(json.Count("list"), 1);
    // The copy turns the holes into real nulls, so its Count is 3.
    JsonObject copy = json.MemberObject("list");
    EXPECT_EQ(copy.ToText(), "[null,null,\"x\"]");
    EXPECT_EQ(copy.Count(), 3);
}

TEST(JsonObjectWrite, CopiesShareTheDocument) {
    auto source = std::make_unique<JsonObject>();
    // Copy shares the document, so writes through either object show in both. The document
    // outlives the object it was copied from.
    JsonObject copy = source->Copy();
    copy.SetMember("a", "from copy");
    EXPECT_EQ(source->MemberText("a"), "from copy");
    source->SetMember("b", "from source");
    source.reset();
    EXPECT_EQ(copy.ToText(), "{\"a\":\"from copy\",\"b\":\"from source\"}");
}

TEST(JsonObjectWrite, DestroyedObjectGivesEmptyResults) {
    JsonObject json;
    ASSERT_TRUE(json.Parse("{\"a\":1,\"l\":[1]}"));
    // After Destroy, parsing fails, setters and Reset do nothing, and every reader returns its
    // empty value.
    json.Destroy();
    EXPECT_FALSE(json.Parse("{\"a\":1}"));
    json.SetMember("a", "x");
    json.Push("x");
    json.Assign("x");
    json.Reset(kJsonTypeObject);
    EXPECT_EQ(json.ToText(), "");
    EXPECT_EQ(json.MemberText("a"), "");
    EXPECT_EQ(json.MemberNumber("a"), 0);
    EXPECT_EQ(json.Count(), 0);
    EXPECT_EQ(json.Item(0, "l"), "");
    EXPECT_FALSE(json.HasMember("a"));
    EXPECT_TRUE(json.MemberNames().empty());
    EXPECT_EQ(json.ValueType(), kJsonTypeOther);
    EXPECT_EQ(json.MemberObject("a").ToText(), "null");
}

// Builds depth levels of nested empty arrays, e.g. Nested(2) is "[[]]".
Text Nested(std::size_t depth) {
    return Text(depth, '[') + Text(depth, ']');
}

TEST(JsonObjectLimits, NestingIsCapped) {
    JsonObject json;
    EXPECT_TRUE(json.Parse(Nested(512)));
    EXPECT_EQ(json.ToText(), Nested(512));
    // 513 levels is one past the cap, and the long unclosed inputs are refused as well.
    EXPECT_FALSE(json.Parse(Nested(513)));
    EXPECT_FALSE(json.Parse(Text(1000000, '[')));
    EXPECT_FALSE(json.Parse(Text(500000, '{') + "\"a\":"));

    // Setters refuse to build a document deeper than a parse would accept.
    json.Reset(kJsonTypeObject);
    // The root object is level 1, so Nested(511) under "a" reaches exactly 512. Nested(512) under
    // "b" would reach 513 and is refused.
    json.SetMemberRaw("a", Nested(511));
    EXPECT_EQ(json.Count("a"), 1);
    json.SetMemberRaw("b", Nested(512));
    EXPECT_EQ(json.MemberNames(), (TextArray{"a"}));
    // Pushing into "a" starts at level 3, so Nested(511) would reach 513 and is refused, while
    // Nested(510) reaches exactly 512.
    json.Push(Nested(511), "a", true);
    EXPECT_EQ(json.Count("a"), 1);
    json.Push(Nested(510), "a", true);
    EXPECT_EQ(json.Count("a"), 2);
    json.Reset(kJsonTypeArray);
    // Under a root array at level 1, Nested(512) reaches 513 by either route, so the array stays
    // empty.
    json.SetItem(0, Nested(512), true);
    json.Push(Nested(512), "", true);
    EXPECT_EQ(json.ToText(), "[]");
}

}  // namespace
}  // namespace mvaddr

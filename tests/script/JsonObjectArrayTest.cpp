/*
 * Checks the array side of JsonObject: counting, pushing, reading, setting and removing items,
 * resetting to a given type code, assigning a whole value, listing member names and reporting
 * value types. Paths are dotted member names. A path that is missing, starts with a bracket or
 * leads through a non-container gives zero or empty results for most reads and changes nothing for
 * writes. Several cases check that an object with a member named map is still handled as an
 * object. Each test builds its document with Parse, SetMember or Reset and compares the ToText
 * output.
 */
#include <gtest/gtest.h>

#include "script/JsonObject.h"

namespace mvaddr {
namespace {

// Count gives the number of members of an object or elements of an array at the path. A scalar, a
// missing member, an empty step or a leading bracket gives 0.
TEST(JsonObjectArray, Count) {
    JsonObject json;
    EXPECT_EQ(json.Count(), 0);
    json.SetMember("a", "1");
    json.SetMember("b", "2");
    EXPECT_EQ(json.Count(), 2);
    // In raw mode the text is parsed, so "[1,[],{}]" becomes an array of three, with each nested
    // empty value counting as one element.
    json.SetMember("l", "[1,[],{}]", true);
    EXPECT_EQ(json.Count("l"), 3);
    for (const Text path : {"a", "missing", "missing.x", "[0]", "l..x"}) {
        EXPECT_EQ(json.Count(path), 0) << path;
    }
    json.Reset(kJsonTypeArray);
    EXPECT_EQ(json.Count(), 0);
}

TEST(JsonObjectArray, PushOntoEachKindOfTarget) {
    const struct {
        Text document;
        Text path;
        Text form;
    } cases[] = {
        {"{\"l\":[1]}", "l", "{\"l\":[1,\"v\"]}"},
        {"{\"o\":{\"k\":1}}", "o", "{\"o\":[\"v\"]}"},
        {"{\"s\":\"x\"}", "s", "{\"s\":[\"v\"]}"},
        {"{\"n\":0}", "n", "{\"n\":[\"v\"]}"},
        {"{\"f\":false}", "f", "{\"f\":[\"v\"]}"},
        {"{\"z\":null}", "z", "{\"z\":null}"},
        {"{}", "missing", "{}"},
        {"{}", "missing.x", "{}"},
        {"{}", "", "[\"v\"]"},
        {"[1]", "", "[1,\"v\"]"},
        // A member named "map" does not make an object an array.
        {"{\"m\":{\"map\":1}}", "m", "{\"m\":[\"v\"]}"},
        {"{\"map\":\"x\"}", "", "[\"v\"]"},
    };
    for (const auto& [document, path, form] : cases) {
        JsonObject json;
        ASSERT_TRUE(json.Parse(document));
        // Pushing "v" onto an array appends it. An object, string, number or false is replaced by
        // ["v"]. Null and missing targets are left as they are, and an empty path acts on the
        // root.
        json.Push("v", path);
        EXPECT_EQ(json.ToText(), form) << document << " " << path;
    }
}

TEST(JsonObjectArray, PushRaw) {
    JsonObject json;
    ASSERT_TRUE(json.Parse("{\"l\":[],\"s\":\"x\"}"));
    // The parsed object is appended as a nested value, not as text.
    json.Push("{\"a\":[true]}", "l", true);
    json.Push("not json", "l", true);
    json.Push("not json", "s", true);  // a text that does not parse leaves even a non-array
    // Empty text counts as text that does not parse.
    json.Push("", "s", true);
    EXPECT_EQ(json.ToText(), "{\"l\":[{\"a\":[true]}],\"s\":\"x\"}");
}

TEST(JsonObjectArray, Item) {
    JsonObject json;
    ASSERT_TRUE(json.Parse("{\"l\":[\"first\",2,null,{\"k\":\"v\"}],\"o\":{\"0\":\"zero\"}}"));
    const struct {
        int index;
        Text path;
        bool asJson;
        Text text;
    } cases[] = {
        {0, "l", false, "first"}, {0, "l", true, "\"first\""}, {1, "l", false, "2"},
        {2, "l", false, ""},      {2, "l", true, "null"},      {3, "l", true, "{\"k\":\"v\"}"},
        {4, "l", false, ""},      {-1, "l", false, ""},        {0, "missing", false, ""},
        {0, "o", false, "zero"},  {0, "", false, ""},          {0, "[0]", false, ""},
    };
    // Item reads by position in an array. On an object it reads the member named by the index's
    // digits, as {0, "o"} gives "zero". A null element reads as empty text but as null in JSON
    // form. An index out of range, a negative index, a missing path, a root with no member "0" and
    // a leading-bracket path all give empty text.
    for (const auto& [index, path, asJson, text] : cases) {
        EXPECT_EQ(json.Item(index, path, asJson), text) << index << " " << path;
    }
    // Parse replaces the document; with no path, Item reads the root.
    ASSERT_TRUE(json.Parse("[\"top\"]"));
    EXPECT_EQ(json.Item(0), "top");
}

TEST(JsonObjectArray, SetItemLengthensWithHoles) {
    JsonObject json;
    ASSERT_TRUE(json.Parse("[1,2]"));
    // Setting index 4 of a two-element array leaves holes at 2 and 3, which are written as null.
    json.SetItem(4, "x");
    json.SetItem(0, "{\"a\":1}", true);
    json.SetItem(1, "bad json", true);
    json.SetItem(-1, "negative");
    json.SetItem(2000000000, "too far");
    EXPECT_EQ(json.ToText(), "[{\"a\":1},2,null,null,\"x\"]");
    // Holes are not counted, so Count gives 3 and MemberNames lists only 0, 1 and 4. The invalid
    // raw text, the negative index and the index of two billion changed nothing.
    EXPECT_EQ(json.Count(), 3);
    EXPECT_EQ(json.MemberNames(), (TextArray{"0", "1", "4"}));
    json.Reset(kJsonTypeNull);
    // On a null document SetItem creates no array.
    json.SetItem(0, "x");
    EXPECT_EQ(json.ToText(), "null");
}

TEST(JsonObjectArray, RemoveItemSplices) {
    const struct {
        int index;
        Text form;
    } cases[] = {
        {0, "[\"b\",\"c\"]"},
        {1, "[\"a\",\"c\"]"},
        {-1, "[\"a\",\"b\"]"},
        {-3, "[\"b\",\"c\"]"},
        {-9, "[\"b\",\"c\"]"},
        {3, "[\"a\",\"b\",\"c\"]"},
        {2147483647, "[\"a\",\"b\",\"c\"]"},
        {-2147483647 - 1, "[\"b\",\"c\"]"},
    };
    // Negative indexes count back from the end and are clamped at the start: -1 removes "c", while
    // -3, -9 and INT_MIN all remove "a". An index at or past the length removes nothing.
    for (const auto& [index, form] : cases) {
        JsonObject json;
        ASSERT_TRUE(json.Parse("[\"a\",\"b\",\"c\"]"));
        json.RemoveItem(index);
        EXPECT_EQ(json.ToText(), form) << index;
    }
    JsonObject object;
    ASSERT_TRUE(object.Parse("{\"0\":\"x\"}"));
    // Unlike Item, RemoveItem leaves an object's member "0" alone.
    object.RemoveItem(0);
    EXPECT_EQ(object.ToText(), "{\"0\":\"x\"}");
}

TEST(JsonObjectArray, ResetCodes) {
    JsonObject json;
    json.Reset(kJsonTypeArray);
    EXPECT_EQ(json.ToText(), "[]");
    // Reset(3) gives the same empty array as Reset(kJsonTypeArray).
    json.Reset(3);
    EXPECT_EQ(json.ToText(), "[]");
    json.Reset(kJsonTypeNull);
    EXPECT_EQ(json.ToText(), "null");
    json.Reset(kJsonTypeObject);
    EXPECT_EQ(json.ToText(), "{}");
}

TEST(JsonObjectArray, Assign) {
    JsonObject json;
    // Plain text is stored as a JSON string, with its quotes escaped.
    json.Assign("plain \"text\"");
    EXPECT_EQ(json.ToText(), "\"plain \\\"text\\\"\"");
    json.Assign("[1,2]", true);
    // Raw text that does not parse, or is empty, leaves the array assigned just before it.
    json.Assign("not json", true);
    json.Assign("", true);
    EXPECT_EQ(json.ToText(), "[1,2]");
    // Empty plain text still assigns an empty string.
    json.Assign("");
    EXPECT_EQ(json.ToText(), "\"\"");
}

TEST(JsonObjectArray, MemberNames) {
    JsonObject json;
    EXPECT_TRUE(json.MemberNames().empty());
    ASSERT_TRUE(json.Parse(
        "{\"a\":1,\"b\":{\"x,y\":1,\"\":2,\"z\":3},\"n\":null,\"\xC3\xFB\xD7\xD6\":0}"));  // 名字
    // Names come in document order and only from the top level; the nested object's names are not
    // mixed in.
    EXPECT_EQ(json.MemberNames(), (TextArray{"a", "b", "n", "\xC3\xFB\xD7\xD6"}));
    EXPECT_EQ(json.MemberNames("b"), (TextArray{"x,y", "", "z"}));
    // A scalar, a null or a missing path gives an empty list.
    for (const Text path : {"a", "n", "missing", "missing.x"}) {
        EXPECT_TRUE(json.MemberNames(path).empty()) << path;
    }
}

// Being an array depends on the value itself, not on a member called map. Such an object counts
// its members, Item and RemoveItem treat it as no array, and Push replaces it with a real array.
TEST(JsonObjectArray, AMemberNamedMapMakesNoArray) {
    JsonObject json;
    ASSERT_TRUE(json.Parse("{\"map\":\"x\",\"l\":{\"map\":[1,2]}}"));
    EXPECT_EQ(json.ValueType(), kJsonTypeObject);
    EXPECT_EQ(json.ValueType("l"), kJsonTypeObject);
    EXPECT_EQ(json.Count("l"), 1);
    EXPECT_EQ(json.MemberNames("l"), TextArray{"map"});
    EXPECT_EQ(json.Item(0, "l"), "");
    json.RemoveItem(0);
    EXPECT_EQ(json.ToText(), "{\"map\":\"x\",\"l\":{\"map\":[1,2]}}");
    json.Push("v", "l");
    EXPECT_EQ(json.ToText(), "{\"map\":\"x\",\"l\":[\"v\"]}");
    EXPECT_EQ(json.ValueType("l"), kJsonTypeArray);
}

TEST(JsonObjectArray, MemberNamesKeepEachNameWhole) {
    JsonObject json;
    ASSERT_TRUE(json.Parse("{\"a,b\":1,\",\":2,\"c,\":3,\"\":4}"));
    EXPECT_EQ(json.MemberNames(), (TextArray{"a,b", ",", "c,", ""}));
    // Names are returned as separate entries, so names holding commas, and empty names, keep the
    // list as long as Count.
    EXPECT_EQ(json.MemberNames().size(), static_cast<std::size_t>(json.Count()));
}

TEST(JsonObjectArray, ValueType) {
    JsonObject json;
    // A fresh JsonObject is an empty object.
    EXPECT_EQ(json.ValueType(), kJsonTypeObject);
    ASSERT_TRUE(
        json.Parse("{\"s\":\"x\",\"n\":1,\"t\":true,\"f\":false,\"z\":null,\"l\":[],\"o\":{},"
                   "\"m\":{\"map\":\"yes\"}}"));
    const struct {
        Text path;
        int code;
    } cases[] = {
        {"s", kJsonTypeString},        {"n", kJsonTypeNumber},       {"t", kJsonTypeOther},
        {"f", kJsonTypeOther},         {"z", kJsonTypeNull},         {"l", kJsonTypeArray},
        {"o", kJsonTypeObject},        {"m", kJsonTypeObject},       {"missing", kJsonTypeNull},
        {"missing.x", kJsonTypeOther}, {"z.x", kJsonTypeOther},      {"s.x", kJsonTypeNull},
        {"[0]", kJsonTypeOther},       {"bad path", kJsonTypeOther},
    };
    for (const auto& [path, code] : cases) {
        // Booleans share kJsonTypeOther with paths that cannot be followed. A missing member of an
        // object reads as null, as does a member asked of a string. Stepping past a missing member
        // or through null gives kJsonTypeOther, as do a leading bracket and a name with a space.
        EXPECT_EQ(json.ValueType(path), code) << path;
    }
    json.Reset(kJsonTypeArray);
    EXPECT_EQ(json.ValueType(), kJsonTypeArray);
    json.Reset(kJsonTypeNull);
    EXPECT_EQ(json.ValueType(), kJsonTypeNull);
}

}  // namespace
}  // namespace mvaddr

/*
 * Checks how JsonObject parses text and reads members by path. Parse takes only strict JSON, and a
 * failure leaves the document null rather than keeping the old one. Parsed strings come out in
 * code page 936, with characters it lacks written as a question mark. Paths take dotted names and
 * numeric or quoted bracket steps, and a leading bracket is accepted only by MemberText and
 * MemberObject. The last test checks that each live JsonObject holds one count of the thread's COM
 * initialisation until it is destroyed.
 */
#include <gtest/gtest.h>

#include "script/ComScope.h"
#include "script/JsonObject.h"

namespace mvaddr {
namespace {

// A video-address answer as the parse worker gets it, in code page 936.
const Text kAnswer =
    "{\"error\":false,\"message\":\"\",\"videoName\":\"\xCA\xD3\xC6\xB5\","  // 视频
    "\"hcVideoUrl\":\"http://v.example/hc.mp4?sc=1&br=2\",\"hdVideoUrl\":\"\","
    "\"heVideoUrl\":null,\"list\":[{\"url\":\"a\"},{\"url\":\"b\"}],\"n\":12.5}";

// A fresh object, and one after Clear, both write as an empty object, not null.
TEST(JsonObjectRead, NewObjectIsAnEmptyObject) {
    JsonObject json;
    EXPECT_EQ(json.ToText(), "{}");
    json.SetMember("a", "1");
    json.Clear();
    EXPECT_EQ(json.ToText(), "{}");
}

TEST(JsonObjectRead, ReadsTheMembersOfAVideoAnswer) {
    JsonObject json;
    ASSERT_TRUE(json.Parse(kAnswer));
    // Strings come back without quotes; null and empty strings both read as empty text.
    EXPECT_EQ(json.MemberText("message"), "");
    EXPECT_EQ(json.MemberText("hcVideoUrl"), "http://v.example/hc.mp4?sc=1&br=2");
    EXPECT_EQ(json.MemberText("hdVideoUrl"), "");
    EXPECT_EQ(json.MemberText("heVideoUrl"), "");
    EXPECT_EQ(json.MemberText("videoName"), "\xCA\xD3\xC6\xB5");
    EXPECT_EQ(json.MemberText("list[1].url"), "b");
    EXPECT_EQ(json.MemberText("n"), "12.5");
    // Numbers and booleans read in their JSON spelling, and an object member reads as its JSON
    // text.
    EXPECT_EQ(json.MemberText("error"), "false");
    EXPECT_EQ(json.MemberText("list[0]"), "{\"url\":\"a\"}");
}

TEST(JsonObjectRead, MemberTextEmptyResults) {
    JsonObject json;
    ASSERT_TRUE(json.Parse("{\"a\":null,\"b\":{\"c\":1},\"s\":\"x\"}"));
    // Each of these reads as empty text: a step through null or a missing member, an empty path or
    // step, a name starting with a digit or holding a space, a bracket with a leading zero or no
    // close, and a property of a string such as length.
    for (const Text path : {"missing", "a", "missing.c", "a.c", "", "b..c", "b.", "1b", "b c",
                            "b[01]", "b[", "s.length", "da.b"}) {
        EXPECT_EQ(json.MemberText(path), "") << path;
    }
    EXPECT_EQ(json.MemberText("b.c"), "1");
}

TEST(JsonObjectRead, MemberTextAsJson) {
    JsonObject json;
    ASSERT_TRUE(json.Parse("{\"a\":null,\"s\":\"x\\\"y\",\"o\":{\"k\":[1,true]}}"));
    // With the JSON flag, null reads as "null" and a string keeps its quotes and escapes. A
    // missing member still gives empty text, so absence and null can be told apart.
    EXPECT_EQ(json.MemberText("a", true), "null");
    EXPECT_EQ(json.MemberText("missing", true), "");
    EXPECT_EQ(json.MemberText("s", true), "\"x\\\"y\"");
    EXPECT_EQ(json.MemberText("o", true), "{\"k\":[1,true]}");
}

TEST(JsonObjectRead, ParseFailureLeavesNull) {
    JsonObject json;
    // Anything but one complete JSON value fails, including the text "null" itself, a byte-order
    // mark, trailing text or comments, and script.
    for (const Text text : {"",
                            "null",
                            "{",
                            "{\"a\":1,}",
                            "[1,]",
                            "'a'",
                            "{a:1}",
                            "01",
                            "1.",
                            ".5",
                            "+1",
                            "0x10",
                            "NaN",
                            "Infinity",
                            "tru",
                            "[1] x",
                            "\"a\tb\"",
                            "\"\\x\"",
                            "\"\\u12g4\"",
                            "\xEF\xBB\xBF{}",
                            "{\"a\":1}/**/",
                            "alert(1)",
                            "[1,2",
                            "{\"a\" 1}"}) {
        // Each failure replaces a document that held a member.
        ASSERT_TRUE(json.Parse("{\"a\":1}"));
        EXPECT_FALSE(json.Parse(text)) << text;
        // The failed parse leaves the document null, so the member parsed just before is gone.
        EXPECT_EQ(json.ToText(), "null") << text;
        EXPECT_EQ(json.MemberText("a"), "") << text;
    }
}

TEST(JsonObjectRead, ParseAcceptsEveryJsonForm) {
    JsonObject json;
    const struct {
        Text text;
        Text form;
    } cases[] = {
        {" \t\r\n{ \"a\" : [ 1 , -0.5e1 , 2E+2 , 3e-1 ] } \n", "{\"a\":[1,-5,200,0.3]}"},
        {"\"just a string\"", "\"just a string\""},
        {"[]", "[]"},
        {"{}", "{}"},
        {"false", "false"},
        {"0", "0"},
        {"-0", "0"},
        {"1e400", "null"},
        {"[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\uD83D\\uDE00\"]",
         "[\"\\\"\\\\/\\b\\f\\n\\r\\t\xA8\xA6?\"]"},  // é in code page 936; the emoji has none
        {"{\"a\":1,\"b\":2,\"a\":3}", "{\"a\":3,\"b\":2}"},
        {"[\"\\u4e2d\\u6587\"]", "[\"\xD6\xD0\xCE\xC4\"]"},  // 中文
    };
    for (const auto& [text, form] : cases) {
        EXPECT_TRUE(json.Parse(text)) << text;
        EXPECT_EQ(json.ToText(), form) << text;
    }
}

TEST(JsonObjectRead, ParsedStringDocumentHasNoMembers) {
    JsonObject json;
    ASSERT_TRUE(json.Parse("\"message\""));
    // A string document has no members, so a path equal to its text reads nothing.
    EXPECT_EQ(json.MemberText("message"), "");
    EXPECT_EQ(json.ToText(), "\"message\"");
}

TEST(JsonObjectRead, LeadingBracketOnlyForMemberTextAndMemberObject) {
    JsonObject json;
    ASSERT_TRUE(json.Parse("[{\"url\":\"x\"},7]"));
    EXPECT_EQ(json.MemberText("[0].url"), "x");
    EXPECT_EQ(json.MemberText("[1]"), "7");
    EXPECT_EQ(json.MemberObject("[0]").ToText(), "{\"url\":\"x\"}");
    // MemberJson, MemberNumber, HasMember and every writer treat a leading-bracket path as no
    // path, so none of the writes below changes the document.
    EXPECT_EQ(json.MemberJson("[1]"), "");
    EXPECT_EQ(json.MemberNumber("[1]"), 0);
    EXPECT_FALSE(json.HasMember("[1]"));
    json.SetMember("[1]", "changed");
    json.SetMemberRaw("[1]", "8");
    json.DeleteMember("[0]");
    EXPECT_EQ(json.ToText(), "[{\"url\":\"x\"},7]");
}

TEST(JsonObjectRead, BracketStepsWithQuotedNames) {
    JsonObject json;
    ASSERT_TRUE(
        json.Parse("{\"a b\":{\"x.y\":\"1\",\"0\":\"zero\"},\"\xC3\xFB\xD7\xD6\":[\"n\"]}"));
    // A quoted bracket step names a member whatever characters it holds, escapes included, and a
    // bare index on an object names the member with those digits.
    EXPECT_EQ(json.MemberText("[\"a b\"][\"x.y\"]"), "1");
    EXPECT_EQ(json.MemberText("[\"a\\u0020b\"][0]"), "zero");    // an index names member "0"
    EXPECT_EQ(json.MemberText("\xC3\xFB\xD7\xD6[\"0\"]"), "n");  // 名字, element by quoted index
    // Trailing text after the last step, such as a space or a stray bracket, makes the whole path
    // fail.
    EXPECT_EQ(json.MemberText("[\"a b\"][\"x.y\"] "), "");
    EXPECT_EQ(json.MemberText("[\"a b\"]]"), "");
}

TEST(JsonObjectRead, HoldsOneCountOfTheThreadsRuntime) {
    const int before = ComInitCount();
    {
        JsonObject json;
        // Construction, Copy and MemberObject each add one to the thread's count, even
        // MemberObject on a missing member. Destroy or leaving the scope takes each count back.
        EXPECT_EQ(ComInitCount(), before + 1);
        JsonObject copy = json.Copy();
        EXPECT_EQ(ComInitCount(), before + 2);
        JsonObject member = json.MemberObject("a");
        EXPECT_EQ(ComInitCount(), before + 3);
        copy.Destroy();
        EXPECT_EQ(ComInitCount(), before + 2);
    }
    EXPECT_EQ(ComInitCount(), before);
}

}  // namespace
}  // namespace mvaddr

/*
 * Tests the JSON reader and writer that the design file is built on. ParseJson must keep member
 * order and the literal text of numbers, refuse each grammar fault with its own message, and place
 * a fault by line and column. FormatJson must produce the indented layout shown and read back to
 * an equal value.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/json_value.h"

namespace zerandi {
namespace {

TEST(ParseJson, ReadsValuesAndKeepsMemberOrderAndLiterals) {
    // Bytes before the object and the whitespace after them are skipped; the escapes, including a
    // surrogate pair, come out as UTF-8.
    const JsonParseResult r = ParseJson(
        "\xEF\xBB\xBF { \"b\": [1, -0.5e2, true, null], \"a\": \"x\\u00e9\\ud83d\\ude00\\n\", "
        "\"seed\": 18446744073709551615, \"tiny\": 0.000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001 }");
    ASSERT_TRUE(r.ok) << r.error;
    // Members stay in text order, b before a, not sorted.
    ASSERT_EQ(r.value.members.size(), 4u);
    EXPECT_EQ(r.value.members[0].first, "b");
    EXPECT_EQ(r.value.members[1].first, "a");
    // -0.5e2 reads as -50.
    EXPECT_EQ(r.value.Find("b")->items[1].number, -50);
    EXPECT_EQ(r.value.Find("a")->text, "x\xC3\xA9\xF0\x9F\x98\x80\n");
    // The largest 64-bit unsigned integer keeps its digits as text, which a double could not hold
    // exactly.
    EXPECT_EQ(r.value.Find("seed")->text, "18446744073709551615");
    // Below the smallest double is zero, not infinity.
    EXPECT_EQ(r.value.Find("tiny")->number, 0);
}

// Each case carries the exact message the parser gives, and 65 brackets are one more than the 64
// levels allowed.
TEST(ParseJson, RefusesWhatTheGrammarDoesNotAllow) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "unexpected end of the text"},
        {"{\"a\": 1,}", "a member name in double quotes expected"},
        {"[1, 2,]", "unexpected character"},
        {"{\"a\": 1, \"a\": 2}", "member \"a\" given twice"},
        {"{\"a\" 1}", "\":\" expected"},
        {"01", "text after the end of the value"},
        {"1.", "a digit expected after the decimal point"},
        {"1e", "a digit expected in the exponent"},
        {"+1", "unexpected character"},
        {"1e400", "number too large"},
        {"NaN", "unexpected character"},
        {"\"a\tb\"", "a control character inside a string"},
        {"\"\\x\"", "unknown escape"},
        {"\"\\ud800\"", "a high surrogate without its low half"},
        {"\"\\udc00\"", "a lone low surrogate"},
        {"\"\xC0\xAF\"", "text that is not UTF-8"},
        {"\"\xED\xA0\x80\"", "text that is not UTF-8"},
        {"\"abc", "a string without its closing quote"},
        {std::string(65, '[') + std::string(65, ']'), "nested more than 64 deep"},
        {"{} {}", "text after the end of the value"},
    };
    for (const auto& c : cases) {
        const JsonParseResult r = ParseJson(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
}

TEST(ParseJson, PlacesTheFaultByLineAndColumn) {
    const JsonParseResult r = ParseJson("{\n  \"a\": 1,\n  \"b\": tru\n}");
    ASSERT_FALSE(r.ok);
    EXPECT_EQ(r.line, 3u);
    EXPECT_EQ(r.column, 8u);
}

TEST(FormatJson, IndentsAndReadsBackToTheSameValue) {
    const std::string text =
        "{\"a\": {\"b\": [1, 2.5, \"x\"], \"c\": {}, \"d\": []}, \"e\": [{\"f\": null}], \"g\": 18446744073709551615E0}";
    const JsonParseResult r = ParseJson(text);
    ASSERT_TRUE(r.ok);
    // Arrays of plain values stay on one line, empty containers stay {} and [], and containers
    // holding objects are expanded with two-space indents. The number keeps its literal
    // 18446744073709551615E0.
    const std::string formatted = FormatJson(r.value);
    EXPECT_EQ(formatted,
              "{\n"
              "  \"a\": {\n"
              "    \"b\": [1, 2.5, \"x\"],\n"
              "    \"c\": {},\n"
              "    \"d\": []\n"
              "  },\n"
              "  \"e\": [\n"
              "    {\n"
              "      \"f\": null\n"
              "    }\n"
              "  ],\n"
              "  \"g\": 18446744073709551615E0\n"
              "}\n");
    const JsonParseResult again = ParseJson(formatted);
    ASSERT_TRUE(again.ok);
    // The formatted text reads back to a value equal to the first parse.
    EXPECT_EQ(again.value, r.value);
}

}  // namespace
}  // namespace zerandi

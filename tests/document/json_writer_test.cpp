/*
 * Checks JsonWriter's separators in nested containers and its string escaping (UTF-8 kept as is),
 * and that JsonNumber gives text that reads back to the same double, with null for infinities and
 * NaN.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "document/json_writer.h"

namespace zerandi {
namespace {

TEST(JsonWriter, PlacesCommasAndColons) {
    JsonWriter json;
    json.BeginObject();
    json.Key("a").Integer(1);
    // Each call returns the writer, so calls chain; empty containers still count as values and get
    // commas between them.
    json.Key("b").BeginArray().Null().Bool(true).Bool(false).BeginObject().EndObject().BeginArray().EndArray();
    json.EndArray();
    json.Key("c").String("x");
    json.EndObject();
    EXPECT_EQ(json.Text(), R"({"a":1,"b":[null,true,false,{},[]],"c":"x"})");
}

TEST(JsonWriter, EscapesStringsAndKeepsUtf8) {
    JsonWriter json;
    json.BeginArray().String("恢复点").String("a\"b\\c").String("line\nend\r\t").String(std::string("\x01\x1f\x7f", 3));
    json.EndArray();
    EXPECT_EQ(json.Text(), "[\"恢复点\",\"a\\\"b\\\\c\",\"line\\nend\\r\\t\",\"\\u0001\\u001f\\u007f\"]");
}

TEST(JsonWriter, NumbersReadBackExactly) {
    EXPECT_EQ(JsonNumber(5), "5");
    EXPECT_EQ(JsonNumber(5.1), "5.1");
    EXPECT_EQ(JsonNumber(-0.0), "-0");
    EXPECT_EQ(JsonNumber(1e16), "1e+16");
    EXPECT_EQ(JsonNumber(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(JsonNumber(std::nan("")), "null");
    for (double x : {9.048749999999998, 4.9e-324, 1.7976931348623157e308, 2.0 / 3, -123456.789}) {
        const std::string text = JsonNumber(x);
        double back = 0;
        // Exact equality holds only if the text round-trips, including the smallest subnormal and
        // the largest finite double.
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, x) << text;
    }
}

}  // namespace
}  // namespace zerandi

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zerandi {

// A JSON value read from text, kept as the text gave it: members in their
// order, numbers with their literal (so a whole number reads back exactly,
// beyond what a double holds).
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;  // a string's UTF-8 text, or a number's literal
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;

    static JsonValue Object() { return Of(Kind::Object); }
    static JsonValue Array() { return Of(Kind::Array); }
    static JsonValue String(std::string s);
    static JsonValue Number(double x);  // x must be finite
    static JsonValue WholeNumber(unsigned long long x);
    static JsonValue Bool(bool b);

    // The member named `name`, nullptr when there is none (or this is no object).
    const JsonValue* Find(std::string_view name) const;
    // Appends a member (the caller keeps names unique).
    JsonValue& Add(std::string name, JsonValue value);

    bool operator==(const JsonValue&) const = default;

private:
    static JsonValue Of(Kind k) {
        JsonValue v;
        v.kind = k;
        return v;
    }
};

std::string_view KindName(JsonValue::Kind kind);  // "a number", "an object", …

struct JsonParseResult {
    bool ok = false;
    JsonValue value;
    std::string error;        // what is wrong, when not ok
    std::size_t line = 0;     // where, 1-based, when not ok
    std::size_t column = 0;
};

// Strict RFC 8259 reading of a whole text: one value with blanks around it,
// strings of valid UTF-8, no duplicate member names, nesting at most 64 deep.
// A leading UTF-8 byte order mark is skipped.
JsonParseResult ParseJson(std::string_view text);

// The value through the JSON writer's indented layout, a newline at the end:
// one member or item per line, arrays of plain values on one line, empty
// objects and arrays as {} and [], numbers as their literals. The same value
// always gives the same text.
std::string FormatJson(const JsonValue& value);

}  // namespace zerandi

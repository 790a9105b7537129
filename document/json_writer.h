#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace zerandi {

// How a JsonWriter lays its text out.
enum class JsonLayout {
    Compact,   // one line, no blanks: {"a":1,"b":[1,2]} (the command line, the exports)
    Indented,  // two spaces a level, one member or item a line, "name": value (the design file)
};

// The project's one JSON writer: values are appended in order, commas, colons
// and (indented) line breaks are placed automatically. Strings are UTF-8 and
// written as they are, with quotes, backslashes and control characters
// escaped. Numbers keep full round-trip precision (shortest text that reads
// back as the same double).
class JsonWriter {
public:
    explicit JsonWriter(JsonLayout layout = JsonLayout::Compact) : layout_(layout) {}

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    // An array whose items stay on one line, ", " between them, in the indented
    // layout (for a short list of plain values); BeginArray in the compact one.
    JsonWriter& BeginInlineArray();
    JsonWriter& EndArray();
    JsonWriter& End();  // closes the innermost object or array

    // The name of the next member of the current object.
    JsonWriter& Key(std::string_view name);

    JsonWriter& String(std::string_view text);
    JsonWriter& Number(double x);  // a non-finite number is written as null
    JsonWriter& Number(bool) = delete;
    template <std::integral T>
    requires(!std::same_as<T, bool>) JsonWriter& Integer(T x) { return Literal(std::to_string(x)); }
    // A number kept as the literal it was read as (which may hold more than a
    // double), written as it stands; it must be a valid JSON number.
    JsonWriter& NumberLiteral(std::string_view literal);
    JsonWriter& Bool(bool b);
    JsonWriter& Null();

    const std::string& Text() const { return text_; }

private:
    struct Open {
        char closer;  // '}' or ']'
        bool inlineItems;
        bool hasMembers = false;
    };

    JsonWriter& Begin(char opener, char closer, bool inlineItems);
    JsonWriter& Literal(std::string_view text);
    void BeforeValue();
    void NextItem();
    void Quoted(std::string_view text);

    JsonLayout layout_;
    std::string text_;
    std::vector<Open> open_;  // the objects and arrays not yet closed, innermost last
    bool afterKey_ = false;
};

// The shortest decimal text that reads back as exactly x ("5", "5.1",
// "1e+16", "-0"); "inf", "-inf" or "nan" for a non-finite x.
std::string ShortestDecimal(double x);

// ShortestDecimal, but "null" for a non-finite x.
std::string JsonNumber(double x);

}  // namespace zerandi

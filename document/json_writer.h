#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace zerandi {

// A small streaming JSON writer: values are appended in order, commas and
// colons are placed automatically. Strings are UTF-8 and written as they are,
// with quotes, backslashes and control characters escaped. Numbers keep full
// round-trip precision (shortest text that reads back as the same double).
class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& End();  // closes the innermost object or array

    // The name of the next member of the current object.
    JsonWriter& Key(std::string_view name);

    JsonWriter& String(std::string_view text);
    JsonWriter& Number(double x);  // a non-finite number is written as null
    JsonWriter& Number(bool) = delete;
    template <std::integral T>
    requires(!std::same_as<T, bool>) JsonWriter& Integer(T x) { return Literal(std::to_string(x)); }
    JsonWriter& Bool(bool b);
    JsonWriter& Null();

    const std::string& Text() const { return text_; }

private:
    JsonWriter& Literal(const std::string& text);
    void BeforeValue();
    void Quoted(std::string_view text);

    std::string text_;
    std::vector<bool> hasMembers_;  // one per open object or array
    std::vector<char> closers_;     // '}' or ']' for each of them
    bool afterKey_ = false;
};

// The shortest decimal text that reads back as exactly x ("5", "5.1",
// "1e+16", "-0"); "inf", "-inf" or "nan" for a non-finite x.
std::string ShortestDecimal(double x);

// ShortestDecimal, but "null" for a non-finite x.
std::string JsonNumber(double x);

}  // namespace zerandi

/*
 * Builds compact JSON text in one string through chained calls. Containers open and close with
 * Begin/End pairs, and an object member is a Key followed by one value. Before writing anything,
 * each value call lets BeforeValue place the separating comma. A stack holds one flag per open
 * container, true once it has an element, and a key flag keeps a comma from landing between a key
 * and its value.
 */
#include "json_writer.h"

#include <charconv>
#include <cmath>

namespace zerandi::cli {

// Non-finite values have no JSON form, so they become null; to_chars without a format gives the
// shortest text that reads back as the same double.
std::string JsonNumber(double x) {
    if (!std::isfinite(x)) return "null";
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, res.ptr);
}

// After a key, the value follows the colon directly. Otherwise a comma goes before every element
// but the first of the innermost container, and a value outside any container gets none.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasMembers_.empty()) {
        if (hasMembers_.back()) text_ += ',';
        hasMembers_.back() = true;
    }
}

void JsonWriter::Quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    text_ += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"': text_ += "\\\""; break;
            case '\\': text_ += "\\\\"; break;
            case '\n': text_ += "\\n"; break;
            case '\r': text_ += "\\r"; break;
            case '\t': text_ += "\\t"; break;
            default:
                if (u < 0x20 || u == 0x7f) {
                    text_ += "\\u00";
                    text_ += kHex[u >> 4];
                    text_ += kHex[u & 0xf];
                } else {
                    text_ += c;
                }
        }
    }
    text_ += '"';
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    text_ += '{';
    hasMembers_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    hasMembers_.pop_back();
    text_ += '}';
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    text_ += '[';
    hasMembers_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    hasMembers_.pop_back();
    text_ += ']';
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    BeforeValue();
    Quoted(name);
    text_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    BeforeValue();
    Quoted(text);
    return *this;
}

JsonWriter& JsonWriter::Number(double x) {
    BeforeValue();
    text_ += JsonNumber(x);
    return *this;
}

JsonWriter& JsonWriter::Integer(long long x) {
    BeforeValue();
    text_ += std::to_string(x);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool b) {
    BeforeValue();
    text_ += b ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    text_ += "null";
    return *this;
}

}  // namespace zerandi::cli

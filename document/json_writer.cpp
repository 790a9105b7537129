#include "json_writer.h"

#include <charconv>
#include <cmath>

namespace zerandi {

std::string ShortestDecimal(double x) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, res.ptr);
}

std::string JsonNumber(double x) { return std::isfinite(x) ? ShortestDecimal(x) : "null"; }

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
    closers_.push_back('}');
    return *this;
}

JsonWriter& JsonWriter::EndObject() { return End(); }

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    text_ += '[';
    hasMembers_.push_back(false);
    closers_.push_back(']');
    return *this;
}

JsonWriter& JsonWriter::EndArray() { return End(); }

JsonWriter& JsonWriter::End() {
    hasMembers_.pop_back();
    text_ += closers_.back();
    closers_.pop_back();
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

JsonWriter& JsonWriter::Number(double x) { return Literal(JsonNumber(x)); }

JsonWriter& JsonWriter::Literal(const std::string& text) {
    BeforeValue();
    text_ += text;
    return *this;
}

JsonWriter& JsonWriter::Bool(bool b) { return Literal(b ? "true" : "false"); }

JsonWriter& JsonWriter::Null() { return Literal("null"); }

}  // namespace zerandi

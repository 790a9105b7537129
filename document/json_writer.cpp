/*
 * Builds JSON text by appending pieces in call order, with commas, colons and indented line breaks
 * placed for the caller. open_ tracks each unclosed object or array, innermost last, and whether
 * it already holds a member. Key sets afterKey_ so the value that follows lands straight after the
 * colon. Callers must keep JSON's order: a key before each object member, and one End per Begin.
 */
#include "json_writer.h"

#include <charconv>
#include <cmath>

namespace zerandi {

std::string ShortestDecimal(double x) {
    char buf[32];
    // With no format or precision given, to_chars writes the shortest text that reads back as
    // exactly x, and 32 bytes hold any such double.
    const auto res = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, res.ptr);
}

// JSON has no literal for infinity or NaN, so those become null.
std::string JsonNumber(double x) { return std::isfinite(x) ? ShortestDecimal(x) : "null"; }

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    NextItem();
}

// The separator before a member or an item of the innermost open object or array.
void JsonWriter::NextItem() {
    if (open_.empty()) return;
    Open& o = open_.back();
    if (o.hasMembers) text_ += ',';
    if (layout_ == JsonLayout::Indented) {
        if (!o.inlineItems) {
            text_ += '\n';
            // The indent is two spaces per open level, counting this container, so an item at
            // depth 2 gets four spaces.
            text_.append(2 * open_.size(), ' ');
        } else if (o.hasMembers) {
            text_ += ' ';
        }
    }
    o.hasMembers = true;
}

void JsonWriter::Quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    text_ += '"';
    for (const char c : text) {
        // Bytes from 0x80 up may read as negative chars, so the unsigned copy keeps them out of
        // the control range and UTF-8 passes through unchanged.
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

JsonWriter& JsonWriter::Begin(char opener, char closer, bool inlineItems) {
    BeforeValue();
    text_ += opener;
    open_.push_back({closer, inlineItems});
    return *this;
}

JsonWriter& JsonWriter::BeginObject() { return Begin('{', '}', false); }
JsonWriter& JsonWriter::EndObject() { return End(); }
JsonWriter& JsonWriter::BeginArray() { return Begin('[', ']', false); }
JsonWriter& JsonWriter::BeginInlineArray() { return Begin('[', ']', true); }
JsonWriter& JsonWriter::EndArray() { return End(); }

JsonWriter& JsonWriter::End() {
    const Open o = open_.back();
    open_.pop_back();
    // An object or array must be open here. After the pop, open_.size() is the parent's depth, so
    // the closer lines up with the line that opened it. An empty container or an inline array
    // closes on the same line, giving {} or [1, 2].
    if (layout_ == JsonLayout::Indented && o.hasMembers && !o.inlineItems) {
        text_ += '\n';
        text_.append(2 * open_.size(), ' ');
    }
    text_ += o.closer;
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view name) {
    NextItem();
    Quoted(name);
    text_ += layout_ == JsonLayout::Indented ? ": " : ":";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
    BeforeValue();
    Quoted(text);
    return *this;
}

JsonWriter& JsonWriter::Number(double x) { return Literal(JsonNumber(x)); }

JsonWriter& JsonWriter::NumberLiteral(std::string_view literal) { return Literal(literal); }

JsonWriter& JsonWriter::Literal(std::string_view text) {
    BeforeValue();
    text_ += text;
    return *this;
}

JsonWriter& JsonWriter::Bool(bool b) { return Literal(b ? "true" : "false"); }

JsonWriter& JsonWriter::Null() { return Literal("null"); }

}  // namespace zerandi

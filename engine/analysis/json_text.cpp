/*
 * Builds JSON text by appending to one string through chained calls. Every value and every Open
 * first goes through Separate, which writes a comma unless needComma_ was cleared. Open and Key
 * clear it, so the first element of a container and the value after a key get no comma. open_
 * stacks the closing bracket of each Open, so each Close must match an earlier Open, innermost
 * first.
 */
#include "json_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zerandi::analysis {

std::string ShortestNumber(double x) {
    char buffer[32];
    // Without a format argument, to_chars writes the shortest text that reads back to the same
    // double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, result.ptr);
}

void JsonText::Separate() {
    if (needComma_) text_ += ',';
    needComma_ = true;
}

JsonText& JsonText::Open(char bracket) {
    Separate();
    text_ += bracket;
    // Any bracket other than '{' is closed with ']'.
    open_.push_back(bracket == '{' ? '}' : ']');
    needComma_ = false;
    return *this;
}

JsonText& JsonText::Close() {
    text_ += open_.back();
    open_.pop_back();
    needComma_ = true;
    return *this;
}

JsonText& JsonText::Key(std::string_view key) {
    // The key goes through Value so that it is separated and escaped like any string. Clearing
    // needComma_ afterwards keeps a comma out between the colon and the member's value.
    Value(key);
    text_ += ':';
    needComma_ = false;
    return *this;
}

JsonText& JsonText::Value(std::string_view s) {
    Separate();
    text_ += '"';
    for (char c : s) {
        switch (c) {
            case '"': text_ += "\\\""; break;
            case '\\': text_ += "\\\\"; break;
            case '\n': text_ += "\\n"; break;
            case '\r': text_ += "\\r"; break;
            case '\t': text_ += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    text_ += escaped;
                } else {
                    text_ += c;
                }
        }
    }
    text_ += '"';
    return *this;
}

JsonText& JsonText::Value(double number) {
    // JSON has no infinity or NaN, so these are written as null.
    if (!std::isfinite(number)) return Null();
    Separate();
    text_ += ShortestNumber(number);
    return *this;
}

JsonText& JsonText::Value(long long number) {
    Separate();
    text_ += std::to_string(number);
    return *this;
}

JsonText& JsonText::Value(unsigned long long number) {
    Separate();
    text_ += std::to_string(number);
    return *this;
}

JsonText& JsonText::Value(bool flag) {
    Separate();
    text_ += flag ? "true" : "false";
    return *this;
}

JsonText& JsonText::Null() {
    Separate();
    text_ += "null";
    return *this;
}

}  // namespace zerandi::analysis

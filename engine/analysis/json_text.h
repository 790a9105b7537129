#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zerandi::analysis {

// Builds compact JSON text in order; separators are placed automatically.
// Numbers are written in the shortest form that reads back exactly; a
// non-finite number becomes null.
class JsonText {
public:
    JsonText& Open(char bracket);  // '{' or '['
    JsonText& Close();
    JsonText& Key(std::string_view key);
    JsonText& Value(std::string_view text);
    JsonText& Value(const char* text) { return Value(std::string_view(text)); }
    JsonText& Value(double number);
    JsonText& Value(long long number);
    JsonText& Value(unsigned long long number);
    JsonText& Value(bool flag);
    JsonText& Null();

    const std::string& Text() const { return text_; }

private:
    void Separate();

    std::string text_;
    std::vector<char> open_;  // closing brackets of the open containers
    bool needComma_ = false;
};

// Shortest round-trip decimal text of a finite double.
std::string ShortestNumber(double x);

}  // namespace zerandi::analysis

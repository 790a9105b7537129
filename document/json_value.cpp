/*
 * Builds, reads and writes the JSON values the design file is made of. ParseJson runs a
 * recursive-descent Parser that keeps object members in file order, refuses a name given twice,
 * keeps each number's literal text beside its double, checks the escapes and UTF-8 inside strings,
 * and caps nesting at 64 levels. The first failure's message and offset become a line and column.
 * FormatJson walks a value through an indented JsonWriter, writing a number's kept text whenever
 * it has one, so parsed literals and whole numbers come back digit for digit.
 */
#include "json_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_set>

#include "json_writer.h"

namespace zerandi {

JsonValue JsonValue::String(std::string s) {
    JsonValue v = Of(Kind::String);
    v.text = std::move(s);
    return v;
}

JsonValue JsonValue::Number(double x) {
    JsonValue v = Of(Kind::Number);
    v.number = x;
    // The text is the double's shortest decimal, which Write prints in place of the double.
    v.text = ShortestDecimal(x);
    return v;
}

// The text keeps the exact integer even where the double cannot. 9007199254740993 becomes
// 9007199254740992 as a double but is written back as given.
JsonValue JsonValue::WholeNumber(unsigned long long x) {
    JsonValue v = Of(Kind::Number);
    v.number = static_cast<double>(x);
    v.text = std::to_string(x);
    return v;
}

JsonValue JsonValue::Bool(bool b) {
    JsonValue v = Of(Kind::Bool);
    v.boolean = b;
    return v;
}

// Linear, returning the first match. The parser refuses a repeated name, so a parsed object has at
// most one.
const JsonValue* JsonValue::Find(std::string_view name) const {
    for (const auto& [key, value] : members)
        if (key == name) return &value;
    return nullptr;
}

// Appends without looking for the name. Writer::Closed guards against repeats before it adds kept
// members.
JsonValue& JsonValue::Add(std::string name, JsonValue value) {
    members.emplace_back(std::move(name), std::move(value));
    return members.back().second;
}

std::string_view KindName(JsonValue::Kind kind) {
    switch (kind) {
    case JsonValue::Kind::Null: return "null";
    case JsonValue::Kind::Bool: return "true or false";
    case JsonValue::Kind::Number: return "a number";
    case JsonValue::Kind::String: return "a string";
    case JsonValue::Kind::Array: return "an array";
    case JsonValue::Kind::Object: return "an object";
    }
    return "a value";
}

namespace {

constexpr int kMostDepth = 64;

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    // A leading UTF-8 byte order mark is skipped. After the one value only blanks may follow, so
    // "1 2" fails as text after the end.
    JsonParseResult Run() {
        JsonParseResult result;
        if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
        SkipBlanks();
        if (!Value(result.value, 0)) return Failed();
        SkipBlanks();
        if (pos_ != text_.size()) {
            Fail("text after the end of the value");
            return Failed();
        }
        result.ok = true;
        return result;
    }

private:
    // Only the first failure is kept, with the position where it was found. The callers above
    // return false as they unwind without overwriting it.
    bool Fail(std::string message) {
        if (error_.empty()) {
            error_ = std::move(message);
            errorAt_ = pos_;
        }
        return false;
    }

    JsonParseResult Failed() const {
        JsonParseResult r;
        r.error = error_;
        r.line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < errorAt_ && i < text_.size(); ++i)
            if (text_[i] == '\n') {
                ++r.line;
                lineStart = i + 1;
            }
        r.column = errorAt_ - lineStart + 1;
        return r;
    }

    // The depth is bounded so that reading (and everything that walks the
    // value afterwards) recurses at most that deep, whatever the file holds.
    bool TooDeep() { return Fail("nested more than " + std::to_string(kMostDepth) + " deep"); }

    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return text_[pos_]; }

    void SkipBlanks() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++pos_;
    }

    // substr stops at the text's end, so a cut-off word such as "tru" at the end fails instead of
    // reading past it.
    bool Literal(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return Fail("unexpected character");
        pos_ += word.size();
        return true;
    }

    // Depth grows only on entering an object or array, so 64 nested levels are accepted and the
    // 65th fails. Any other first character is tried as a number.
    bool Value(JsonValue& v, int depth) {
        if (AtEnd()) return Fail("unexpected end of the text");
        switch (Peek()) {
        case '{': return Object(v, depth + 1);
        case '[': return Array(v, depth + 1);
        case '"':
            v.kind = JsonValue::Kind::String;
            return String(v.text);
        case 't':
            v = JsonValue::Bool(true);
            return Literal("true");
        case 'f':
            v = JsonValue::Bool(false);
            return Literal("false");
        case 'n':
            v = JsonValue();
            return Literal("null");
        default: return Number(v);
        }
    }

    bool Object(JsonValue& v, int depth) {
        if (depth > kMostDepth) return TooDeep();
        v = JsonValue::Object();
        // The names so far, so that a repeated one is found in constant time
        // and a wide object reads in time linear in its size.
        std::unordered_set<std::string> names;
        ++pos_;
        SkipBlanks();
        if (!AtEnd() && Peek() == '}') {
            ++pos_;
            return true;
        }
        while (true) {
            SkipBlanks();
            if (AtEnd()) return Fail("unexpected end of the text");
            // After a comma a '}' fails here, so a trailing comma in an object is refused.
            if (Peek() != '"') return Fail("a member name in double quotes expected");
            const std::size_t nameAt = pos_;
            std::string name;
            if (!String(name)) return false;
            if (!names.insert(name).second) {
                // The position goes back to the name's opening quote, so the error points at the
                // repeated name.
                pos_ = nameAt;
                return Fail("member \"" + name + "\" given twice");
            }
            SkipBlanks();
            if (AtEnd() || Peek() != ':') return Fail("\":\" expected");
            ++pos_;
            SkipBlanks();
            JsonValue member;
            if (!Value(member, depth)) return false;
            v.Add(std::move(name), std::move(member));
            SkipBlanks();
            if (AtEnd()) return Fail("unexpected end of the text");
            if (Peek() == '}') {
                ++pos_;
                return true;
            }
            if (Peek() != ',') return Fail("\",\" or \"}\" expected");
            ++pos_;
        }
    }

    bool Array(JsonValue& v, int depth) {
        if (depth > kMostDepth) return TooDeep();
        v = JsonValue::Array();
        ++pos_;
        SkipBlanks();
        if (!AtEnd() && Peek() == ']') {
            ++pos_;
            return true;
        }
        while (true) {
            SkipBlanks();
            JsonValue item;
            // After a comma a ']' is tried as a value and fails as an unexpected character, so a
            // trailing comma in an array is refused too.
            if (!Value(item, depth)) return false;
            v.items.push_back(std::move(item));
            SkipBlanks();
            if (AtEnd()) return Fail("unexpected end of the text");
            if (Peek() == ']') {
                ++pos_;
                return true;
            }
            if (Peek() != ',') return Fail("\",\" or \"]\" expected");
            ++pos_;
        }
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    // Whether a valid JSON number literal lies below 1 in magnitude: the
    // place of its first significant digit plus its exponent, with the
    // exponent saturated (it only has to tell huge from tiny).
    static bool BelowOne(std::string_view literal) {
        const std::size_t e = literal.find_first_of("eE");
        const std::string_view mantissa = literal.substr(0, e);
        long long place = 0;  // decimal exponent of the first significant digit
        const std::size_t point = mantissa.find('.');
        const std::size_t intEnd = point == std::string_view::npos ? mantissa.size() : point;
        const std::size_t firstInt = mantissa.find_first_of("123456789");
        if (firstInt != std::string_view::npos && firstInt < intEnd) {
            place = static_cast<long long>(intEnd - firstInt) - 1;
        } else if (firstInt != std::string_view::npos) {
            // For "0.00012e3" the '1' sits at index 5 and the point at 1, so place is -4. The
            // exponent is 3, and the sum of -1 means the value is below one.
            place = -static_cast<long long>(firstInt - point);
        } else {
            return true;  // all zeros
        }
        long long exponent = 0;
        if (e != std::string_view::npos) {
            std::string_view digits = literal.substr(e + 1);
            const bool negative = !digits.empty() && digits.front() == '-';
            if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
            // Saturating at a million keeps a long run of exponent digits from overflowing the
            // sum.
            for (char c : digits) exponent = std::min(exponent * 10 + (c - '0'), 1000000LL);
            if (negative) exponent = -exponent;
        }
        return place + exponent < 0;
    }

    // Follows JSON's grammar: a lone '0' or digits with no leading zero, so "01" reads as 0 and
    // the '1' then fails the caller. The literal's text is kept for exact writing and for
    // whole-number checks.
    bool Number(JsonValue& v) {
        const std::size_t start = pos_;
        if (!AtEnd() && Peek() == '-') ++pos_;
        if (AtEnd() || !IsDigit(Peek())) return Fail("unexpected character");
        if (Peek() == '0') ++pos_;
        else
            while (!AtEnd() && IsDigit(Peek())) ++pos_;
        if (!AtEnd() && Peek() == '.') {
            ++pos_;
            if (AtEnd() || !IsDigit(Peek())) return Fail("a digit expected after the decimal point");
            while (!AtEnd() && IsDigit(Peek())) ++pos_;
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            ++pos_;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++pos_;
            if (AtEnd() || !IsDigit(Peek())) return Fail("a digit expected in the exponent");
            while (!AtEnd() && IsDigit(Peek())) ++pos_;
        }
        v = JsonValue();
        v.kind = JsonValue::Kind::Number;
        v.text = std::string(text_.substr(start, pos_ - start));
        const auto [end, ec] = std::from_chars(v.text.data(), v.text.data() + v.text.size(), v.number);
        if (ec == std::errc::result_out_of_range) {
            // Too large for a double is refused; too small reads as zero.
            if (!BelowOne(v.text)) {
                pos_ = start;
                return Fail("number too large");
            }
            // An underflow keeps its sign, giving -0.0 for a negative literal.
            v.number = v.text.front() == '-' ? -0.0 : 0.0;
        } else if (ec != std::errc() || end != v.text.data() + v.text.size()) {
            // The position goes back to the literal's start, so the error points at the number.
            pos_ = start;
            return Fail("not a number");
        }
        return true;
    }

    bool Hex4(unsigned& code) {
        // Four characters must remain, and they are consumed as they are checked.
        if (text_.size() - pos_ < 4) return Fail("four hexadecimal digits expected after \\u");
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            code <<= 4;
            if (c >= '0' && c <= '9') code |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') code |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') code |= static_cast<unsigned>(c - 'A' + 10);
            else return Fail("four hexadecimal digits expected after \\u");
        }
        return true;
    }

    // Codes arrive here at most 0x10FFFF and never as a lone surrogate, because Escape refuses
    // those. The four branches are UTF-8's one- to four-byte encodings.
    static void AppendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool Escape(std::string& out) {
        if (AtEnd()) return Fail("unexpected end of the text");
        const char c = text_[pos_++];
        switch (c) {
        case '"': out += '"'; return true;
        case '\\': out += '\\'; return true;
        case '/': out += '/'; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        // Stepping back makes the error point at the escape letter.
        default: --pos_; return Fail("unknown escape");
        }
        unsigned code = 0;
        if (!Hex4(code)) return false;
        // A low surrogate without a high one before it is refused.
        if (code >= 0xDC00 && code <= 0xDFFF) return Fail("a lone low surrogate");
        if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (text_.substr(pos_, 2) != "\\u") return Fail("a high surrogate without its low half");
            pos_ += 2;
            if (!Hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Fail("a high surrogate without its low half");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, code);
        return true;
    }

    // One UTF-8 sequence, checked: no overlong forms, no surrogates, at most U+10FFFF.
    bool Utf8(std::string& out) {
        const auto lead = static_cast<unsigned char>(text_[pos_]);
        int extra = 0;
        unsigned code = 0, least = 0;
        // C0 and C1 could only start overlong two-byte forms, so they are never valid leads. For
        // three and four bytes, least catches overlong forms after decoding, and F4 is the highest
        // lead that can stay within U+10FFFF.
        if (lead >= 0xC2 && lead <= 0xDF) extra = 1, code = lead & 0x1Fu, least = 0x80;
        else if (lead >= 0xE0 && lead <= 0xEF) extra = 2, code = lead & 0x0Fu, least = 0x800;
        else if (lead >= 0xF0 && lead <= 0xF4) extra = 3, code = lead & 0x07u, least = 0x10000;
        else return Fail("text that is not UTF-8");
        // The lead and all of its continuation bytes must fit in what is left of the text.
        if (text_.size() - pos_ <= static_cast<std::size_t>(extra)) return Fail("text that is not UTF-8");
        for (int i = 1; i <= extra; ++i) {
            const auto next = static_cast<unsigned char>(text_[pos_ + static_cast<std::size_t>(i)]);
            if ((next & 0xC0) != 0x80) return Fail("text that is not UTF-8");
            code = (code << 6) | (next & 0x3Fu);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return Fail("text that is not UTF-8");
        // The checked bytes are copied unchanged.
        out.append(text_.substr(pos_, static_cast<std::size_t>(extra) + 1));
        pos_ += static_cast<std::size_t>(extra) + 1;
        return true;
    }

    bool String(std::string& out) {
        out.clear();
        ++pos_;  // the opening quote
        while (true) {
            if (AtEnd()) return Fail("a string without its closing quote");
            const char c = Peek();
            const auto u = static_cast<unsigned char>(c);
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c == '\\') {
                ++pos_;
                if (!Escape(out)) return false;
            } else if (u < 0x20) {
                // JSON requires raw control characters to be escaped, so one below 0x20 inside a
                // string fails.
                return Fail("a control character inside a string");
            } else if (u < 0x80) {
                out += c;
                ++pos_;
            } else if (!Utf8(out)) {
                return false;
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
    std::size_t errorAt_ = 0;
};

bool IsScalar(const JsonValue& v) {
    return v.kind != JsonValue::Kind::Array && v.kind != JsonValue::Kind::Object;
}

void Write(const JsonValue& v, JsonWriter& out) {
    switch (v.kind) {
    case JsonValue::Kind::Null: out.Null(); return;
    case JsonValue::Kind::Bool: out.Bool(v.boolean); return;
    case JsonValue::Kind::Number:
        // A number built by setting number alone, without text, falls back to the writer's own
        // formatting.
        if (v.text.empty()) out.Number(v.number);
        else out.NumberLiteral(v.text);
        return;
    case JsonValue::Kind::String: out.String(v.text); return;
    // all_of is true for an empty array, so [] is printed inline too.
    case JsonValue::Kind::Array:
        // A short list of plain values reads best on one line.
        if (std::all_of(v.items.begin(), v.items.end(), IsScalar)) out.BeginInlineArray();
        else out.BeginArray();
        for (const JsonValue& item : v.items) Write(item, out);
        out.EndArray();
        return;
    case JsonValue::Kind::Object:
        out.BeginObject();
        for (const auto& [name, value] : v.members) {
            out.Key(name);
            Write(value, out);
        }
        out.EndObject();
        return;
    }
}

}  // namespace

JsonParseResult ParseJson(std::string_view text) { return Parser(text).Run(); }

std::string FormatJson(const JsonValue& value) {
    JsonWriter out(JsonLayout::Indented);
    Write(value, out);
    // The text ends with a newline.
    return out.Text() + '\n';
}

}  // namespace zerandi

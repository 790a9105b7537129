/*
 * Parses and checks the pieces of a command line shared by every command: whole numbers, ranged
 * decimals, options and FIELD=VALUE assignments. Each failure is thrown as a UsageError whose
 * one-line message quotes the offending text and, where it helps, lists what would have been
 * accepted.
 */
#include "arguments.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace zerandi::cli {

namespace {

// Joins the unit names in English: three choices A, B, C give "A, B or C"; a single choice gets no
// separator.
std::string UnitChoiceList() {
    std::string list;
    for (std::size_t i = 0; i < kUnitChoices.size(); ++i) {
        if (i > 0) list += i + 1 == kUnitChoices.size() ? " or " : ", ";
        list += kUnitChoices[i];
    }
    return list;
}

}  // namespace

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

// from_chars takes no leading '+' or space, so "+5" and " 5" give nullopt; it does parse "inf" and
// "nan", which the isfinite test then refuses.
std::optional<double> ParseFiniteNumber(std::string_view text) {
    double x = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), x);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(x)) return std::nullopt;
    return x;
}

// Only the second character decides, so "-5" and "-.5" stay numbers; a lone "-" is not an option
// either.
bool IsOption(std::string_view arg) {
    if (arg.size() < 2 || arg.front() != '-') return false;
    const auto next = static_cast<unsigned char>(arg[1]);
    return !(std::isdigit(next) || next == '.');
}

// Without an '=' the find gives npos, so the name is the whole argument, and npos + 1 wraps to 0,
// so the value is the whole argument too.
void ApplyAssignment(DesignInputs& inputs, std::string_view assignment) {
    const std::size_t eq = assignment.find('=');
    const std::string_view name = assignment.substr(0, eq);
    const std::string_view value = assignment.substr(eq + 1);
    // Numeric fields are looked up before unit fields. A name matching neither reaches the error
    // below, which lists every known field name.
    if (const auto field = FindNumField(name)) {
        const auto number = ParseFieldText(*field, value);
        if (!number) throw UsageError("value " + Quote(value) + " of " + std::string(name) + " is not a number");
        inputs.Set(*field, *number);
        return;
    }
    if (const auto unit = FindUnitField(name)) {
        const auto index = ParseUnitChoice(value);
        // The same message is given when the text is no unit choice and when SetUnit refuses the
        // parsed index.
        if (!index || !inputs.SetUnit(*unit, *index))
            throw UsageError("unit " + Quote(value) + " of " + std::string(name) + " is not " + UnitChoiceList() +
                             " (or 0 to " + std::to_string(kUnitChoices.size() - 1) + ")");
        return;
    }
    std::string known;
    for (const NumericFieldSpec& s : NumericFieldSpecs()) known += " " + std::string(s.name);
    for (int u = 0; u < kUnitFieldCount; ++u) known += " " + std::string(NameOf(static_cast<UnitField>(u)));
    throw UsageError("unknown field " + Quote(name) + " (fields:" + known + ")");
}

int ParseInteger(const std::vector<std::string_view>& positionals, std::size_t index, std::string_view what) {
    if (index >= positionals.size()) throw UsageError("missing " + std::string(what));
    std::string_view text = positionals[index];
    // The '+' is stripped because from_chars rejects it, but only when something follows it. A
    // lone "+" stays as it is and fails as not an integer.
    if (text.size() > 1 && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Out of range is reported only when every character was a digit. "99999999999" is out of
    // range, while "9999999999x" is not an integer.
    if (ec == std::errc::result_out_of_range && end == text.data() + text.size())
        throw UsageError(std::string(what) + " " + Quote(positionals[index]) + " is out of range");
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw UsageError(std::string(what) + " " + Quote(positionals[index]) + " is not an integer");
    return value;
}

std::string PlainNumber(double x) {
    char buffer[64];
    // Fixed format without a precision gives the shortest text that reads back as the same double,
    // e.g. 1e7 as "10000000" and 0.05 as "0.05".
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
    return std::string(buffer, written.ptr);
}

double ParseNumberInRange(std::string_view option, std::string_view text, double minimum, double maximum) {
    const std::optional<double> value = ParseFiniteNumber(text);
    if (!value) throw UsageError(std::string(option) + " needs a number, not " + Quote(text));
    // Both ends are inclusive: the minimum and the maximum themselves are accepted.
    if (*value < minimum || *value > maximum)
        throw UsageError(std::string(option) + " must lie between " + PlainNumber(minimum) + " and " +
                         PlainNumber(maximum) + ", not " + Quote(text));
    return *value;
}

FamilyVariant ParseFamilyVariant(const std::vector<std::string_view>& positionals) {
    const int family = ParseInteger(positionals, 0, "FAMILY");
    const int variant = ParseInteger(positionals, 1, "VARIANT");
    // A picture number of 0 marks a pair that is not in the catalogue. The message then tells an
    // unknown family apart from a bad variant of a known family.
    if (PictureNumber(family, variant) == 0) {
        const std::string circuit = "there is no circuit " + std::to_string(family) + " " + std::to_string(variant);
        const FamilyInfo* info = FindFamily(family);
        if (!info) throw UsageError(circuit + ": the families are 1 to " + std::to_string(kFamilyCount));
        throw UsageError(circuit + ": family " + std::to_string(family) +
                         (info->variantCount == 1 ? " has only variant 1"
                                                  : " has variants 1 to " + std::to_string(info->variantCount)));
    }
    return {family, variant};
}

void RequireAtMostPositionals(const std::vector<std::string_view>& positionals, std::size_t count) {
    // positionals[count] is the first surplus word, the one named in the message.
    if (positionals.size() > count)
        throw UsageError("unexpected argument " + Quote(positionals[count]) + " (a field is set as FIELD=VALUE)");
}

}  // namespace zerandi::cli

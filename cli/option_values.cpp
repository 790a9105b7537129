/*
 * Turns option value text into checked numbers, resistances, ranges, limits and resistor entries.
 * Any malformed or out-of-range input throws UsageError naming the option and the offending text.
 * Resistance and number parsing feed the range, fixed-resistor and preferred-value parsers.
 * ResistorItem is shared by Fixed and by the option table's repeat check.
 */
#include "option_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/analysis/trip_function.h"
#include "engine/design/resistor_series.h"

namespace zerandi::cli {

std::uint64_t WholeNumber(std::string_view option, std::string_view text, std::uint64_t minimum,
                          std::uint64_t maximum) {
    std::uint64_t value = 0;
    // from_chars into an unsigned type rejects signs, leading spaces and values too big for 64
    // bits, and the end check rejects trailing text, so "12x" fails; the bounds are inclusive.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw UsageError(std::string(option) + " needs a whole number, not " + Quote(text));
    if (value < minimum || value > maximum)
        throw UsageError(std::string(option) + " must lie between " + std::to_string(minimum) + " and " +
                         std::to_string(maximum) + ", not " + Quote(text));
    return value;
}

double NumberIn(std::string_view option, std::string_view text, analysis::SettingRange range) {
    return ParseNumberInRange(option, text, range.minimum, range.maximum);
}

double Number(std::string_view text, std::string_view what) {
    if (auto x = ParseFiniteNumber(text)) return *x;
    throw UsageError(std::string(what) + " " + Quote(text) + " is not a number");
}

double Positive(std::string_view text, std::string_view what) {
    const double x = Number(text, what);
    // Written as !(x > 0) so that zero, negatives and anything that fails every comparison are
    // refused.
    if (!(x > 0)) throw UsageError(std::string(what) + " must be above zero, not " + Quote(text));
    return x;
}

double Resistance(std::string_view text, std::string_view what) {
    double multiplier = 1;
    if (!text.empty()) {
        // One trailing R, K or M, in either case, scales the number: "4.99K" is 4990 ohms, "1M" is
        // a million and "100R" is 100; M means mega here.
        switch (std::toupper(static_cast<unsigned char>(text.back()))) {
        case 'R':
            multiplier = 1;
            text.remove_suffix(1);
            break;
        case 'K':
            multiplier = 1e3;
            text.remove_suffix(1);
            break;
        case 'M':
            multiplier = 1e6;
            text.remove_suffix(1);
            break;
        default: break;
        }
    }
    const auto x = ParseFiniteNumber(text);
    if (!x || !(*x > 0)) throw UsageError(std::string(what) + " " + Quote(text) + " is not a resistance");
    return *x * multiplier;
}

namespace {

// Point names accepted on the command line, each paired with the name stored in the limits; single
// stores none.
constexpr std::pair<std::string_view, std::string_view> kLimitPoints[] = {
    {"single", ""}, {"recovery", "recovery"}, {"shutdown", "shutdown"}, {"hysteresis", analysis::kHysteresisName}};

template <typename Parse>
design::Bounds Range(std::string_view text, std::string_view what, Parse parse) {
    // Either side of the colon may be empty to leave that bound as Bounds holds it by default, so
    // ":10K" sets only the high end; the high side takes all the text after the first colon.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) throw UsageError(std::string(what) + " " + Quote(text) + " is not LOW:HIGH");
    design::Bounds b;
    if (colon > 0) b.low = parse(text.substr(0, colon), what);
    if (colon + 1 < text.size()) b.high = parse(text.substr(colon + 1), what);
    return b;
}

}  // namespace

std::string LimitPoint(std::string_view text) {
    const std::size_t colon = text.find(':');
    return colon == std::string_view::npos ? std::string() : std::string(text.substr(0, colon));
}

analysis::FunctionLimits Limits(std::string_view option, std::string_view text) {
    // Needs two colons: the point comes before the first, LO between them and HI after the second.
    // An empty LO or HI leaves that end open at minus or plus infinity, so "recovery::3.3" gives
    // {-inf, 3.3}.
    const std::size_t first = text.find(':'),
                      second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos)
        throw UsageError(std::string(option) + " takes POINT:LO:HI, not " + Quote(text));
    const std::string_view point = text.substr(0, first);
    const auto known =
        std::find_if(std::begin(kLimitPoints), std::end(kLimitPoints), [&](const auto& p) { return p.first == point; });
    if (known == std::end(kLimitPoints))
        throw UsageError(std::string(option) + " takes single, recovery, shutdown or hysteresis, not " + Quote(point));
    analysis::FunctionLimits limits{std::string(known->second), {}};
    const auto end = [&](std::string_view t, double open) {
        if (t.empty()) return open;
        if (const auto x = ParseFiniteNumber(t)) return *x;
        throw UsageError(std::string(option) + " limit " + Quote(t) + " is not a number");
    };
    limits.limits = {end(text.substr(first + 1, second - first - 1), -INFINITY),
                     end(text.substr(second + 1), INFINITY)};
    return limits;
}

design::Bounds CurrentRange(std::string_view option, std::string_view text) { return Range(text, option, Number); }

design::Bounds ResistanceRange(std::string_view option, std::string_view text) {
    return Range(text, option, Resistance);
}

std::string ResistorItem(std::string_view text) {
    const std::size_t eq = text.find('=');
    // Needs exactly two characters before '=': an R in either case and a digit from 1 to 7. So
    // "r3=10K" gives "R3", while "R8=1" and "R12=1" give an empty item.
    if (eq == 2 && (text[0] == 'R' || text[0] == 'r') && text[1] >= '1' && text[1] <= '7')
        return "R" + std::string(1, text[1]);
    return {};
}

design::FixedResistor Fixed(std::string_view option, std::string_view text) {
    const std::string item = ResistorItem(text);
    if (item.empty())
        throw UsageError(std::string(option) + " takes Rn=VALUE, for example R2=4.99K, not " + Quote(text));
    const std::string_view value = text.substr(text.find('=') + 1);
    const double ohms = Resistance(value, std::string(option) + " value");
    // For "R2=4.99K", ResistorItem gives R2 and Resistance gives 4990 ohms, which, if within
    // kFixedResistorOhms, becomes resistor 2 at 4990.
    if (!design::kFixedResistorOhms.Contains(ohms))
        throw UsageError(std::string(option) + " value " + Quote(value) + " must lie between " +
                         PlainNumber(design::kFixedResistorOhms.low) + " and " +
                         PlainNumber(design::kFixedResistorOhms.high) + " ohms");
    return {item[1] - '0', ohms};
}

std::vector<int> Preferred(std::string_view list) {
    std::vector<int> mantissas;
    // Takes comma-separated values, each reduced to a mantissa of at most three significant
    // digits; an empty list gives none, and a trailing comma ends the loop without another item.
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        const auto m = design::MantissaOf(Number(item, "preferred value"));
        if (!m) throw UsageError("preferred value " + Quote(item) + " has more than three significant digits");
        mantissas.push_back(*m);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return mantissas;
}

}  // namespace zerandi::cli

/*
 * Holds the table of numeric input fields and turns typed text into field values and unit choices.
 * ParseFieldText strips the field's unit text regardless of case, trims the rest and reads it as a
 * decimal. A number past a double's range comes back as zero or as an infinity of its sign, so
 * clamping to the field's bounds lands it on one of them. DesignInputs starts each field at its
 * initial value and gives a resistor's ohms as its typed value times 1000 to the power of its unit
 * index.
 */
#include "design_inputs.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "table_order.h"

namespace zerandi {

namespace {

// One row per NumField, in the enum's order, so SpecOf can index the array by the field directly;
// the first static_assert below checks that order.
constexpr std::array<NumericFieldSpec, kNumFieldCount> kSpecs{{
    {NumField::T1, "T1", "reference voltage VREF", "VREF", "V", 4, 5, 0.0001, 10000000},
    {NumField::U1, "U1", "tolerance of VREF, percent", "VREF", "%", 2, 2, 0, 100},
    {NumField::T2, "T2", "zener voltage, minimum", "Vz: ", "V", 2, 5, 0.01, 200},
    {NumField::U2, "U2", "zener voltage, centre", "Vz: ", "V", 2, 5, 0.01, 200},
    {NumField::G2, "G2", "zener voltage, maximum", "Vz: ", "V", 2, 5, 0.01, 200},
    {NumField::T3, "T3", "transistor base-emitter voltage VBE", "VBE: ", "V", 2, 0.65, 0.01, 65},
    {NumField::T4, "T4", "temperature drift", "温漂: ", "mV", 2, 1, 0.01, 100},
    {NumField::U4, "U4", "temperature", "温漂: ", "℃", 2, 1, 0.01, 100},
    {NumField::T5, "T5", "typed value of resistor R1", "R1: ", "", 2, 1, 0.01, 10000000},
    {NumField::T6, "T6", "typed value of resistor R2", "R2: ", "", 2, 1, 0.01, 10000000},
    {NumField::T7, "T7", "typed value of resistor R3", "R3: ", "", 2, 1, 0.01, 10000000},
    {NumField::T8, "T8", "typed value of resistor R4", "R4: ", "", 2, 1, 0.01, 10000000},
    {NumField::T9, "T9", "typed value of resistor R5", "R5: ", "", 2, 1, 0.01, 10000000},
    {NumField::T10, "T10", "typed value of resistor R6", "R6: ", "", 2, 1, 0.01, 10000000},
    {NumField::T11, "T11", "typed value of resistor R7", "R7: ", "", 2, 1, 0.01, 10000000},
    {NumField::T12, "T12", "voltage VM", "VM: ", "V", 2, 1, 0.01, 500},
    {NumField::T13, "T13", "voltage VN", "VN: ", "V", 2, 1, 0.01, 500},
}};

// Indexed by UnitField in the same way, which NameOf and FindUnitField rely on.
constexpr std::array<std::string_view, kUnitFieldCount> kUnitNames{"U5", "U6", "U7", "U8", "U9", "U10", "U11"};

static_assert(InEnumOrder(kSpecs, &NumericFieldSpec::field), "kSpecs is indexed by NumField");
// The last resistor must map to the last value field and the last unit field, so the resistor rows
// and unit rows end together.
static_assert(ResistorValueField(kResistorCount) == NumField::T11 &&
              ResistorUnitField(kResistorCount) == UnitField::U11);

// Characters go through unsigned char because std::tolower on a negative char is undefined; bytes
// of multibyte text such as "℃" simply compare as they are.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string RemoveIgnoringCase(std::string_view text, std::string_view what) {
    // With an empty pattern the loop below would match at every index without advancing and never
    // end.
    if (what.empty()) return std::string(text);
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // Matches are removed left to right without overlap: removing "V" from "12.5 v" leaves
        // "12.5 ".
        if (i + what.size() <= text.size() && EqualsIgnoringCase(text.substr(i, what.size()), what)) {
            i += what.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Whether a decimal number's magnitude lies below 1, read from its digits and
// exponent alone: "0.000…1" without an exponent is as tiny as "1e-400".
// Called only for text that parsed as a number out of a double's range, so
// its digits are well formed and the magnitude is far from 1.
bool BelowOne(std::string_view number) {
    if (!number.empty() && (number.front() == '-' || number.front() == '+')) number.remove_prefix(1);
    const std::size_t e = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, e);
    // With no point, the point counts as sitting after the last digit.
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t lead = mantissa.find_first_of("123456789");
    // All digits are zero, so the number is zero, which lies below one.
    if (lead == std::string_view::npos) return true;
    // The power of ten of the leading digit, written out in the mantissa.
    long long power = lead < point ? static_cast<long long>(point - lead) - 1 : -static_cast<long long>(lead - point);
    if (e != std::string_view::npos) {
        std::string_view exponent = number.substr(e + 1);
        const bool negative = !exponent.empty() && exponent.front() == '-';
        if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+')) exponent.remove_prefix(1);
        long long magnitude = 0;
        // The exponent's magnitude is capped so that a very long exponent cannot overflow; the cap
        // is far beyond any double's range, so the sign of the result is unchanged.
        for (const char c : exponent) magnitude = std::min(magnitude * 10 + (c - '0'), 1'000'000'000'000LL);
        power += negative ? -magnitude : magnitude;
    }
    return power < 0;
}

}  // namespace

const std::array<NumericFieldSpec, kNumFieldCount>& NumericFieldSpecs() { return kSpecs; }

const NumericFieldSpec& SpecOf(NumField field) { return kSpecs[static_cast<std::size_t>(field)]; }

std::string_view NameOf(UnitField field) { return kUnitNames[static_cast<std::size_t>(field)]; }

std::optional<NumField> FindNumField(std::string_view name) {
    for (const NumericFieldSpec& s : kSpecs)
        if (s.name == name) return s.field;
    return std::nullopt;
}

std::optional<UnitField> FindUnitField(std::string_view name) {
    for (std::size_t i = 0; i < kUnitNames.size(); ++i)
        if (kUnitNames[i] == name) return static_cast<UnitField>(i);
    return std::nullopt;
}

// 1000 to the power of index: 0 → 1, 1 → 1000, 2 → 1000000; a negative index gives 1.
std::int32_t UnitMultiplier(std::int32_t index) {
    std::int32_t factor = 1;
    for (std::int32_t i = 1; i <= index; ++i) factor *= 1000;
    return factor;
}

double ClampToField(NumField field, double value) {
    const NumericFieldSpec& s = SpecOf(field);
    return std::clamp(value, s.minimum, s.maximum);
}

std::optional<double> ParseFieldText(NumField field, std::string_view text) {
    const std::string stripped = RemoveIgnoringCase(text, SpecOf(field).unitText);
    std::string_view number = Trim(stripped);
    // std::from_chars does not accept a leading '+', so it is dropped here.
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    if (number.empty()) return std::nullopt;
    double value = 0;
    const char* first = number.data();
    const char* last = first + number.size();
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // This applies only when the whole text was read as one number; anything left over is rejected
    // below.
    if (ec == std::errc::result_out_of_range && end == last) {
        // Beyond the range of a double: a huge magnitude ends at the field's
        // bound once clamped, a tiny one counts as zero (so the minimum).
        if (BelowOne(number)) return 0.0;
        return (*first == '-') ? -HUGE_VAL : HUGE_VAL;
    }
    // Rejects text that is not a number, text with trailing characters after the number, and
    // non-finite values.
    if (ec != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int> ParseUnitChoice(std::string_view text) {
    text = Trim(text);
    for (std::size_t i = 0; i < kUnitChoices.size(); ++i) {
        // Accepts either the choice's own text or its index written as one digit, such as "1" for
        // the second choice.
        if (EqualsIgnoringCase(text, kUnitChoices[i]) || text == std::string_view(&"0123"[i], 1))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

DesignInputs::DesignInputs() {
    for (const NumericFieldSpec& s : kSpecs) values_[Index(s.field)] = s.initial;
    units_.fill(kInitialUnitIndex);
}

bool DesignInputs::SetUnit(UnitField f, int index) {
    // An index outside the choices is refused, and the stored unit is left as it was.
    if (index < 0 || index >= static_cast<int>(kUnitChoices.size())) return false;
    units_[Index(f)] = index;
    return true;
}

double DesignInputs::ResistorOhms(int n) const {
    // For a typed 4.7 with unit index 1, this gives 4.7 × 1000 = 4700 ohms.
    return (*this)[ResistorValueField(n)] * static_cast<double>(UnitMultiplier((*this)[ResistorUnitField(n)]));
}

}  // namespace zerandi

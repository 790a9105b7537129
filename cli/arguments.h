#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "engine/catalogue.h"
#include "engine/design_inputs.h"

namespace zerandi::cli {

// Bad usage: the message is one line, without the program name.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text in double quotes, for messages.
std::string Quote(std::string_view text);

// The whole text as a finite decimal number; nullopt for anything else
// (empty text, trailing characters, infinity, NaN).
std::optional<double> ParseFiniteNumber(std::string_view text);

// "--json", "-x"; not "-5" or "-.5", which are numbers.
bool IsOption(std::string_view arg);

// FIELD=VALUE into the inputs. A numeric field parses VALUE the way the
// window's field does (its unit text may be typed along: "T1=2.5V") and stores
// it clamped to the field's range; U5 … U11 take R, K, M, NC (any case) or 0 to 3.
void ApplyAssignment(DesignInputs& inputs, std::string_view assignment);

// The shortest plain decimal, no exponent: "10000000", "0.05".
std::string PlainNumber(double x);

// The value of an option as a finite decimal number within [minimum,
// maximum]; a UsageError names the option and the range otherwise.
double ParseNumberInRange(std::string_view option, std::string_view text, double minimum, double maximum);

// positionals[index] as a whole decimal integer; `what` names it in messages.
int ParseInteger(const std::vector<std::string_view>& positionals, std::size_t index, std::string_view what);

// FAMILY and VARIANT, the first two positionals; a UsageError when the pair
// is not in the catalogue.
FamilyVariant ParseFamilyVariant(const std::vector<std::string_view>& positionals);

// Throws UsageError when more than `count` positionals were given.
void RequireAtMostPositionals(const std::vector<std::string_view>& positionals, std::size_t count);

}  // namespace zerandi::cli

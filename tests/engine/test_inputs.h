/*
 * Test helper that turns space-separated name=value words into a DesignInputs, setting numeric
 * fields by number and unit fields by parsed choice, and failing the test on any unknown name.
 */
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/design_inputs.h"

namespace zerandi {

// "T1=2.5 U1=1 T5=10 U5=R": fields as the window would hold them.
inline DesignInputs Inputs(const std::string& assignments) {
    DesignInputs in;
    std::istringstream words(assignments);
    std::string word;
    while (words >> word) {
        const auto eq = word.find('=');
        const std::string name = word.substr(0, eq), value = word.substr(eq + 1);
        // Numeric fields are tried first, so a name that is both numeric and unit is set as a
        // number; std::stod throws on a non-numeric value.
        if (auto f = FindNumField(name)) in.Set(*f, std::stod(value));
        else if (auto u = FindUnitField(name)) EXPECT_TRUE(in.SetUnit(*u, *ParseUnitChoice(value))) << word;
        else ADD_FAILURE() << "unknown field " << name;
    }
    return in;
}

}  // namespace zerandi

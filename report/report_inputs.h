#pragma once

#include <QString>

#include "signoff_subject.h"

namespace zerandi::report {

// The inputs as the analysis varies them: every toleranced quantity with its
// nominal value, tolerance, temperature coefficient, its range without and
// with the temperature drift over the operating span, and where it comes from
// (typed, a database device, a default); the inputs held fixed; then what the
// formulas leave out.
QString ToleranceHtml(const SignoffDesign& design);

}  // namespace zerandi::report

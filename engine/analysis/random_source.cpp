#include "random_source.h"

#include <cmath>
#include <numbers>

namespace zerandi::analysis {

double RandomSource::StandardNormal() {
    if (hasSpare_) {
        hasSpare_ = false;
        return spare_;
    }
    const double u1 = 1.0 - Uniform01();  // (0, 1]: log stays finite
    const double u2 = Uniform01();
    const double radius = std::sqrt(-2.0 * std::log(u1));
    const double angle = 2.0 * std::numbers::pi * u2;
    spare_ = radius * std::sin(angle);
    hasSpare_ = true;
    return radius * std::cos(angle);
}

}  // namespace zerandi::analysis

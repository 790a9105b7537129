#include "random_source.h"

#include <cmath>

namespace zerandi::analysis {

double RandomSource::StandardNormal() {
    if (hasSpare_) {
        hasSpare_ = false;
        return spare_;
    }
    // Marsaglia's polar form of Box–Muller: a point drawn uniformly in the
    // unit disc gives two independent standard normal values.
    double u, v, s;
    do {
        u = 2 * Uniform01() - 1;
        v = 2 * Uniform01() - 1;
        s = u * u + v * v;
    } while (s >= 1 || s == 0);
    const double factor = std::sqrt(-2 * std::log(s) / s);
    spare_ = v * factor;
    hasSpare_ = true;
    return u * factor;
}

}  // namespace zerandi::analysis

/*
 * Wraps the analysis module's exhaustive corner search as a design callback. The callback rebuilds
 * the tolerance model for each proposed design and reports the extremes of each trip point.
 */
#include "guaranteed_corners.h"

#include "engine/analysis/corner_search.h"
#include "engine/analysis/trip_function.h"

namespace zerandi::design {

CornerSearch GuaranteedCornerSearch(const analysis::ToleranceSettings& settings) {
    return [settings](int family, int variant, const DesignInputs& inputs)
               -> std::optional<std::vector<GuaranteedBounds>> {
        const analysis::ToleranceModel model = analysis::BuildToleranceModel(family, variant, inputs, settings);
        std::vector<GuaranteedBounds> bounds;
        for (const analysis::TripFunction& f : analysis::TripFunction::All(model)) {
            if (f.Point() < 0) continue;  // the hysteresis is not a point
            const analysis::CornerSearch s = analysis::SearchCorners(model, f);
            // A bound is marked guaranteed only when the search covered every corner, found a
            // value and met no pole inside.
            bounds.push_back({s.maximum, s.minimum, s.exhaustive && s.found && !s.poleInside});
        }
        return bounds;
    };
}

}  // namespace zerandi::design

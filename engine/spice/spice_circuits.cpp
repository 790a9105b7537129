/*
 * Builds one SpiceCircuit per placed variant, pairing the variant's SPICE record with its picture
 * number, and finds a circuit by family and variant through that picture number.
 */
#include "spice_circuits.h"

#include "engine/catalogue.h"

namespace zerandi::spice {

const std::vector<SpiceCircuit>& SpiceCircuits() {
    static const std::vector<SpiceCircuit> circuits = [] {
        std::vector<SpiceCircuit> made;
        for (const variants::PlacedVariant& v : variants::AllVariants()) made.push_back({v.record->spice, v.picture});
        return made;
    }();
    return circuits;
}

const SpiceCircuit* FindSpiceCircuit(int family, int variant) {
    const int picture = PictureNumber(family, variant);
    if (picture == 0) return nullptr;
    // A picture number of n picks the element at n - 1, since the list follows AllVariants and
    // picture numbers start at 1.
    return &SpiceCircuits()[static_cast<std::size_t>(picture - 1)];  // in picture order
}

std::string_view MeasureName(const SpiceCircuit& circuit, PointKind kind) {
    if (kind != PointKind::Single) return PointName(kind);
    // A single point of a circuit with nothing swept comes from an operating point, so it prints
    // as "output" rather than "trip".
    return circuit.swept.empty() ? "output" : "trip";
}

}  // namespace zerandi::spice

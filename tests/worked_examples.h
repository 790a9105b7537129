#pragma once

#include <ostream>
#include <vector>

namespace zerandi {

// The worked examples of every variant: the fields as typed in the window
// ("T1=2.5 U1=1 T5=10 U5=R", unit fields by name) and the results as the
// report shows them, "centre / maximum / minimum", recovery point first.
struct WorkedExample {
    int family;
    int variant;
    const char* fields;
    std::vector<const char*> points;
};

inline void PrintTo(const WorkedExample& e, std::ostream* os) {
    *os << e.family << "-" << e.variant << " {" << e.fields << "}";
}

inline const std::vector<WorkedExample>& WorkedExamples() {
    static const std::vector<WorkedExample> examples = {
        // Reference circuits.
        {1, 1, "T1=5 U1=2", {"5.00 / 5.10 / 4.90"}},
        {1, 1, "T1=5 U1=0", {"5.00 / 5.00 / 5.00"}},
        {1, 2, "T1=2.5 U1=1 T5=10 T6=10", {"5.00 / 5.10 / 4.90"}},
        {1, 3, "T1=2.5 U1=1 T5=10 T6=10", {"5.00 / 5.10 / 4.90"}},
        {1, 2, "T1=2.495 U1=1 T5=4.7 T6=2.2", {"7.83 / 8.01 / 7.64"}},
        {1, 3, "T1=2.495 U1=1 T5=4.7 T6=2.2", {"7.83 / 8.01 / 7.64"}},
        {1, 2, "T1=2.5 U1=1 T5=1 U5=NC T6=1 U6=R", {"2.5E9 / 2.576E9 / 2.426E9"}},
        {1, 2, "T1=2.5 U1=1 T5=1000 U5=R T6=1000 U6=R", {"5.00 / 5.10 / 4.90"}},
        // Output over-voltage.
        {2, 1, "T2=4.8 U2=5.1 G2=5.4", {"6.20 / 6.70 / 5.70"}},
        {2, 1, "T2=5.4 U2=5.1 G2=4.8", {"6.20 / 6.10 / 6.30"}},
        {2, 2, "T1=5 U1=5 T5=3.3 T6=1", {"21.50 / 22.92 / 20.11"}},
        {2, 3, "T2=4.8 U2=5.1 G2=5.4 T3=0.65 T6=1 T7=1", {"6.40 / 6.71 / 6.09"}},
        {2, 3, "T2=4.8 U2=5.1 G2=5.4 T3=0.65 T5=470 T6=1 T7=1", {"6.40 / 6.71 / 6.09"}},
        {2, 4, "T1=2.5 U1=1 T5=10 T6=2.5", {"12.50 / 12.83 / 12.18"}},
        // Output under-voltage. In variant 2 the trip point falls as either
        // ratio rises; it is negative when (R2 / R1) × (R4 / R3) > 1.
        {3, 1, "T1=2.5 U1=1 T5=15 T6=10", {"6.25 / 6.39 / 6.11"}},
        {3, 3, "T1=2.5 U1=1 T5=15 T6=10", {"6.25 / 6.39 / 6.11"}},
        {3, 2, "T1=5 U1=5 T5=10 T6=10 T7=10 T8=5", {"1.67 / 1.83 / 1.51"}},
        {3, 2, "T1=5 U1=5 T5=10 T6=10 T7=10 T8=20", {"-1.67 / -1.63 / -1.69"}},
        {3, 2, "T1=5 U1=5 T5=10 T6=10 T7=10 T8=10", {"0.00 / 0.11 / -0.10"}},
        {3, 2, "T1=5 U1=5 T5=10 T6=10 T7=10 T8=5 T9=33 U9=M", {"1.67 / 1.83 / 1.51"}},
        // Input over-voltage.
        {4, 1, "T1=2.5 U1=1 T5=10 T6=2 T7=100", {"15.00 / 15.40 / 14.60", "15.21 / 15.62 / 14.81"}},
        {4, 1, "T1=2.5 U1=1 T5=10 T6=2 T7=1 U7=NC", {"15.00 / 15.40 / 14.60", "15.00 / 15.40 / 14.60"}},
        {4, 2, "T1=2.5 U1=1 T5=10 T6=2 T9=100 T12=12.6 T13=11.4", {"13.99 / 14.50 / 13.61", "15.00 / 15.40 / 14.60"}},
        {4, 2, "T1=2.5 U1=1 T5=10 T6=2 T9=2 T12=12.6 T13=11.4", {"-35.50 / -29.86 / -35.01", "15.00 / 15.40 / 14.60"}},
        {4, 3, "T1=2.5 U1=1 T5=10 T6=20 T7=10 T8=47 T9=100", {"9.05 / 9.47 / 8.64", "9.50 / 9.82 / 9.19"}},
        {4, 4, "T1=2.5 U1=1 T5=10 T6=20 T7=10 T8=47 T9=100 T12=12", {"9.50 / 9.82 / 9.19", "13.04 / 13.43 / 12.66"}},
        {4, 5, "T1=2.5 U1=1 T7=120 T8=10 T9=47", {"14.25 / 14.63 / 13.87", "15.23 / 15.64 / 14.82"}},
        // Input under-voltage. Variant 3 recovers at its upper threshold.
        {5, 1, "T1=2.5 U1=1 T5=120 T6=10 T7=47", {"15.23 / 15.64 / 14.82", "14.25 / 14.63 / 13.87"}},
        {5, 1, "T1=2.5 U1=1 T5=1 U5=NC T6=10 T7=47", {"14.25 / 14.63 / 13.87", "14.25 / 14.63 / 13.87"}},
        {5, 2, "T1=2.5 U1=1 T5=10 T6=47 T7=10 T8=100", {"14.25 / 14.63 / 13.87", "13.16 / 13.53 / 12.80"}},
        {5, 3, "T1=2.5 U1=1 T5=47 T6=10 T7=10 T8=10 T9=100 T10=2", {"8.47 / 8.96 / 7.99", "6.79 / 7.05 / 6.54"}},
        {5,
         3,
         "T1=2.5 U1=1 T5=47 T6=10 T7=10 T8=10 T9=100 T10=2 T2=1 U2=2 G2=3",
         {"8.47 / 8.96 / 7.99", "6.79 / 7.05 / 6.54"}},
        // PFC over- and under-voltage: one network, the trip points swapped.
        {6, 1, "T1=2.5 U1=1 T5=300 T6=10 T7=10 T8=10 T9=100", {"37.50 / 38.99 / 36.04", "38.75 / 40.29 / 37.24"}},
        {7, 1, "T1=2.5 U1=1 T5=300 T6=10 T7=10 T8=10 T9=100", {"38.75 / 40.29 / 37.24", "37.50 / 39.37 / 35.68"}},
        // Over-temperature, in ohms. A negative recovery resistance: the
        // output's own current holds the node, the circuit latches.
        {8,
         1,
         "T1=2.5 U1=1 T5=1 T6=6.8 T7=1 T8=8.2 T12=12",
         {"-1109.00 / -1088.00 / -1131.00", "6800.00 / 7004.00 / 6596.00"}},
        {8,
         1,
         "T1=2.5 U1=1 T5=20 T6=10 T7=10 T8=100 T12=12",
         {"1.316E4 / 1.451E4 / 1.201E4", "5000.00 / 5150.00 / 4850.00"}},
        // Fan control.
        {9, 1, "T5=10 T6=10 T7=10 T8=10 T9=5 T12=12", {"9.60 / 9.79 / 9.41"}},
        // Auxiliary supply: drift in mV/℃ times the temperature span, scaled to volts.
        {10, 1, "T2=14.4 U2=15 G2=15.6 T3=0.65 T4=1 U4=1", {"14.35 / 14.95 / 13.75"}},
        {10, 1, "T2=14.4 U2=15 G2=15.6 T3=0.65 T4=10 U4=100", {"14.35 / 15.95 / 12.75"}},
    };
    return examples;
}

// Family 8 inputs at which the recovery centre's denominator is exactly zero
// (the maximum's and minimum's are not).
inline constexpr const char* kFamily8Pole = "T1=2 U1=0 T5=1 T6=1024 U6=R T7=1 T8=1024 U8=R T12=2";

}  // namespace zerandi

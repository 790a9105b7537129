/*
 * Builds the reports of pictures 13 and 18 straight from the design inputs. Bind copies the
 * reference, its tolerance as a fraction and six resistor values into locals. Each report works
 * out the centre, maximum and minimum of two points, and Block appends each triple under its
 * header using the engine's number formatter.
 */
#include "handwritten_reports.h"

#include "engine/number_format.h"

namespace zerandi::bench {

namespace {

struct Values {
    double VREF, a, R1, R2, R3, R4, R5, R6;
};

// U1 is scaled by 0.01, so U1 = 1 gives a = 0.01 and the reference spans ±1 % in the maximum and
// minimum.
Values Bind(const DesignInputs& in) {
    return {in[NumField::T1],   in[NumField::U1] * 0.01, in.ResistorOhms(1), in.ResistorOhms(2),
            in.ResistorOhms(3), in.ResistorOhms(4),      in.ResistorOhms(5), in.ResistorOhms(6)};
}

// Lines end in a bare "\r". Each block gives the centre, maximum and minimum in that order, every
// value followed by "V".
void Block(std::string& out, const char* header, double c, double mx, double mn) {
    out += header;
    out += "  中心值：";
    AppendResultNumber(out, c);
    out += "V\r  最大值：";
    AppendResultNumber(out, mx);
    out += "V\r  最小值：";
    AppendResultNumber(out, mn);
    out += "V\r";
}

}  // namespace

std::string HandwrittenReport13(const DesignInputs& in) {
    const auto [VREF, a, R1, R2, R3, R4, R5, R6] = Bind(in);
    constexpr double VD1 = 0.4;
    const double rc = (R4 / R3 + 1) * (1 / (1 / R1 + 1 / R2 + 1 / R5)) * (VREF / R1 + VD1 / R5);
    // Resistor ratios are pushed by 1.02 and 0.98 to reach the maximum; the minimum swaps the two
    // factors.
    const double rx = (1.02 * R4 / R3 + 1) * (1.02 / (1 / R1 + 1 / R2 + 1 / R5)) * ((1 + a) * VREF / R1 + VD1 / R5);
    const double rn = (0.98 * R4 / R3 + 1) * (0.98 / (1 / R1 + 1 / R2 + 1 / R5)) * ((1 - a) * VREF / R1 + VD1 / R5);
    const double sc = (R4 / R3 + 1) / (R1 / R2 + 1) * VREF;
    const double sx = (1.02 * R4 / R3 + 1) / (0.98 * R1 / R2 + 1) * (1 + a) * VREF;
    const double sn = (0.98 * R4 / R3 + 1) / (1.02 * R1 / R2 + 1) * (1 - a) * VREF;
    std::string out;
    out.reserve(256);
    Block(out, "恢复点：\r", rc, rx, rn);
    Block(out, "关断点：\r", sc, sx, sn);
    return out;
}

std::string HandwrittenReport18(const DesignInputs& in) {
    const auto [VREF, a, R1, R2, R3, R4, R5, R6] = Bind(in);
    const double rc = (R1 / R2 + 1) * 1 / (1 / R3 + 1 / R4 + 1 / R5) * (VREF / R3 + 6.2 / R5);
    // The fixed 6.2 term becomes 6.6 in the maximum and 5.8 in the minimum.
    const double rx = (1.02 * R1 / R2 + 1) * 1.02 / (1 / R3 + 1 / R4 + 1 / R5) * ((1 + a) * VREF / R3 + 6.6 / R5);
    const double rn = (0.98 * R1 / R2 + 1) * 0.98 / (1 / R3 + 1 / R4 + 1 / R5) * ((1 - a) * VREF / R3 + 5.8 / R5);
    const double sc = (R1 / R2 + 1) * (R4 / (R3 * R4 / (R5 + R6) + R3 + R4)) * VREF;
    const double sx =
        (1.02 * R1 / R2 + 1) * (1.01 * R4 / (R3 * R4 / ((R5 + R6) * 1.01) + 0.99 * R3 + 1.01 * R4)) * VREF * (1 + a);
    const double sn =
        (0.98 * R1 / R2 + 1) * (0.99 * R4 / (R3 * R4 / ((R5 + R6) * 0.99) + 1.01 * R3 + 0.99 * R4)) * VREF * (1 - a);
    std::string out;
    out.reserve(256);
    Block(out, "恢复点：\r", rc, rx, rn);
    Block(out, "关断点：\r", sc, sx, sn);
    return out;
}

}  // namespace zerandi::bench

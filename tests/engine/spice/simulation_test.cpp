// Every template circuit, as its netlist draws it, run in ngspice: the points
// the simulator finds must be the calculator's centre values. The designs are
// each variant's initial values, a typical design, and where a hysteresis
// diode can be reverse-biased a design in which it is, so that the circuit has
// one threshold.
//
// The simulator sees what the formulas leave out; where a formula sheet
// states such a neglect, the agreement asked for widens by the stated error.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

#include "engine/report.h"
#include "engine/spice/spice_circuits.h"
#include "engine/spice/spice_netlist.h"
#include "tests/engine/test_inputs.h"

namespace zerandi::spice {
namespace {

constexpr double kAgreement = 0.001;  // relative

struct Case {
    int family, variant;
    const char* design;  // assignments over the initial values
    bool oneThreshold = false;  // the hysteresis diode stays off: the circuit has one threshold
};

constexpr bool kOne = true;

// clang-format off
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {1, 1, ""}, {1, 1, "T1=2.495"},
        {1, 2, ""}, {1, 2, "T1=2.495 T5=15 T6=10"},
        {1, 3, ""}, {1, 3, "T1=1.24 T5=47 T6=10"},
        {2, 1, ""}, {2, 1, "T2=11.4 U2=12 G2=12.6"},
        {2, 2, ""}, {2, 2, "T1=2.5 T5=47 T6=10"},
        {2, 3, ""}, {2, 3, "U2=5.1 T3=0.6 T6=22 T7=10"},
        {2, 4, ""}, {2, 4, "T1=2.495 T5=39 T6=10"},
        {3, 1, ""}, {3, 1, "T1=2.5 T5=15 T6=10"}, {3, 1, "T1=1.24 T5=100 T6=3.3"},
        {3, 2, ""}, {3, 2, "T1=5 T5=10 T6=10 T7=10 T8=5"}, {3, 2, "T1=2.5 T5=10 T6=47 T7=22 T8=3.3"},
        {3, 3, ""}, {3, 3, "T1=2.495 T5=15 T6=10"},
        {4, 1, ""}, {4, 1, "T1=2.5 T5=100 T6=4.7 T7=470"}, {4, 1, "T1=0.3 T5=10 T6=2 T7=100", kOne},
        {4, 2, "", kOne}, {4, 2, "T1=2.5 T5=47 T6=4.7 T9=470 T12=15 T13=13"}, {4, 2, "T1=2.5 T5=10 T6=2 T9=100 T12=12.6 T13=11.4"},
        {4, 3, ""}, {4, 3, "T1=2.5 T5=10 T6=20 T7=10 T8=47 T9=100"}, {4, 3, "T1=2.5 T5=100 T6=10 T7=1 T8=100 T9=10", kOne},
        {4, 4, "", kOne}, {4, 4, "T1=2.5 T5=10 T6=20 T7=10 T8=47 T9=100 T12=12"},
        {4, 4, "T1=2.5 T5=10 T6=10 T7=10 T8=100 T9=220 T12=1.5", kOne},
        {4, 5, ""}, {4, 5, "T1=2.5 T7=120 T8=10 T9=47"},
        {5, 1, ""}, {5, 1, "T1=2.5 T5=47 T6=4.7 T7=100"},
        {5, 2, ""}, {5, 2, "T1=2.5 T5=10 T6=47 T7=10 T8=100"}, {5, 2, "T1=0.3 T5=10 T6=47 T7=10 T8=100", kOne},
        {5, 3, ""}, {5, 3, "T1=2.5 T5=47 T6=10 T7=10 T8=10 T9=100 T10=2"},
        {6, 1, ""}, {6, 1, "T1=2.5 T5=2 U5=M T6=12 T7=4.7 T8=10 T9=470"}, {6, 1, "T1=2.5 T5=100 T6=10 T7=10 T8=1 T9=10", kOne},
        {7, 1, ""}, {7, 1, "T1=2.5 T5=300 T6=10 T7=10 T8=10 T9=100"}, {7, 1, "T1=2.5 T5=1000 T6=6.8 T7=10 T8=1 T9=10", kOne},
        {8, 1, "", kOne}, {8, 1, "T1=2.5 T5=20 T6=10 T7=10 T8=100 T12=12"}, {8, 1, "T1=2.5 T5=1 T6=6.8 T7=1 T8=8.2 T12=12"},
        {9, 1, ""}, {9, 1, "T12=12 T5=10 T6=10 T7=10 T8=10 T9=10"},
        {10, 1, ""}, {10, 1, "T2=11.4 U2=12 G2=12.6 T3=0.7"},
    };
    return cases;
}
// clang-format on

std::string Where(const Case& c) {
    return std::to_string(c.family) + "-" + std::to_string(c.variant) + " {" + c.design + "}";
}

// The error a formula sheet states for what its formula leaves out, for the
// point of the given kind; 0 where it states none.
double StatedNeglect(const Case& c, const DesignInputs& in, PointKind kind, double supply) {
    const auto R = [&](int n) { return in.ResistorOhms(n); };
    const double vref = in[NumField::T1];
    if (c.family == 3 && c.variant == 1) return R(1) / 10e6 * (supply - vref);  // R4, 10M
    if (c.family == 3 && c.variant == 2) {  // R5, 1M
        const double shunt = R(3) * R(4) / (R(3) + R(4)), plus = vref * R(3) / (R(3) + R(4));
        return 1.1 * plus * shunt / 1e6 * (1 + R(2) / R(1));
    }
    if (c.family == 4 && c.variant == 2 && kind == PointKind::Recovery)  // D1's drop and Q1's saturation
        return R(1) / R(5) * (0.4 + 0.05);
    return 0;
}

struct Simulated {
    std::string output;
    int exitStatus = -1;  // -1 when it did not exit normally
};

// As a user runs it in a script: `ngspice -b FILE`, its exit status checked.
Simulated RunNgspice(const std::filesystem::path& netlist) {
    const std::string command = "ngspice -b '" + netlist.string() + "' 2>/dev/null";
    Simulated run;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
        const int status = pclose(pipe);
        if (status != -1 && WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    }
    return run;
}

// "shutdown = 1.500000e+01" lines of the control block's measures.
std::map<std::string, double> Measured(const std::string& output) {
    static const std::regex line(R"((recovery|shutdown|trip|output)\s+=\s+([-+0-9.eE]+))");
    std::map<std::string, double> values;
    for (std::sregex_iterator it(output.begin(), output.end(), line), end; it != end; ++it)
        values[(*it)[1]] = std::stod((*it)[2]);
    return values;
}

double SupplyOf(const std::string& netlist) {
    std::smatch m;
    static const std::regex supply(R"(\.param VSUP=([0-9.eE+]+))");
    return std::regex_search(netlist, m, supply) ? std::stod(m[1]) : 0;
}

bool NgspiceFound() { return std::system("ngspice -v >/dev/null 2>&1") == 0; }

TEST(SpiceSimulation, EveryVariantTripsWhereTheCalculatorSays) {
    ASSERT_TRUE(NgspiceFound()) << "ngspice is not installed (scripts/setup installs it)";
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("zerandi_spice_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "_" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(dir);

    struct Run {
        Case c;
        DesignInputs inputs;
        std::string netlist;
        std::future<Simulated> output;
    };
    std::vector<Run> runs;
    for (const Case& c : Cases()) {
        const DesignInputs in = Inputs(c.design);
        const NetlistResult netlist = WriteNetlist({c.family, c.variant, in, {}});
        ASSERT_TRUE(netlist.ok()) << Where(c) << ": " << netlist.message;
        runs.push_back({c, in, netlist.text, {}});
    }
    // The runs go in parallel, a few at a time.
    const std::size_t parallel = std::max(2u, std::thread::hardware_concurrency());
    for (std::size_t start = 0; start < runs.size(); start += parallel) {
        const std::size_t end = std::min(runs.size(), start + parallel);
        for (std::size_t i = start; i < end; ++i) {
            const std::filesystem::path file = dir / ("case" + std::to_string(i) + ".cir");
            std::ofstream(file) << runs[i].netlist;
            runs[i].output = std::async(std::launch::async, RunNgspice, file);
        }
        for (std::size_t i = start; i < end; ++i) runs[i].output.wait();
    }

    for (Run& run : runs) {
        const Case& c = run.c;
        const SpiceCircuit* circuit = FindSpiceCircuit(c.family, c.variant);
        const Calculation calc = Calculate(c.family, c.variant, run.inputs);
        const Simulated simulated = run.output.get();
        EXPECT_EQ(simulated.exitStatus, 0) << Where(c) << ": ngspice -b failed:\n" << simulated.output;
        const std::map<std::string, double> measured = Measured(simulated.output);
        if (c.oneThreshold) {
            // The drawn circuit itself shows that these designs are the case.
            const auto recovery = measured.find("recovery"), shutdown = measured.find("shutdown");
            if (recovery == measured.end() || shutdown == measured.end()) ADD_FAILURE() << Where(c) << ": a point is missing";
            else EXPECT_NEAR(recovery->second, shutdown->second, kAgreement * std::abs(shutdown->second))
                     << Where(c) << ": the simulated circuit has two thresholds";
        }
        for (const PointValues& p : calc.points) {
            const std::string name(MeasureName(*circuit, p.kind));
            const auto found = measured.find(name);
            if (c.family == 8 && p.kind == PointKind::Recovery && p.centre < 0) {
                // A latching over-temperature design never recovers.
                EXPECT_EQ(found, measured.end()) << Where(c) << ": the simulated circuit recovers";
                continue;
            }
            if (found == measured.end()) {
                ADD_FAILURE() << Where(c) << " " << name << ": the simulator found no point, the calculator "
                              << p.centre;
                continue;
            }
            const double scale = std::max(std::abs(p.centre), run.inputs[NumField::T1]);
            const double allowed =
                kAgreement * scale + StatedNeglect(c, run.inputs, p.kind, SupplyOf(run.netlist));
            EXPECT_LE(std::abs(found->second - p.centre), allowed)
                << Where(c) << " " << name << ": simulated " << found->second << ", calculated " << p.centre;
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zerandi::spice

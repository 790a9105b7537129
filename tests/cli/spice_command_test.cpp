// zerandi-calc --spice, run through the command dispatch.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/arguments.h"
#include "document/design_document.h"
#include "tests/cli/dispatch_run.h"
#include "tests/worked_examples.h"

namespace zerandi::cli {
namespace {

// Reads in binary mode so that the file can be compared byte for byte with the printed netlist; a
// file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SpiceCommand, WritesTheNetlistToTheStandardOutputOrAFile) {
    // T5=10 shows up as R1_nom=10000, and --rtol 0.5 (a percentage) as the fraction R1_tol=0.005.
    const DispatchRun printed = RunDispatch("--spice 4 1 T1=2.5 T5=10 T6=2 T7=100 --rtol 0.5");
    EXPECT_EQ(printed.status, kExitOk);
    EXPECT_EQ(printed.err, "");
    EXPECT_TRUE(printed.out.starts_with("* ")) << printed.out.substr(0, 80);
    EXPECT_NE(printed.out.find(".param R1_nom=10000 R1_tol=0.005\n"), std::string::npos);

    const std::filesystem::path file = std::filesystem::temp_directory_path() / "zerandi_spice_command_test.cir";
    // The same line with -o writes the same bytes to the file and leaves the standard output
    // empty.
    const DispatchRun saved = RunDispatch("--spice 4 1 T1=2.5 T5=10 T6=2 T7=100 --rtol 0.5 -o " + file.string());
    EXPECT_EQ(saved.status, kExitOk);
    EXPECT_EQ(saved.out, "");
    EXPECT_EQ(ReadFile(file), printed.out);
    // EXPECT checks do not stop the test, so the temporary file is removed even when one fails.
    std::filesystem::remove(file);
}

// A saved design gives the netlist of its variant, inputs and tolerances; a
// tolerance option given along changes them.
TEST(SpiceCommand, ReadsASavedDesign) {
    // The design saved to disk holds T5=47 and a 0.5 % tolerance, which must come back as
    // R1_nom=47000 and R1_tol=0.005.
    DesignDocument design = *DefaultDesign(4, 1);
    ApplyAssignment(design.inputs, "T5=47");
    design.settings.analysis.tolerances.resistorTolerancePercent = 0.5;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "zerandi_spice_command_test.zerandi";
    ASSERT_EQ(WriteDesignFile(file.string(), design).status, DesignFileStatus::Ok);

    const DispatchRun fromFile = RunDispatch("--spice " + file.string());
    EXPECT_EQ(fromFile.status, kExitOk) << fromFile.err;
    EXPECT_NE(fromFile.out.find(".param R1_nom=47000 R1_tol=0.005\n"), std::string::npos);
    // Assignments and options placed after the file name override what the file holds.
    const DispatchRun changed = RunDispatch("--spice " + file.string() + " T5=10 --rtol 2");
    EXPECT_NE(changed.out.find(".param R1_nom=10000 R1_tol=0.02\n"), std::string::npos);
    std::filesystem::remove(file);

    // The file was removed just above, so reading it now is a usage failure whose message names
    // the path.
    const DispatchRun missing = RunDispatch("--spice " + file.string());
    EXPECT_EQ(missing.status, kExitUsage);  // an input that cannot be read
    EXPECT_NE(missing.err.find(file.string()), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, "");
}

TEST(SpiceCommand, FailuresExitNonZeroWithAMessage) {
    // A file that cannot be written is a fault, not a usage error, and the message starts with the
    // quoted path.
    const DispatchRun unwritable = RunDispatch("--spice 4 1 -o /nonexistent-folder/x.cir");
    EXPECT_EQ(unwritable.status, kExitFault);
    EXPECT_EQ(unwritable.err.rfind("zerandi-calc: cannot write \"/nonexistent-folder/x.cir\": ", 0), 0u)
        << unwritable.err;

    // The worked family 8 example divides by zero, and the engine's words are passed on after "no
    // netlist: ".
    const DispatchRun fault = RunDispatch(std::string("--spice 8 1 ") + kFamily8Pole);
    EXPECT_EQ(fault.status, kExitFault);
    EXPECT_EQ(fault.err, "zerandi-calc: no netlist: Floating point division by zero\n");
    EXPECT_EQ(fault.out, "");

    // Each of these malformed lines is a usage error and prints nothing on the standard output.
    for (const char* line : {"--spice 4 6", "--spice 4 1 -o", "--spice 4 1 T1=x", "--spice 4 1 2"}) {
        const DispatchRun bad = RunDispatch(line);
        EXPECT_EQ(bad.status, kExitUsage) << line;
        EXPECT_EQ(bad.out, "") << line;
    }
}

}  // namespace
}  // namespace zerandi::cli

// Design files on the command line, and the one option grammar of every command.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "cli/option_table.h"
#include "cli/option_values.h"
#include "dispatch_run.h"
#include "tests/invalid_settings.h"
#include "engine/catalogue.h"
#include "engine/analysis/variant_capabilities.h"
#include "engine/formula_table.h"

namespace zerandi::cli {
namespace {

namespace fs = std::filesystem;

// Each test gets its own empty temporary folder, named from the process id and the test name so
// that parallel runs or leftovers do not collide; TearDown removes it.
class DesignFileCommand : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("zerandi-cli-design-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left under the same name before creating the folder anew.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string File(const std::string& name) const { return (folder_ / name).string(); }
    // Reads a whole file in binary mode so that saved files compare byte for byte; a file that
    // cannot be opened reads as empty.
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every command runs through RunDispatch, which yields a status, stdout and stderr.
    static DispatchRun Run(const std::string& line) { return RunDispatch(line); }
    // Saves and says so on failure.
    void Save(const std::string& file, const std::string& design) {
        // --save must succeed and print nothing on stdout. A failing ASSERT only returns from this
        // helper, and the calling test goes on.
        const DispatchRun saved = Run("--save " + file + " " + design);
        ASSERT_EQ(saved.status, 0) << saved.err;
        ASSERT_EQ(saved.out, "");
    }

    fs::path folder_;
};

// Fields every variant reads something from, away from their initial values.
constexpr const char* kTypedFields = "T1=2.495 U1=0.5 T2=12 T4=2 T5=120 U5=K T6=1.5 T7=220 T8=10 T9=33 T12=15";
// Analysis options stored in each file, so that analysing the file alone must match the typed line
// with these options.
constexpr const char* kAnalysisOptions = "--samples 2000 --seed 3 --dist=normal --rtol 0.5 --temp -20:70 --bins 12";

// R2's own tolerance and R1's coefficient where the variant has them: typed
// for a variant without them they are refused.
std::string ResistorOptions(const FamilyVariant& fv) {
    const analysis::VariantCapabilities reads = analysis::CapabilitiesOf(fv.family, fv.variant);
    // resistors[1] decides the R2 tolerance and resistors[0] the R1 coefficient. A variant with
    // both gives " --tol R2=0.1 --tcr=R1=50", which tries the spaced spelling and the equals
    // spelling.
    return std::string(reads.resistors[1] ? " --tol R2=0.1" : "") + (reads.resistors[0] ? " --tcr=R1=50" : "");
}

TEST_F(DesignFileCommand, AFileAndTheSameDesignTypedGiveTheSameReports) {
    // Walks every picture and thereby every catalogued variant.
    for (int picture = 1; picture <= kPictureCount; ++picture) {
        const FamilyVariant fv = VariantOfPicture(picture);
        const std::string pair = std::to_string(fv.family) + " " + std::to_string(fv.variant);
        SCOPED_TRACE(pair);
        const std::string file = File("design-" + std::to_string(picture) + ".zerandi");
        // Two-point variants get recovery and hysteresis limits, the latter with an empty upper
        // bound; one-point variants get one limit with an empty lower bound.
        const std::string limits = FindFormulas(fv.family, fv.variant)->points.size() == 2
                                       ? " --limits recovery:1:1000 --limits=hysteresis:0.1:"
                                       : " --limits single::1000";
        const std::string options = kAnalysisOptions + ResistorOptions(fv) + limits;
        // The file stores the fields together with every analysis option.
        Save(file, pair + " " + kTypedFields + " " + options);
        const std::string typed = pair + " " + kTypedFields;
        // The plain and --json reports of the file must equal those of the fields typed without
        // options.
        for (const std::string form : {"", "--json "}) EXPECT_EQ(Run(form + file).out, Run(form + typed).out);
        for (const std::string format : {"json", "text", "csv"}) {
            // The analysis takes its options from the file, while the typed run spells them out,
            // in each of the three formats.
            const DispatchRun fromFile = Run("--analyze " + file + " --format " + format);
            ASSERT_EQ(fromFile.status, 0) << fromFile.err;
            EXPECT_EQ(fromFile.out,
                      Run("--analyze " + typed + " " + options + " --format " + format).out);
        }
    }
}

// A value one entry point refuses every one refuses, for the same reason:
// --save writes nothing, the analysis or search stops, and a file holding it
// is not read. A setting the variant cannot use is refused when typed even
// at its default.
TEST_F(DesignFileCommand, InvalidSettingsAreRefusedAlikeEverywhere) {
    // Each case names a circuit, the refused options, the command that refuses them and the
    // expected problem.
    for (const testing::InvalidSetting& c : testing::kInvalidSettings) {
        SCOPED_TRACE(c.name);
        const std::string pair = std::to_string(c.family) + " " + std::to_string(c.variant);
        const std::string saved = File("refused.zerandi");
        // --save must refuse with status 2 and create no file.
        const DispatchRun save = Run("--save " + saved + " " + pair + " " + c.options);
        EXPECT_EQ(save.status, 2);
        EXPECT_FALSE(fs::exists(saved));
        const std::string command(c.command);
        // A command such as "X a b" runs as "X FAMILY VARIANT a b OPTIONS", so any targets follow
        // the pair.
        const std::size_t space = command.find(' ');
        const std::string targets = space == std::string::npos ? "" : command.substr(space);
        const DispatchRun typed =
            Run(command.substr(0, space) + " " + pair + targets + " " + c.options);
        EXPECT_EQ(typed.status, 2);
        // Only the first stderr line is compared, and it must be the same for --save and for the
        // command.
        const std::string message = save.err.substr(0, save.err.find('\n'));
        EXPECT_EQ(typed.err.substr(0, typed.err.find('\n')), message);

        // ParseDesign must refuse the file text that FileWith builds for the case, with a setting
        // attached and the same problem code.
        const DesignReadResult read = ParseDesign(testing::FileWith(c));
        ASSERT_FALSE(read.ok());
        ASSERT_EQ(read.error.status, DesignFileStatus::Refused);
        ASSERT_TRUE(read.error.setting.has_value());
        EXPECT_EQ(read.error.setting->problem, c.problem);
        // The same reason after the option (command line) or the key (file).
        EXPECT_EQ(message.substr(message.find(": ", std::string(kProgram).size() + 2) + 2), read.error.detail);
        std::ofstream(File("bad.zerandi"), std::ios::binary) << testing::FileWith(c);
        // The same command with the file in place of the pair fails with status 2 and quotes the
        // parser's reason.
        const DispatchRun file = Run(command.substr(0, space) + " " + File("bad.zerandi") + targets);
        EXPECT_EQ(file.status, 2);  // an input that cannot be read
        EXPECT_NE(file.err.find(read.error.detail), std::string::npos) << file.err;
    }
    // Typed at its default, a setting the circuit cannot use is refused all the same.
    const DispatchRun typed = Run("--analyze 1 1 --samples 0 --r25 10000");
    // --r25 typed at its default value, with --samples 0, still fails on a circuit without a
    // thermistor.
    EXPECT_EQ(typed.err.substr(0, typed.err.find('\n')), "zerandi-calc: --r25: circuit 1 1 has no thermistor");
}

TEST_F(DesignFileCommand, TheSearchReadsTheFilesSettingsAndTargets) {
    const std::string file = File("ovp.zerandi");
    const std::string typed = "6 1 T1=2.5 T7=10 T8=10";
    // --rtol, --series, --top and --max-voltage are stored in the file; the targets are not and
    // must be typed after it.
    Save(file, typed + " --rtol 5 --series E96 --top 3 --max-voltage 200");
    const DispatchRun fromFile = Run("--solve " + file + " 395 400");
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    // In the next check, typed --top and --series replace the file's values while --rtol and
    // --max-voltage still come from the file.
    EXPECT_EQ(fromFile.out, Run("--solve " + typed + " 395 400 --rtol 5 --series E96 --top 3 --max-voltage 200").out);
    // Options typed with the file override it.
    EXPECT_EQ(Run("--solve " + file + " 395 400 --top=2 --series E24").out,
              Run("--solve " + typed + " 395 400 --rtol 5 --series E24 --top 2 --max-voltage 200").out);
    // "missing TARGET" must come right after the "zerandi-calc: " prefix.
    EXPECT_EQ(Run("--solve " + file).err.find("missing TARGET"), std::string("zerandi-calc: ").size());
}

TEST_F(DesignFileCommand, FieldsAndOptionsTypedAfterAFileOverrideIt) {
    const std::string file = File("uvp.zerandi");
    Save(file, "6 1 T1=2.5 T6=3 --samples 1000 --limits recovery:1:2 --limits shutdown:3:4");
    // A field typed after the file replaces the stored T6, giving the same report as the design
    // typed in full.
    EXPECT_EQ(Run(file + " T6=4.7").out, Run("6 1 T1=2.5 T6=4.7").out);
    // A changed copy keeps the rest of the design.
    const std::string copy = File("uvp-r2.zerandi");
    // Saving from the file with changes must give the same bytes as saving the changed design
    // typed in full.
    Save(copy, file + " T6=4.7 --samples 2000");
    Save(File("typed.zerandi"),
         "6 1 T1=2.5 T6=4.7 --samples 2000 --limits recovery:1:2 --limits shutdown:3:4");
    EXPECT_EQ(Contents(copy), Contents(File("typed.zerandi")));
    // --limits merges per item: the typed recovery limit replaces the file's, the file's shutdown
    // limit stays, and --samples 500 replaces 1000.
    EXPECT_EQ(Run("--analyze " + file + " --samples 500 --limits recovery:5:6 --format text").out,
              Run("--analyze 6 1 T1=2.5 T6=3 --samples 500 --limits shutdown:3:4 --limits recovery:5:6 --format text")
                  .out);
}

// A value every option takes, to try both spellings with.
const std::map<std::string, std::string> kSampleValues = {
    {"--samples", "500"},      {"--seed", "9"},          {"--dist", "normal"},        {"--rtol", "2"},
    {"--tol", "R2=0.5"},       {"--tcr", "R3=50"},       {"--temp", "-20:70"},        {"--vref-drift", "20"},
    {"--vbe-spread", "0.1"},   {"--vd1-spread", "0.05"}, {"--limits", "recovery:1:2"}, {"--r25", "47000"},
    {"--r25-tol", "2"},        {"--beta", "3950"},       {"--beta-tol", "0.5"},       {"--fan-from", "10"},
    {"--fan-to", "90"},        {"--fan-steps", "8"},     {"--fan-headroom", "2"},     {"--bins", "20"},
    {"--series", "E96"},       {"--top", "5"},           {"--prefer", "1,2.2,4.7"},   {"--current", "0.0001:0.001"},
    {"--total", "10K:1M"},     {"--max-power", "0.25"},  {"--max-voltage", "100"},    {"--fix", "R2=4.99K"},
    {"--note", "reviewed"},    {"--format", "text"},     {"--tcr-track", "R1,R2"},    {"--vin-max", "600"},
};

// Each option in the table must have an entry in kSampleValues or the test fails for it.
TEST_F(DesignFileCommand, EveryOptionTakesItsValueSpacedOrAfterAnEqualsSign) {
    const std::string plain = File("plain.zerandi");
    Save(plain, "6 1");
    // Options() is the one option table that every command parses with.
    for (const Option& o : Options()) {
        SCOPED_TRACE(std::string(o.name));
        // An option without an argument, given as "=1", is refused as taking no value.
        if (o.argument.empty()) {
            const DispatchRun flagged = Run(std::string(o.name) + "=1 1 1");
            EXPECT_EQ(flagged.status, 2);
            EXPECT_EQ(flagged.err.substr(0, flagged.err.find('\n')),
                      "zerandi-calc: " + std::string(o.name) + " takes no value");
            continue;
        }
        // -o is tried spaced only. The netlist file it names must hold exactly what --spice prints
        // to stdout.
        if (o.name == "-o") {  // a short option, spaced only: the netlist's file, not a setting of the design
            const std::string netlist = File("spaced.cir");
            Run("--spice 6 1 -o " + netlist);
            EXPECT_EQ(Contents(netlist), Run("--spice 6 1").out);
            continue;
        }
        const auto sample = kSampleValues.find(std::string(o.name));
        // An option added to the table without a sample value fails here.
        if (sample == kSampleValues.end()) {
            ADD_FAILURE() << "no sample value for " << o.name;
            continue;
        }
        const std::string spaced = std::string(o.name) + " " + sample->second;
        const std::string joined = std::string(o.name) + "=" + sample->second;
        // --format changes only the analysis output, so the two spellings are compared through
        // --analyze with no samples.
        if (o.name == "--format") {
            EXPECT_EQ(Run("--analyze 1 1 --samples=0 " + joined).out, Run("--analyze 1 1 --samples 0 " + spaced).out);
            continue;
        }
        // On a circuit that can use the setting.
        std::string circuit = "6 1";
        // ResistorItem picks the resistor out of a per-item value such as "R2=0.5". item[1] - '0'
        // is then its digit, 2, and 0 means there is no item.
        const std::string item = ResistorItem(sample->second);
        // Circuit 6 1 is kept unless it cannot use the setting; then the first picture whose
        // variant can use it is taken. Options without a setting stay on 6 1.
        for (int picture = 1; o.setting && picture <= kPictureCount; ++picture) {
            const FamilyVariant fv = VariantOfPicture(picture);
            if (!settings::Usable(*o.setting, 6, 1, item.empty() ? 0 : item[1] - '0') &&
                settings::Usable(*o.setting, fv.family, fv.variant, item.empty() ? 0 : item[1] - '0')) {
                circuit = std::to_string(fv.family) + " " + std::to_string(fv.variant);
                break;
            }
        }
        const std::string a = File("spaced.zerandi"), b = File("joined.zerandi");
        Save(a, circuit + " " + spaced);
        Save(b, circuit + " " + joined);
        // Both spellings must save identical bytes, and the result must differ from the bare
        // design, which shows the option was stored.
        EXPECT_EQ(Contents(a), Contents(b));
        // plain is rewritten for the chosen circuit so that only the option differs.
        Save(plain, circuit);
        EXPECT_NE(Contents(a), Contents(plain)) << "the option changed nothing";
    }
}

TEST(OptionGrammar, AnOptionGivenTwiceIsRefused) {
    // A per-item option counts as repeated when its item repeats regardless of case (R2 and r2). A
    // whole option is refused twice even with the same value. --json is valid only before the
    // design, and --solve does not know --samples.
    const struct {
        std::string line;
        std::string message;
    } cases[] = {
        {"--analyze 6 1 --samples 10 --samples=20", "--samples given twice"},
        {"--analyze 6 1 --limits recovery:1:2 --limits=recovery:3:4", "--limits recovery given twice"},
        {"--analyze 6 1 --tol R2=1 --tol r2=2", "--tol R2 given twice"},
        {"--solve 6 1 395 400 --fix R2=1K --fix=R2=2K", "--fix R2 given twice"},
        {"--solve 6 1 395 400 --top 3 --top 3", "--top given twice"},
        {"--json --json 1 1", "--json given twice"},
        {"--analyze 6 1 --samples", "--samples needs a value"},
        {"--analyze 6 1 --samples=", "--samples needs a whole number, not \"\""},
        {"--analyze 6 1 --json", "unknown option \"--json\""},
        {"--solve 6 1 395 400 --samples=5", "unknown option \"--samples\""},
    };
    for (const auto& c : cases) {
        const DispatchRun r = RunDispatch(c.line);
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "zerandi-calc: " + c.message) << c.line;
    }
    // Different items of a per-item option are fine.
    EXPECT_EQ(RunDispatch("--analyze 6 1 --samples 0 --limits recovery:1:2 --limits shutdown:3:4").status, 0);
    // Different items of --tol are accepted together.
    EXPECT_EQ(RunDispatch("--analyze 6 1 --samples 0 --tol R2=1 --tol R3=2").status, 0);
}

TEST_F(DesignFileCommand, AFileThatCannotBeUsedFailsNamingIt) {
    // broken is cut off inside the object, newer declares version 2, and folder is a directory
    // holding a subfolder.
    const std::string broken = File("broken.zerandi"), newer = File("newer.zerandi"), folder = File("folder.zerandi");
    std::ofstream(broken) << "{\"format\": \"zerandi-design\", \"version\": 1, \"family\": 6,";
    std::ofstream(newer) << "{\"format\": \"zerandi-design\", \"version\": 2, \"family\": 6, \"variant\": 1}";
    fs::create_directories(fs::path(folder) / "inside");
    const std::string missing = File("missing.zerandi"), good = File("good.zerandi");
    ASSERT_EQ(RunDispatch("--save " + good + " 6 1").status, 0);
    // Failures to read end with status 2. Failures to write end with status 1 and say whether the
    // old file is unchanged or nothing was written. Saving over the design file being read is
    // refused with status 2.
    const struct {
        std::string line;
        std::string message;
        int status;
    } cases[] = {
        {missing, "cannot read design file \"" + missing + "\": no such file or folder", 2},
        {"--analyze " + broken,
         "design file \"" + broken + "\" is not valid JSON: unexpected end of the text at line 1, column 56", 2},
        {"--solve " + newer + " 400 410",
         "design file \"" + newer + "\" has version 2, newer than this program reads (1): key \"version\"", 2},
        {folder,
         "cannot read design file \"" + folder + "\": not a regular file (a folder, device, FIFO or socket)", 2},
        {"--save " + folder + " 6 1",
         "cannot save design file \"" + folder +
             "\": not a regular file (a folder, device, FIFO or socket); the file there is unchanged",
         1},
        {"--save " + File("gone/x.zerandi") + " 6 1",
         "cannot save design file \"" + File("gone/x.zerandi") + "\": no such file or folder; nothing was written", 1},
        {"--save " + good + " " + good, "will not write \"" + good + "\" over the design file it is made from", 2},
    };
    for (const auto& c : cases) {
        const DispatchRun r = RunDispatch(c.line);
        EXPECT_EQ(r.status, c.status) << c.line;
        EXPECT_EQ(r.out, "") << c.line;
        // The whole of stderr is the single message line, with no usage text after it.
        EXPECT_EQ(r.err, "zerandi-calc: " + c.message + "\n") << c.line;
    }
    // A design file placed after typed options on a --save line makes it fail with status 2.
    const DispatchRun wrong = RunDispatch("--save " + File("x.zerandi") + " 6 1 --samples 10 " + broken);
    EXPECT_EQ(wrong.status, 2);
}

}  // namespace
}  // namespace zerandi::cli

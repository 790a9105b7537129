// zerandi-calc --solve, run in process through the command dispatch.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "dispatch_run.h"
#include "document/json_writer.h"

namespace zerandi::cli {
namespace {

using CliResult = DispatchRun;

// Sends the line through RunDispatch, so it reaches the same Dispatch entry point as a real
// command line; words are split at white space with no quoting, so no argument here can hold a
// space.
CliResult Calc(const std::string& line) { return RunDispatch(line); }

// Puts "--solve " in front, so each test's line begins with the circuit's family and variant
// numbers, then its targets, then assignments and options.
CliResult SolveRun(const std::string& line) { return Calc("--solve " + line); }

// The "resistors" object of every proposal, in order.
std::vector<std::map<std::string, double>> Resistors(const std::string& json) {
    // One map per "resistors" object, in the order the objects appear, so index 0 is the first
    // (best) proposal.
    std::vector<std::map<std::string, double>> all;
    // The body is captured up to the first closing brace, which works because a resistors object
    // holds only flat numbers; "resistor_text" does not match because the key must end in "s"
    // before its quote.
    const std::regex object(R"re("resistors":\{([^}]*)\})re");
    // Only names of R and one digit are taken; a number such as 1e+06 matches the character class
    // and is read by stod below.
    const std::regex member(R"re("(R\d)":([-+.eE0-9]+))re");
    for (auto o = std::sregex_iterator(json.begin(), json.end(), object); o != std::sregex_iterator(); ++o) {
        std::map<std::string, double> r;
        const std::string body = (*o)[1];
        // A name given twice in one object keeps its last value.
        for (auto m = std::sregex_iterator(body.begin(), body.end(), member); m != std::sregex_iterator(); ++m)
            r[(*m)[1]] = std::stod((*m)[2]);
        all.push_back(r);
    }
    return all;
}

// Returns the text of the first value after the first "key": with no quotes, colon or opening
// bracket, up to the next comma, ] or }; a key that is not found gives an empty string.
std::string FirstNumberAfter(const std::string& json, const std::string& key) {
    const std::size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return "";
    // key.size() + 3 skips the two quotes and the colon; one more is added when the value is an
    // array. Example: for "values":[4.99], the start lands on the 4 and the result is "4.99".
    const std::size_t start = at + key.size() + 3 + (json[at + key.size() + 3] == '[' ? 1 : 0);
    return json.substr(start, json.find_first_of(",]}", start) - start);
}

// With no --top the answer holds ten proposals; the header fields must come first and in this
// exact order.
TEST(SolveCommand, FiveVoltsFromA2495ReferenceAsTheIssueShowsIt) {
    const CliResult r = SolveRun("1 2 5 T1=2.495 U1=1");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // rfind with position 0 can only match at the start, so this is a starts-with check.
    EXPECT_EQ(r.out.rfind(R"({"family":1,"variant":2,"series":"E24","targets":[5],"solved_for":["R1","R2"],)", 0), 0u)
        << r.out;
    // 2 × 2.495 = 4.99 V, 0.2 % low (worked by hand in the engine's tests).
    const std::string best =
        R"("proposals":[{"resistors":{"R1":10000,"R2":10000},"resistor_text":{"R1":"10 K","R2":"10 K"},)"
        R"("parts":{"R1":1,"R2":1},"values":[4.99],"errors":[)" +
        JsonNumber(4.99 / 5 - 1) + R"(],"specified":[{"centre":4.99,)";
    // The error is built with JsonNumber so that 4.99 / 5 − 1 = −0.002 is printed exactly as the
    // writer prints it, letting the whole best proposal be matched as text.
    EXPECT_NE(r.out.find(best), std::string::npos) << r.out;
    // A single target has no second point, so overlap is null rather than false.
    EXPECT_NE(r.out.find(R"("overlap":null)"), std::string::npos);
    EXPECT_NE(r.out.find(R"("guaranteed":[{"max":)"), std::string::npos);
    EXPECT_EQ(Resistors(r.out).size(), 10u);
    EXPECT_EQ(r.out.back(), '\n');
}

// The values of the best proposal are what the calculator gives for it.
TEST(SolveCommand, BestProposalRecalculatesToItsValues) {
    // Solves for the best E12 pair, then feeds its R1 and R2 back as T5 and T6 to a --json
    // calculation; JsonNumber keeps the values in the same printed form the solver used.
    const CliResult solved = SolveRun("3 2 10 T1=5 U1=1 T7=10 T8=4.7 --series E12 --top 1");
    ASSERT_EQ(solved.status, 0) << solved.err;
    const auto resistors = Resistors(solved.out).at(0);
    std::ostringstream calc;
    calc << "--json 3 2 T1=5 U1=1 T7=10 T8=4.7 U5=R U6=R T5=" << JsonNumber(resistors.at("R1"))
         << " T6=" << JsonNumber(resistors.at("R2"));
    const CliResult check = Calc(calc.str());
    ASSERT_EQ(check.status, 0) << check.err;
    // Both sides are compared as printed text, so the recalculated centre must match the
    // proposal's first value exactly, not merely within a tolerance.
    EXPECT_EQ(FirstNumberAfter(check.out, "centre"), FirstNumberAfter(solved.out, "values"));
}

// The two points move with the same parts: overlap is the guaranteed
// hysteresis reaching zero, not two windows side by side.
TEST(SolveCommand, SaysPlainlyWhenThePointsCanMeet) {
    // Two targets 0.2 V apart at 15 V: the points are reported recovery first, and the guaranteed
    // hysteresis stays above zero, so overlap is false and no warning is given.
    const CliResult apart = SolveRun("4 1 15 15.2 T1=2.5 U1=1 --top 1");
    ASSERT_EQ(apart.status, 0) << apart.err;
    EXPECT_NE(apart.out.find(R"("points":["recovery","shutdown"])"), std::string::npos);
    EXPECT_NE(apart.out.find(R"("hysteresis":{"guaranteed_min":0.1)"), std::string::npos) << apart.out;
    EXPECT_NE(apart.out.find(R"("overlap":false,"warning":null)"), std::string::npos) << apart.out;
    EXPECT_NE(apart.out.find(R"("rigorous":true})"), std::string::npos) << apart.out;

    // Targets only 1 V apart at 400 V: here the guaranteed hysteresis can reach zero, and the
    // answer must say so in words, not only as a flag.
    const CliResult meet = SolveRun("6 1 400 401 T1=2.5 U1=1 T7=4.5 T8=1 --top 1");
    ASSERT_EQ(meet.status, 0) << meet.err;
    EXPECT_NE(meet.out.find(R"("overlap":true,"warning":"the guaranteed hysteresis reaches zero: the recovery and )"
                            R"(shutdown points may meet or change places")"),
              std::string::npos)
        << meet.out;
}

// Every proposal carries what it has to stand and how far it can stray.
TEST(SolveCommand, ProposalsCarryTheirLoadsAndGuaranteedError) {
    // With no limit options, each key checked below must appear somewhere in the answer, including
    // the default limits as printed.
    const CliResult pfc = SolveRun("6 1 425 435 T1=2.5 U1=1 --series E96 --top 2");
    ASSERT_EQ(pfc.status, 0) << pfc.err;
    for (const char* key :
         {R"("guaranteed_error":0.0)", R"("power":{"R1":)", R"("voltage":{"R1":)", R"("hysteresis":{"guaranteed_min":)",
          R"("limits":{"current":[1e-05,0.001],"max_power":0.125,"max_voltage":150)", R"("warning":null)"})
        EXPECT_NE(pfc.out.find(key), std::string::npos) << key << "\n" << pfc.out;
    // R1's text takes the form "N × value K" (or M) when R1 is a string of N parts.
    const std::regex string(R"re("resistor_text":\{"R1":"([0-9]+) × [0-9.]+ [KM]")re");
    std::smatch parts;
    ASSERT_TRUE(std::regex_search(pfc.out, parts, string)) << pfc.out;  // 435 V over 150 V parts
    // 435 V over 150 V parts gives 435 / 150 = 2.9, so at least three parts are needed.
    EXPECT_GE(std::stoi(parts[1]), 3);
    // Every proposal's R1 voltage, which is checked per part, must stay at or under the 150 V
    // limit.
    const std::regex volts(R"re("voltage":\{"R1":([0-9.e+-]+))re");
    for (auto m = std::sregex_iterator(pfc.out.begin(), pfc.out.end(), volts); m != std::sregex_iterator(); ++m)
        EXPECT_LE(std::stod((*m)[1]), 150);

    // A target below T1 cannot be reached, yet this is a warning in a status-0 answer, not a usage
    // error.
    const CliResult unreachable = SolveRun("1 2 2 T1=2.5 --top 1");
    ASSERT_EQ(unreachable.status, 0) << unreachable.err;
    EXPECT_NE(unreachable.out.find(R"("warning":"the target 2 V cannot be reached: )"), std::string::npos)
        << unreachable.out;
    EXPECT_NE(unreachable.out.find(R"(lies between 2.5)"), std::string::npos) << unreachable.out;
}

// Every number of each "KEY":{…} object of the answer.
std::vector<double> MembersOf(const std::string& json, const std::string& key) {
    // Unlike Resistors, the member names are not checked and all numbers are flattened into one
    // list; the key goes into the regex as it stands, so it must hold no regex metacharacters.
    std::vector<double> all;
    // A leading quote is required, so "max_voltage" is not taken for "voltage", and its value is
    // not an object anyway.
    const std::regex object("\"" + key + R"re(":\{([^}]*)\})re");
    const std::regex member(R"re(":([-+.eE0-9]+))re");
    for (auto o = std::sregex_iterator(json.begin(), json.end(), object); o != std::sregex_iterator(); ++o) {
        const std::string body = (*o)[1];
        for (auto m = std::sregex_iterator(body.begin(), body.end(), member); m != std::sregex_iterator(); ++m)
            all.push_back(std::stod((*m)[1]));
    }
    return all;
}

// Loads hold at the highest operating input, 1.5 × the larger target unless
// --vin-max gives it; the answer says which. A reference's divider sits
// across the output it holds: only its trip point counts.
TEST(SolveCommand, LoadsAreCheckedAtTheHighestInput) {
    const CliResult given = SolveRun("5 1 90 80 T1=2.5 --vin-max 375 --top 3");
    ASSERT_EQ(given.status, 0) << given.err;
    EXPECT_NE(given.out.find(R"("max_input":375,"max_input_source":"given")"), std::string::npos) << given.out;
    // Three proposals give nine numbers in all across their voltage objects.
    ASSERT_EQ(MembersOf(given.out, "voltage").size(), 9u);
    for (double v : MembersOf(given.out, "voltage")) EXPECT_LE(v, 150);
    for (double w : MembersOf(given.out, "power")) EXPECT_LE(w, 0.125);

    // With no --vin-max, the highest input is 1.5 × 90 = 135, taking 90 as the larger of the two
    // targets.
    const CliResult byDefault = SolveRun("5 1 90 80 T1=2.5 --top 1");
    EXPECT_NE(byDefault.out.find(R"("max_input":135,"max_input_source":"default")"), std::string::npos)
        << byDefault.out;
    // Circuit 1 2 has no highest input, so max_input is null with its reason given as the source.
    const CliResult held = SolveRun("1 2 5 T1=2.5 --top 1");
    EXPECT_NE(held.out.find(R"("max_input":null,"max_input_source":"not applicable")"), std::string::npos)
        << held.out;
    const CliResult help = Calc("--help");
    EXPECT_NE(help.out.find("--vin-max V"), std::string::npos);
    EXPECT_NE(help.out.find("at the highest operating input"), std::string::npos);
}

// A fixed resistor that breaks a limit even as a string of ten is named.
TEST(SolveCommand, AFixedResistorOverALimitIsNamed) {
    // 3 M fixed is split into ten 300 K parts, yet each part still sees about 43 V at the 435 V
    // input, over the 40 V limit, and the warning must name R1.
    const CliResult r = SolveRun("6 1 425 435 T1=2.5 --fix R1=3M --max-voltage 40 --vin-max 435 --current :");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::regex named(R"re("warning":"R1 fixed at 3 M \(10 × 300 K\): its voltage 43\.[0-9]+ V in each part is over )re"
                           R"re(the limit of 40 V; )re");
    EXPECT_TRUE(std::regex_search(r.out, named)) << r.out;
}

// Only the mantissa 1: 5 V is the nearest to 6 V, 16.7 % low.
TEST(SolveCommand, WarnsWhenTheBestProposalMissesItsTarget) {
    // With only mantissa 1, R1 = R2 doubles 2.5 V to 5 V; 5 / 6 − 1 = −0.16667, which is printed
    // as −16.667 %.
    const CliResult r = SolveRun("1 2 6 T1=2.5 --prefer 1 --top 1");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(R"x("warning":"the best proposal misses the target 6 V: it lies at 5 V (-16.667 %)")x"),
              std::string::npos)
        << r.out;
}

TEST(SolveCommand, OptionsShapeTheSearch) {
    // --top=3 is accepted as well as --top 3, and it limits the answer to three proposals.
    const CliResult e96 = SolveRun("1 2 5 T1=2.495 --series E96 --top=3");
    ASSERT_EQ(e96.status, 0) << e96.err;
    EXPECT_NE(e96.out.find(R"("series":"E96")"), std::string::npos);
    EXPECT_EQ(Resistors(e96.out).size(), 3u);

    // --total bounds the sum R1 + R2 of each proposal, inclusive at both ends.
    const CliResult total = SolveRun("1 2 5 T1=2.495 --total 25K:50K");
    ASSERT_EQ(total.status, 0) << total.err;
    ASSERT_FALSE(Resistors(total.out).empty());
    for (const auto& r : Resistors(total.out)) {
        EXPECT_GE(r.at("R1") + r.at("R2"), 25e3);
        EXPECT_LE(r.at("R1") + r.at("R2"), 50e3);
    }

    const CliResult current = SolveRun("1 2 5 T1=2.495 --current :0.0001");  // at most 100 µA: 50 kΩ or more
    ASSERT_EQ(current.status, 0) << current.err;
    for (const auto& r : Resistors(current.out)) EXPECT_GE(r.at("R1") + r.at("R2"), 50e3);

    // A fixed R2 of 4.99K is kept exactly as 4990 ohms in every proposal.
    const CliResult fixed = SolveRun("4 1 15 16 T1=2.5 --fix R2=4.99K");
    ASSERT_EQ(fixed.status, 0) << fixed.err;
    for (const auto& r : Resistors(fixed.out)) EXPECT_EQ(r.at("R2"), 4990);

    const CliResult stock = SolveRun("1 2 12 T1=2.5 --prefer 1,2.2,4.7");
    ASSERT_EQ(stock.status, 0) << stock.err;
    for (const auto& r : Resistors(stock.out))
        for (const auto& [name, ohms] : r) {
            // Divides by 10 until the mantissa is below 10, for example 22000 becomes 2.2; the
            // 1e-9 margin absorbs the rounding of repeated division.
            double m = ohms;
            while (m >= 10) m /= 10;
            EXPECT_TRUE(std::abs(m - 1) < 1e-9 || std::abs(m - 2.2) < 1e-9 || std::abs(m - 4.7) < 1e-9) << ohms;
        }
}

// Every bad request must exit with status 2, print nothing on the standard output, and have the
// prefixed message as the first line of its error text.
TEST(SolveCommand, BadRequestsExitWithStatusTwoAndAClearMessage) {
    struct Case {
        const char* args;
        const char* message;
    };
    for (const Case& c : {
             Case{"2 1 6", "family 2 variant 1 has no resistors that set its trip point; there is nothing to solve"},
             Case{"10 1 12", "family 10 variant 1 has no resistors that set its trip point; there is nothing to solve"},
             Case{"1 2", "missing TARGET"},
             Case{"1 2 5 6", "family 1 variant 2 takes one target"},
             Case{"4 1 15", "family 4 variant 1 takes two targets: recovery, then shutdown"},
             Case{"1 2 five", "TARGET \"five\" is not a number"},
             Case{"1 2 5 --series E25", "--series takes E6, E12, E24, E48, E96 or E192, not \"E25\""},
             Case{"1 2 5 --top 0", "--top must lie between 1 and 1000, not \"0\""},
             Case{"1 2 5 --fix R3=1K", "--fix R3: circuit 1 2 does not solve for R3"},
             Case{"1 2 5 --total 5K", "--total \"5K\" is not LOW:HIGH"},
             Case{"1 2 5 --series", "--series needs a value"},
             Case{"1 2 5 --prefer 1,4.8 --series E12", "preferred value 4.8 is not in E12"},
             Case{"1 2 5 --rtol 60", "--rtol must lie between 0 and 50, not \"60\""},
             Case{"1 2 5 --max-power 0", "--max-power must be above zero, not \"0\""},
             Case{"1 2 5 --max-voltage x", "--max-voltage \"x\" is not a number"},
             // Once a signed overflow counting the parts of a string.
             Case{"1 2 5 T1=2.5 U1=0 --max-voltage 1.1641532190824998e-09 --top 1",
                  "the voltage limit of 1.1641532190824998e-09 V cannot be met: the divider sees 5 V, more than a "
                  "string of 10 parts and the resistor below it can share"},
             Case{"1 2 100 T1=2.5 --max-voltage 1 --current :",
                  "the voltage limit of 1 V cannot be met: the divider sees 100 V, more than a string of 10 parts "
                  "and the resistor below it can share"},
             Case{"1 2 5 --fix R2=1e306M", "--fix value \"1e306M\" must lie between 0.01 and 10000000000000 ohms"},
             Case{"1 2 5 --vin-max 10", "--vin-max: circuit 1 2 has no highest input: its divider does not follow an "
                                        "input that rises above its trip points"},
             Case{"4 1 15 16 --vin-max 0", "--vin-max must be above zero, not \"0\""},
             Case{"1 2 5 --fix R2=1e-320", "--fix value \"1e-320\" must lie between 0.01 and 10000000000000 ohms"},
         }) {
        const CliResult r = SolveRun(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        // Only the text up to the first newline is compared, so further lines of help may follow.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), std::string("zerandi-calc: ") + c.message) << c.args;
    }
}

}  // namespace
}  // namespace zerandi::cli

// zerandi-calc --analyze through the command dispatch: the JSON shape that
// scripts rely on, the defaults it echoes, reproducibility and bad options.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dispatch_run.h"

namespace zerandi::cli {
namespace {

// A minimal JSON reader, enough to check the shape of the output.
struct Json {
    // Each value fills only the field its kind uses: a Bool stores 1 or 0 in number, a String its
    // text, an Array its items and an Object its members by key.
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    // A std::map keeps members sorted by key, so walking them gives names in byte order, not the
    // order in which the output wrote them.
    std::map<std::string, Json> members;

    bool Has(const std::string& key) const { return members.count(key) > 0; }
    // A missing key yields one shared Null value instead of throwing, so chains such as
    // j["a"]["b"] stay valid and read as Null, 0 or empty text.
    const Json& operator[](const std::string& key) const {
        static const Json missing;
        const auto it = members.find(key);
        return it == members.end() ? missing : it->second;
    }
};

// Reads JSON by recursive descent over a borrowed string, which must outlive the reader; pos_ only
// moves forward, and structural errors throw std::runtime_error.
class JsonReader {
public:
    explicit JsonReader(const std::string& text) : s_(text) {}

    // A whole document is one value followed by nothing but whitespace; trailing text is an error,
    // so two printed values cannot pass as one.
    Json ReadAll() {
        Json v = Read();
        Blanks();
        if (pos_ != s_.size()) throw std::runtime_error("text after the value");
        return v;
    }

private:
    void Blanks() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    void Expect(char c) {
        Blanks();
        if (pos_ >= s_.size() || s_[pos_] != c) throw std::runtime_error(std::string("expected ") + c);
        ++pos_;
    }
    // Matches word as a prefix after skipping blanks; on a mismatch pos_ stays past the blanks, so
    // the caller can try another word.
    bool Accept(std::string_view word) {
        Blanks();
        if (s_.compare(pos_, word.size(), word) != 0) return false;
        pos_ += word.size();
        return true;
    }
    // Escapes are not decoded: a backslash only makes the next character literal, so \" yields a
    // quote and \n yields the letter n, which is enough for comparing plain keys and names.
    std::string String() {
        Expect('"');
        std::string out;
        while (pos_ < s_.size() && s_[pos_] != '"') {
            if (s_[pos_] == '\\') ++pos_;
            out += s_[pos_++];
        }
        Expect('"');
        return out;
    }
    // Chooses the kind by the first characters after blanks, trying null, the two booleans, a
    // string, an array and an object in turn; whatever is left is read as a number.
    Json Read() {
        Json v;
        Blanks();
        if (Accept("null")) return v;
        if (Accept("true") || Accept("false")) {
            v.kind = Json::Kind::Bool;
            // Both words end in e, but only true has u before it, so this stores 1 for true and 0
            // for false.
            v.number = s_[pos_ - 1] == 'e' && s_[pos_ - 2] == 'u';
            return v;
        }
        if (s_[pos_] == '"') {
            v.kind = Json::Kind::String;
            v.text = String();
            return v;
        }
        if (Accept("[")) {
            v.kind = Json::Kind::Array;
            if (Accept("]")) return v;
            // Elements follow one another while a comma comes next; after the last one the closing
            // bracket must follow.
            do v.items.push_back(Read());
            while (Accept(","));
            Expect(']');
            return v;
        }
        if (Accept("{")) {
            v.kind = Json::Kind::Object;
            if (Accept("}")) return v;
            do {
                const std::string key = String();
                Expect(':');
                // A key seen twice in one object throws, so any test that parses an object also
                // fails on a repeated key.
                if (!v.members.emplace(key, Read()).second) throw std::runtime_error("duplicate key " + key);
            } while (Accept(","));
            Expect('}');
            return v;
        }
        // std::stod reads the longest number at pos_ and reports in used how many characters it
        // took; text with no number makes it throw std::invalid_argument.
        std::size_t used = 0;
        v.kind = Json::Kind::Number;
        v.number = std::stod(s_.substr(pos_), &used);
        pos_ += used;
        return v;
    }

    const std::string& s_;
    std::size_t pos_ = 0;
};

using Outcome = DispatchRun;

// Runs a command line through the dispatch with --analyze put in front, returning its exit status
// and both output streams.
Outcome Analyze(const std::string& line) { return RunDispatch("--analyze " + line); }

// Checks for success and an empty error stream, then parses stdout; EXPECT lets the test go on, so
// a failed run may still throw from the reader.
Json AnalyzeJson(const std::string& line) {
    const Outcome r = Analyze(line);
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    return JsonReader(r.out).ReadAll();
}

bool IsNumber(const Json& v) { return v.kind == Json::Kind::Number; }

// Family 4 variant 2 with its fields, giving two trip points and a hysteresis; 2000 samples keep
// the Monte Carlo run short.
const char* kOverVoltage2 = "4 2 T1=2.5 U1=1 T5=10 T6=2 T9=100 T12=12.6 T13=11.4 --samples 2000";

TEST(Analyze, PrintsTheAgreedShapeForEveryPoint) {
    const Json j = AnalyzeJson(kOverVoltage2);
    EXPECT_EQ(j["family"].number, 4);
    EXPECT_EQ(j["variant"].number, 2);
    ASSERT_EQ(j["points"].items.size(), 2u);
    const char* names[] = {"recovery", "shutdown"};
    for (std::size_t i = 0; i < 2; ++i) {
        const Json& p = j["points"].items[i];
        EXPECT_EQ(p["name"].text, names[i]);
        EXPECT_EQ(p["unit"].text, "V");
        for (const char* key : {"centre", "max", "min"}) EXPECT_TRUE(IsNumber(p["specified"][key])) << key;
        for (const char* key : {"max", "min"}) EXPECT_TRUE(IsNumber(p["corners"][key])) << key;
        EXPECT_TRUE(IsNumber(p["rss"]["sigma"]));
        for (const char* key : {"samples", "seed", "mean", "sigma", "min", "max", "p00135", "p99865"})
            EXPECT_TRUE(IsNumber(p["monte_carlo"][key])) << key;
        // The sample count echoes --samples, and the seed, which is not given, is 1.
        EXPECT_EQ(p["monte_carlo"]["samples"].number, 2000);
        EXPECT_EQ(p["monte_carlo"]["seed"].number, 1);
        ASSERT_FALSE(p["sensitivity"].items.empty());
        // The shares of all sensitivity entries of one point must add up to 1 within 1e-9.
        double shares = 0;
        for (const Json& s : p["sensitivity"].items) {
            EXPECT_EQ(s["quantity"].kind, Json::Kind::String);
            EXPECT_TRUE(IsNumber(s["normalised"]));
            shares += s["share"].number;
        }
        EXPECT_NEAR(shares, 1, 1e-9);
    }
    // The recovery point reads R1, R2, R5, VREF and the supply; each corner names them all.
    for (const char* corner : {"max_corner", "min_corner"}) {
        const Json& c = j["points"].items[0]["corners"][corner];
        // The names are joined in the map's sorted order, so the expected string lists them
        // alphabetically, not in circuit order.
        std::string keys;
        for (const auto& [name, sign] : c.members) {
            keys += name + " ";
            EXPECT_TRUE(sign.text == "+" || sign.text == "-") << name;
        }
        EXPECT_EQ(keys, "R1 R2 R5 TC(VREF) VCC VREF ");  // the reference drifts over temperature
    }
    // The maximum recovery corner takes the supply at its low end.
    EXPECT_EQ(j["points"].items[0]["corners"]["max_corner"]["VCC"].text, "-");
    EXPECT_EQ(j["hysteresis"]["name"].text, "hysteresis");
}

TEST(Analyze, SinglePointHasANullNameAndOhmsAreNamed) {
    const Json single = AnalyzeJson("1 2 T1=2.5 U1=1 T5=10 T6=10 --samples 10");
    ASSERT_EQ(single["points"].items.size(), 1u);
    // A circuit with one point gives that point a null name and has no hysteresis.
    EXPECT_EQ(single["points"].items[0]["name"].kind, Json::Kind::Null);
    EXPECT_EQ(single["hysteresis"].kind, Json::Kind::Null);

    const Json ohms = AnalyzeJson("8 1 T1=2.5 U1=1 T5=1 T6=6.8 T7=1 T8=8.2 T12=12 --samples 10");
    // Family 8's second point is a resistance in ohm, and its temperature centre is expected at
    // 35.33 within 0.01.
    EXPECT_EQ(ohms["points"].items[1]["unit"].text, "ohm");
    EXPECT_NEAR(ohms["points"].items[1]["temperature"]["centre"].number, 35.33, 0.01);
    // Its recovery resistance is negative: the circuit latches.
    const Json& recovery = ohms["points"].items[0]["temperature"];
    // latches is a true Bool, which the reader stores as number 1; a latching point has a null
    // centre.
    EXPECT_EQ(recovery["latches"].kind, Json::Kind::Bool);
    EXPECT_EQ(recovery["latches"].number, 1);
    EXPECT_EQ(recovery["note"].text, "latches: never recovers by cooling");
    EXPECT_EQ(recovery["centre"].kind, Json::Kind::Null);
}

TEST(Analyze, EchoesItsDefaults) {
    const Json j = AnalyzeJson("1 1 T1=5 U1=2");
    const Json& mc = j["points"].items[0]["monte_carlo"];
    // With no options the run takes 100000 uniform samples with seed 1, a 1 % resistor tolerance,
    // 50 ppm/K reference drift and -40 to 85 ℃.
    EXPECT_EQ(mc["samples"].number, 100000);
    EXPECT_EQ(mc["seed"].number, 1);
    EXPECT_EQ(mc["distribution"].text, "uniform");
    EXPECT_EQ(j["settings"]["rtol_percent"].number, 1);
    EXPECT_EQ(j["settings"]["vref_drift_ppm"].number, 50);
    ASSERT_EQ(j["settings"]["temperature"].items.size(), 2u);
    EXPECT_EQ(j["settings"]["temperature"].items[0].number, -40);
    EXPECT_EQ(j["settings"]["temperature"].items[1].number, 85);
    // VREF 5 ± 2 %, drifting ± 50 ppm/K over 65 K: the guaranteed extremes.
    EXPECT_NEAR(j["points"].items[0]["guaranteed"]["max"].number, 5 * 1.02 * (1 + 50e-6 * 65), 1e-12);
    // Without the drift, uniform draws reach just inside 4.9 … 5.1.
    const Json exact = AnalyzeJson("1 1 T1=5 U1=2 --vref-drift 0");
    // With 100000 samples the extremes must lie within 1e-3 of each end.
    EXPECT_NEAR(exact["points"].items[0]["monte_carlo"]["min"].number, 4.9, 1e-3);
    EXPECT_NEAR(exact["points"].items[0]["monte_carlo"]["max"].number, 5.1, 1e-3);
}

// A network's coefficients track on every board: its echo, and a ratio that
// does not drift (exact parts, VREF without drift: the output holds 5 V).
TEST(Analyze, TrackedNetworkHoldsItsRatio) {
    const Json j = AnalyzeJson("1 2 T1=2.5 U1=0 T5=10 T6=10 --rtol 0 --vref-drift 0 --tcr R1=100 --tcr R2=100 "
                               "--tcr-track R1,R2 --samples 2000");
    ASSERT_EQ(j["settings"]["tcr_networks"].items.size(), 1u);
    // tcr_networks is an array of networks, each an array of names; the first network's second
    // name is R2.
    EXPECT_EQ(j["settings"]["tcr_networks"].items[0].items[1].text, "R2");
    // Exact equality: with tracking, no tolerance and no drift, every sample yields the same
    // output.
    EXPECT_EQ(j["points"].items[0]["monte_carlo"]["sigma"].number, 0);
    EXPECT_GT(j["points"].items[0]["guaranteed"]["max"].number, 5.03);  // the corners keep the box
}

// Limits per point and for the hysteresis: the yield from the samples and
// from the RSS estimate, as the contract names its keys.
TEST(Analyze, YieldAgainstTheLimits) {
    // Each --limits takes POINT:LO:HI; an empty end leaves that side open, so shutdown has only an
    // upper limit and hysteresis only a lower one.
    const Json j = AnalyzeJson(
        "4 1 T1=2.5 U1=1 T5=10 T6=2 T7=100 --samples 5000 --limits shutdown::15.3 "
        "--limits hysteresis:0.1: --limits recovery:14.7:15.3");
    const Json& shutdown = j["points"].items[1]["yield"];
    EXPECT_EQ(shutdown["lower"].kind, Json::Kind::Null);
    EXPECT_EQ(shutdown["upper"].number, 15.3);
    for (const char* key : {"percent_in_spec", "ppm_out", "cpk"}) {
        EXPECT_TRUE(IsNumber(shutdown[key])) << key;
        EXPECT_TRUE(IsNumber(shutdown["rss"][key])) << key;
    }
    // Percent in spec and ppm out describe the same fraction, so 99.9 % in spec pairs with 1000
    // ppm out, and together they make 100.
    EXPECT_NEAR(shutdown["percent_in_spec"].number + shutdown["ppm_out"].number / 1e4, 100, 1e-9);
    EXPECT_EQ(j["points"].items[0]["yield"]["lower"].number, 14.7);
    // The hysteresis, with only a 0.1 lower limit, is entirely in spec.
    EXPECT_EQ(j["hysteresis"]["yield"]["percent_in_spec"].number, 100);
    // Has is needed here, since a missing key would read as Null just like a key holding null.
    EXPECT_FALSE(AnalyzeJson("4 1 --samples 10")["points"].items[0].Has("yield"));
}

// Each resistor its own tolerance and temperature coefficient, the operating
// temperature and the reference's drift: echoed, and in the quantities.
TEST(Analyze, PerPartTolerancesAndTemperature) {
    // Samples are off; r2 in lower case is accepted and echoed under R2.
    const Json j =
        AnalyzeJson("1 2 T1=2.5 U1=1 --samples 0 --tol R1=0.1 --tol r2=0.5 --tcr R2=25 --temp -20:70 --vref-drift 10");
    EXPECT_EQ(j["settings"]["tol_percent"]["R1"].number, 0.1);
    EXPECT_EQ(j["settings"]["tol_percent"]["R2"].number, 0.5);
    EXPECT_EQ(j["settings"]["tcr_ppm"]["R2"].number, 25);
    EXPECT_EQ(j["settings"]["temperature"].items[0].number, -20);
    EXPECT_EQ(j["settings"]["vref_drift_ppm"].number, 10);
    std::map<std::string, const Json*> quantities;
    for (const Json& q : j["quantities"].items) quantities[q["name"].text] = &q;
    ASSERT_EQ(quantities.size(), 5u);  // R1 R2 VREF TC(R2) TC(VREF)
    // 0.1 % on 1000 gives a high end of 1001, and 0.5 % gives a low end of 995.
    EXPECT_NEAR(quantities["R1"]->members.at("high").number, 1000 * 1.001, 1e-9);
    EXPECT_NEAR(quantities["R2"]->members.at("low").number, 1000 * 0.995, 1e-9);
    EXPECT_NEAR(quantities["TC(R2)"]->members.at("high").number, 1 + 25e-6 * 45, 1e-15);  // 70 ℃ is 45 K from 25 ℃
    // Both ends of -20 to 70 ℃ lie 45 K from 25 ℃, so the factors are 1.001125 for R2's high end
    // and 0.99955 for the reference's low end.
    EXPECT_NEAR(quantities["TC(VREF)"]->members.at("low").number, 1 - 10e-6 * 45, 1e-15);
    const Json& sensitivity = j["points"].items[0]["sensitivity"];
    bool drift = false;
    // The loop keeps the result of the last TC(R2) entry; the check passes only if that entry is a
    // temperature coefficient of R2.
    for (const Json& s : sensitivity.items)
        if (s["quantity"].text == "TC(R2)")
            drift = s["kind"].text == "temperature_coefficient" && s["part"].text == "R2";
    EXPECT_TRUE(drift);
    EXPECT_EQ(j["points"].items[0]["tighten"]["quantity"].text, "VREF");
}

TEST(Analyze, SameSeedSameOutput) {
    const std::string line =
        "5 3 T1=2.5 U1=1 T5=47 T6=10 T7=10 T8=10 T9=100 T10=2 --samples 3000 --dist normal --rtol 0.5";
    const Outcome first = Analyze(line + " --seed 99"), again = Analyze(line + " --seed 99"),
                  other = Analyze(line + " --seed 7");
    // The same seed gives byte-for-byte equal output, and another seed gives different output.
    EXPECT_EQ(first.out, again.out);
    EXPECT_NE(first.out, other.out);
    const Json j = JsonReader(first.out).ReadAll();
    EXPECT_EQ(j["points"].items[0]["monte_carlo"]["seed"].number, 99);
    EXPECT_EQ(j["settings"]["distribution"].text, "normal");
    EXPECT_EQ(j["settings"]["rtol_percent"].number, 0.5);
}

TEST(Analyze, OtherFormatsAndNoMonteCarlo) {
    const Outcome text = Analyze("1 2 T1=2.5 U1=1 T5=10 T6=10 --samples 100 --format text");
    EXPECT_EQ(text.status, kExitOk);
    // Text output is only searched for one line, not parsed.
    EXPECT_NE(text.out.find("主导元件：VREF"), std::string::npos);
    const Outcome csv = Analyze("1 2 --samples 100 --format csv");
    // rfind with start 0 matches only at the beginning, so this checks that the CSV starts with
    // its header line.
    EXPECT_EQ(csv.out.rfind("section,function,item,value,unit,detail\n", 0), 0u);
    const Json none = AnalyzeJson("1 2 --samples 0");
    EXPECT_EQ(none["points"].items[0]["monte_carlo"].kind, Json::Kind::Null);
}

// A setting the variant does not read is refused rather than echoed as if
// it had counted; the same settings on a variant that reads them are taken.
TEST(Analyze, SettingsTheVariantDoesNotReadAreRefused) {
    // Each option names a part or feature the circuit does not read, and must fail with the usage
    // status and the quoted message somewhere in stderr.
    struct Unread {
        const char* line;
        const char* message;
    };
    for (const Unread& u :
         {Unread{"9 1 --tol R5=5", "--tol R5: circuit 9 1 reads R5 as the thermistor RT (see --r25-tol)"},
          Unread{"9 1 --tcr R5=100", "--tcr R5: circuit 9 1 reads R5 as the thermistor RT"},
          Unread{"4 1 --tol R7=1", "--tol R7: circuit 4 1 has no R7"},
          Unread{"8 1 --tcr R5=50", "--tcr R5: circuit 8 1 has no R5"},
          Unread{"4 1 --vbe-spread 0.1", "--vbe-spread: circuit 4 1 has no transistor VBE"},
          Unread{"1 2 --vd1-spread 0.1", "--vd1-spread: circuit 1 2 has no diode drop VD1"},
          Unread{"1 2 --r25 10000", "--r25: circuit 1 2 has no thermistor"},
          Unread{"8 1 --fan-steps 5", "--fan-steps: circuit 8 1 has no fan curve"}}) {
        const Outcome r = Analyze(u.line);
        EXPECT_EQ(r.status, kExitUsage) << u.line;
        EXPECT_NE(r.err.find(u.message), std::string::npos) << u.line << ": " << r.err;
    }
    // The same kinds of option on circuits that read them must run with status 0.
    for (const char* read : {"9 1 --tol R1=5 --r25-tol 2 --fan-steps 5 --samples 0",
                             "8 1 --tcr R4=50 --r25 10000 --samples 0", "4 1 --tol R3=2 --vd1-spread 0.1 --samples 0"})
        EXPECT_EQ(Analyze(read).status, 0) << read;
}

// Every malformed option or argument must exit with the usage status, a message found in stderr,
// and nothing on stdout.
TEST(Analyze, BadOptionsExitTwoWithAMessage) {
    struct Bad {
        const char* line;
        const char* message;
    };
    // A value in scientific form such as 1e3 is refused as not a whole number, and one too large
    // is refused as out of range.
    for (const Bad& b : {Bad{"1 1 --samples", "--samples needs a value"},
                         Bad{"1 1 --samples many", "--samples needs a whole number"},
                         Bad{"1 1 --samples 1e3", "--samples needs a whole number"},
                         Bad{"1 1 --samples 99999999999", "--samples must lie between"},
                         Bad{"1 1 --seed -5", "--seed needs a whole number"},
                         Bad{"1 1 --rtol -1", "--rtol must lie between 0 and 50, not \"-1\""},
                         Bad{"1 2 --tol R9=1", "--tol takes Rn=PERCENT for R1 to R7, not \"R9=1\""},
                         Bad{"1 2 --tol R1=20", "--tol must lie between 0.05 and 10, not \"20\""},
                         Bad{"1 2 --tcr R1=-5", "--tcr must lie between 0 and 1000"},
                         Bad{"1 2 --temp 85:-40", "--temp: the lower end 85 lies above the upper end -40"},
                         Bad{"1 2 --tcr-track R1", "--tcr-track takes two resistors or more"},
                         Bad{"1 2 --tcr-track R1,R9", "--tcr-track takes resistors R1 to R7 as Rn,Rn…"},
                         Bad{"1 2 --tcr-track R1,R2 --tcr-track R2,R3", "--tcr-track: R2 is in a network already"},
                         Bad{"1 2 --temp 20", "--temp takes LOW:HIGH"},
                         Bad{"1 2 --temp -60:20", "--temp must lie between -55 and 150"},
                         Bad{"1 2 --vref-drift 2000", "--vref-drift must lie between 0 and 1000"},
                         Bad{"1 2 --limits single", "--limits takes POINT:LO:HI"},
                         Bad{"1 2 --limits peak:1:2", "--limits takes single, recovery, shutdown or hysteresis"},
                         Bad{"1 2 --limits single:a:2", "--limits limit \"a\" is not a number"},
                         Bad{"1 2 --limits single:3:2", "--limits single: the lower end 3 lies above the upper end 2"},
                         Bad{"1 2 --limits recovery:1:2", "--limits recovery: circuit 1 2 has a single point, not \"recovery\""},
                         Bad{"4 1 --limits single:1:2", "--limits single: circuit 4 1 has recovery, shutdown and hysteresis"},
                         Bad{"1 1 --rtol 60", "--rtol must lie between 0 and 50"},
                         Bad{"2 3 --vbe-spread 1.5", "--vbe-spread must lie between 0 and 1"},
                         Bad{"4 1 --vd1-spread -0.1", "--vd1-spread must lie between 0 and 1"},
                         Bad{"8 1 --r25 0.5", "--r25 must lie between 1 and 10000000"},
                         Bad{"8 1 --r25-tol 51", "--r25-tol must lie between 0 and 50"},
                         Bad{"8 1 --beta 50", "--beta must lie between 100 and 20000"},
                         Bad{"8 1 --beta-tol 99", "--beta-tol must lie between 0 and 50"},
                         Bad{"9 1 --fan-from -60", "--fan-from must lie between -55 and 250"},
                         Bad{"9 1 --fan-to 300", "--fan-to must lie between -55 and 250"},
                         Bad{"1 1 --rtol abc", "--rtol needs a number"},
                         Bad{"1 1 --dist gaussian", "--dist takes uniform or normal"},
                         Bad{"1 1 --format pdf", "--format takes json or text or csv"},
                         Bad{"1 1 --bogus", "unknown option"},
                         Bad{"4 6", "there is no circuit 4 6: family 4 has variants 1 to 5"},
                         Bad{"1", "missing VARIANT"},
                         Bad{"1 1 T99=1", "unknown field"},
                         Bad{"1 1 T1=abc", "is not a number"}}) {
        const Outcome r = Analyze(b.line);
        EXPECT_EQ(r.status, kExitUsage) << b.line;
        EXPECT_NE(r.err.find(b.message), std::string::npos) << b.line << ": " << r.err;
        EXPECT_EQ(r.out, "") << b.line;
    }
}

}  // namespace
}  // namespace zerandi::cli

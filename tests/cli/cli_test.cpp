// End-to-end tests of zerandi-calc: the built program runs as a child process
// with its arguments passed directly (no shell), and its exit status, stdout
// and stderr are checked against the documented command-line contract.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "document/json_writer.h"
#include "engine/catalogue.h"
#include "engine/design_inputs.h"
#include "engine/report.h"
#include "tests/worked_examples.h"

// posix_spawn takes the environment explicitly, so passing this process's environ gives the child
// the same environment as the test.
extern char** environ;

namespace zerandi {
namespace {

// Everything one run of the program yields. The streams hold the raw bytes, so tests compare exact
// text, including line feeds and the UTF-8 labels.
struct CliRun {
    int status = -1;  // exit status; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Where the program's stdout goes: a pipe the test reads, a device that
// refuses every write, or a pipe whose reader has gone.
enum class Stdout { Captured, DevFull, ClosedPipe };

// Spawns the program with stdin from /dev/null, stdout chosen by stdoutTo and stderr always into a
// pipe, collects both pipes to end of file, then reaps the child. It throws std::runtime_error
// when a pipe cannot be made or the program cannot start. A child ended by a signal such as
// SIGPIPE gets status -1.
CliRun RunCalc(const std::vector<std::string>& args, Stdout stdoutTo = Stdout::Captured) {
    int out[2], err[2];
    // O_CLOEXEC keeps the child from inheriting the extra pipe ends. The dup2 actions below give
    // it descriptors 1 and 2 without that flag. If the child held a write end it does not use, the
    // reads below would never see end of file.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With /dev/null as stdin, any read by the program ends at once instead of waiting on the
    // test's own input.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // With DevFull the out pipe still exists but the child never gets its write end, so the
    // parent's read end simply reaches end of file.
    if (stdoutTo == Stdout::DevFull) posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    else posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // Closing the only read end before the spawn makes each write to the child's stdout fail with
    // EPIPE or raise SIGPIPE. The /dev/null descriptor put in its place lets the poll loop run
    // unchanged and end at once on end of file.
    if (stdoutTo == Stdout::ClosedPipe) {
        close(out[0]);
        out[0] = open("/dev/null", O_RDONLY | O_CLOEXEC);  // nothing to read: the child's end has no reader
    }

    // The path is both argv[0] and the file to run; posix_spawn does not search PATH, so it must
    // name the program's file.
    std::vector<std::string> argvStrings{ZERANDI_CALC_PATH};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    // posix_spawn wants char* const*, so the pointers come from the non-const strings of
    // argvStrings. Those strings must outlive the spawn, and the list ends with the required null
    // pointer.
    std::vector<char*> argv;
    for (std::string& s : argvStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copies of the write ends are closed right after the spawn and before any read,
    // so that each pipe reaches end of file once the child exits.
    close(out[1]);
    close(err[1]);
    // posix_spawn returns its error number instead of setting errno; either way the read ends are
    // closed before throwing.
    if (spawned != 0) {
        close(out[0]);
        close(err[0]);
        throw std::runtime_error("cannot start " + std::string(ZERANDI_CALC_PATH));
    }

    CliRun r;
    // Both pipes are polled together. Reading one to its end first could deadlock while the child
    // is blocked writing to the other, full pipe.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&r.out, &r.err};
    // The number of streams not yet at end of file; the loop ends when it reaches zero.
    int open = 2;
    while (open > 0) {
        // An interrupted poll is retried. Any other poll error ends collection with whatever was
        // read so far.
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // Streams already closed (fd -1) are skipped. POLLHUP and POLLERR also lead to a read,
            // so a hung-up pipe is read to end of file and closed instead of being polled forever.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            // At most 4096 bytes per pass, so a longer output is gathered over several passes.
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // Reached on end of file (n == 0) or on a read error other than EINTR. Either way
                // the stream is closed and marked -1 so that poll ignores it and the loop can end.
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int wstatus = 0;
    // waitpid is retried on EINTR, so a signal to the test neither leaves the child unreaped nor
    // leaves wstatus unset.
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {}
    // Only a normal exit yields 0 to 255. Death by a signal maps to -1, which no test expects, so
    // a program killed by SIGPIPE fails those tests.
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return r;
}

// Arguments separated by blanks ("1 1 T1=5").
CliRun RunCalc(const std::string& line, Stdout stdoutTo = Stdout::Captured) {
    // Splits on whitespace with no quoting, so a value holding a blank needs the vector overload.
    // For example, "1 1 T1=5 U1=2" becomes {"1", "1", "T1=5", "U1=2"}, and an empty line gives no
    // arguments at all.
    std::vector<std::string> args;
    std::istringstream words(line);
    for (std::string w; words >> w;) args.push_back(w);
    return RunCalc(args, stdoutTo);
}

// The first line of the usage text. Every usage error must print it on stderr at the start of a
// line.
constexpr const char* kUsageLine = "usage: zerandi-calc [--json] FAMILY VARIANT [FIELD=VALUE]...\n";

// "c / max / min" per point, recovery first, into the program's lines.
std::string ExpectedLines(const std::vector<std::string>& points, const std::string& unit) {
    // Labels in printed order: centre, maximum, minimum. For example, {"5.00 / 5.10 / 4.90"} with
    // "V" gives "中心值：5.00V\n最大值：5.10V\n最小值：4.90V\n".
    static const char* kLabels[3] = {"中心值：", "最大值：", "最小值："};
    std::string text;
    for (std::size_t p = 0; p < points.size(); ++p) {
        // Only the count matters: exactly two points give a recovery block and a shutdown block
        // with two-space indents, and any other count gives bare lines.
        const bool blocks = points.size() == 2;
        if (blocks) text += p == 0 ? "恢复点：\n" : "关断点：\n";
        // Each slash is read as a throwaway word, so values must be separated from the slashes by
        // blanks.
        std::istringstream values(points[p]);
        std::string value, slash;
        for (int i = 0; i < 3; ++i) {
            values >> value;
            if (i < 2) values >> slash;
            text += std::string(blocks ? "  " : "") + kLabels[i] + value + unit + "\n";
        }
    }
    return text;
}

// ---------------------------------------------------------------------------
// Reports.

TEST(ZerandiCalc, PrintsATripleWithLineFeeds) {
    // U1=2 puts the corners 0.1 V, that is 2 % of 5, either side of the centre, each printed with
    // two decimals and ended by a bare line feed.
    const CliRun r = RunCalc("1 1 T1=5 U1=2");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "中心值：5.00V\n最大值：5.10V\n最小值：4.90V\n");
    EXPECT_EQ(r.err, "");
}

TEST(ZerandiCalc, PrintsTwoTripPointsInVolts) {
    // Two points print as indented blocks, the recovery point before the shutdown point.
    const CliRun r = RunCalc("4 3 T1=2.5 U1=1 T5=10 T6=20 T7=10 T8=47 T9=100");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "恢复点：\n  中心值：9.05V\n  最大值：9.47V\n  最小值：8.64V\n"
              "关断点：\n  中心值：9.50V\n  最大值：9.82V\n  最小值：9.19V\n");
    EXPECT_EQ(r.err, "");
}

TEST(ZerandiCalc, PrintsOhms) {
    // Family 8 ends its values in 欧. The negative recovery values are printed as the formulas give
    // them.
    const CliRun r = RunCalc("8 1 T1=2.5 U1=1 T5=1 T6=6.8 T7=1 T8=8.2 T12=12");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "恢复点：\n  中心值：-1109.00欧\n  最大值：-1088.00欧\n  最小值：-1131.00欧\n"
              "关断点：\n  中心值：6800.00欧\n  最大值：7004.00欧\n  最小值：6596.00欧\n");
}

TEST(ZerandiCalc, PrintsTheMendedAuxiliarySupply) {
    const CliRun r = RunCalc("10 1 T2=14.4 U2=15 G2=15.6");  // VQBE, drift and temperature at their presets
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "中心值：14.35V\n最大值：14.95V\n最小值：13.75V\n");
    // Typing T3=0.65, T4=1 and U4=1 explicitly must change nothing, so these are the values used
    // when they are left out.
    EXPECT_EQ(RunCalc("10 1 T2=14.4 U2=15 G2=15.6 T3=0.65 T4=1 U4=1").out, r.out);
}

// Runs each documented worked example through the program. WorkedExamples() supplies the family,
// the variant, the field assignments and the expected points.
class WorkedExampleRun : public testing::TestWithParam<WorkedExample> {};

TEST_P(WorkedExampleRun, AnswersExactly) {
    const WorkedExample& e = GetParam();
    // The fields string is split on blanks by the string overload.
    const CliRun r = RunCalc(std::to_string(e.family) + " " + std::to_string(e.variant) + " " + e.fields);
    EXPECT_EQ(r.status, 0) << r.err;
    // Family 8 reports in ohms; every other family reports in volts.
    EXPECT_EQ(r.out, ExpectedLines({e.points.begin(), e.points.end()}, e.family == 8 ? "欧" : "V"));
    // Nothing but warnings of values out of order (one documented example
    // types the zener backwards, another has a recovery point whose corners
    // do not bound its centre).
    std::istringstream lines(r.err);
    // rfind at position 0 checks that each stderr line starts with "warning: ". An empty stderr
    // passes without any check.
    for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.rfind("warning: ", 0), 0u) << line;
}

// One test instance per entry of WorkedExamples().
INSTANTIATE_TEST_SUITE_P(Documented, WorkedExampleRun, testing::ValuesIn(WorkedExamples()));

TEST(ZerandiCalc, ShutdownCentreInExponentForm) {
    // A large value leaves the fixed two-decimal form for exponent form, here 5E4 rather than
    // 50000.00.
    const CliRun r = RunCalc("8 1 T5=20 T6=100 T7=10");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("关断点：\n  中心值：5E4欧\n"), std::string::npos) << r.out;
}

// ---------------------------------------------------------------------------
// Field values.

TEST(ZerandiCalc, ClampsValuesToTheFieldRange) {
    // A resistor typed as 0 is stored as 0.01, as the window's field does.
    const CliRun zero = RunCalc("1 2 T1=2.5 U1=1 T5=0 T6=1");
    EXPECT_EQ(zero.status, 0);
    // Equal to 0.01 and unequal to 0.02 pins the stored value to exactly the field's minimum.
    EXPECT_EQ(zero.out, RunCalc("1 2 T1=2.5 U1=1 T5=0.01 T6=1").out);
    EXPECT_NE(zero.out, RunCalc("1 2 T1=2.5 U1=1 T5=0.02 T6=1").out);
    // Above the maximum, below the minimum, beyond the range of a double.
    EXPECT_EQ(RunCalc("2 1 T2=250 U2=5.1 G2=1000").out, RunCalc("2 1 T2=200 U2=5.1 G2=200").out);
    // A negative U1 is raised to its minimum, and the corners then round to the centre at two
    // decimals.
    EXPECT_EQ(RunCalc("1 1 T1=5 U1=-3").out, "中心值：5.00V\n最大值：5.00V\n最小值：5.00V\n");
    // 1e999 overflows a double. It is not refused but taken as T1's maximum, 10000000, which
    // prints as 1E7 for all three values.
    EXPECT_EQ(RunCalc("1 1 T1=1e999 U1=0").out, "中心值：1E7V\n最大值：1E7V\n最小值：1E7V\n");
    // Tiny without an exponent is as tiny as with one: the minimum.
    EXPECT_EQ(RunCalc("1 1 U1=0 T1=0." + std::string(400, '0') + "1").out, RunCalc("1 1 U1=0 T1=1e-400").out);
    // -1e999 clamps to the minimum 0.0001. JSON shows it as 1e-04 while the two-decimal text reads
    // 0.00, and a lone point has a null header.
    EXPECT_EQ(RunCalc("1 1 T1=-1e999 U1=0 --json").out,
              R"({"family":1,"variant":1,"unit":"V","unit_text":"V","blocks":[{"header":null,)"
              R"("centre":1e-04,"max":1e-04,"min":1e-04,"centre_text":"0.00","max_text":"0.00","min_text":"0.00"}]})"
              "\n");
}

// Out-of-order inputs or corners are still computed and printed as the
// formulas give them; the plain report says so on the error output, --json in
// "warnings". A consistent design's output gains nothing.
TEST(ZerandiCalc, WarnsOfValuesOutOfOrder) {
    // Zener voltages typed backwards, as 200, 5, 1, where T2 ≤ U2 ≤ G2 is expected.
    const CliRun zener = RunCalc("2 1 T2=200 U2=5 G2=1");
    EXPECT_EQ(zener.status, 0);
    // The maximum is still printed from its formula even though it falls below the centre.
    EXPECT_NE(zener.out.find("最大值：2.30V"), std::string::npos) << zener.out;
    // Two warnings go to stderr, one for the inputs and one for the result (min 200.9 above max
    // 2.3). The exit status stays 0.
    EXPECT_EQ(zener.err,
              "warning: inputs out of order: Vzmin (T2) ≤ Vz (U2) ≤ Vzmax (G2) expected, typed 200, 5, 1\n"
              "warning: the result is out of order: min 200.9, centre 6.1, max 2.3 "
              "(a corner formula does not bound the centre)\n");

    // With --json, a point whose corners do not bound its centre is reported in a trailing
    // "warnings" array with a code and the point's name, and stderr stays empty.
    const CliRun corners = RunCalc("--json 4 2 T1=50 U1=0 T6=10000000 T9=490000 U9=R T12=500 T13=14.4513");
    EXPECT_EQ(corners.status, 0);
    EXPECT_EQ(corners.err, "");
    EXPECT_NE(corners.out.find(R"(}],"warnings":[{"code":"point_out_of_order","point":"recovery",)"), std::string::npos)
        << corners.out;

    // Ordered inputs produce no "warnings" key at all, not an empty array.
    const CliRun consistent = RunCalc("--json 2 1 T2=4.9 U2=5 G2=5.1");
    EXPECT_EQ(consistent.out.find("warnings"), std::string::npos);
    EXPECT_EQ(RunCalc("2 1 T2=4.9 U2=5 G2=5.1").err, "");
}

TEST(ZerandiCalc, ReadsValuesAsTheWindowDoes) {
    // The reference report that each spelling below must reproduce byte for byte.
    const std::string plain = RunCalc("10 1 T2=14.4 U2=15 G2=15.6 T4=10 U4=100").out;
    // The vector overload keeps "G2= 15.6 V " as one argument, blanks included. Trailing unit
    // words such as V, v, mV and ℃ are accepted and do not scale the number, so T4=10mV reads as
    // 10.
    EXPECT_EQ(
        RunCalc(std::vector<std::string>{"10", "1", "T2=14.4V", "U2=15v", "G2= 15.6 V ", "T4=10mV", "U4=100℃"}).out,
        plain);
    // A plus sign, exponent form and a trailing zero read as the same numbers.
    EXPECT_EQ(RunCalc("10 1 T2=+14.4 U2=1.5e1 G2=15.60 T4=10 U4=100").out, plain);
    // A trailing % on U1 is accepted and changes nothing.
    EXPECT_EQ(RunCalc("1 1 T1=5 U1=2%").out, RunCalc("1 1 T1=5 U1=2").out);
    // The last assignment of a field wins.
    EXPECT_EQ(RunCalc("1 1 T1=3 U1=2 T1=5").out, RunCalc("1 1 T1=5 U1=2").out);
    // Assignments and --json may come before the pair.
    EXPECT_EQ(RunCalc("T1=5 U1=2 1 1").out, RunCalc("1 1 T1=5 U1=2").out);
}

TEST(ZerandiCalc, TakesUnitsByNameOrIndex) {
    const std::string byName = RunCalc("1 2 T1=2.5 U1=1 T5=1 U5=NC T6=1 U6=R").out;
    // 1 NC is 1 × 10^9 and 1 R is 1, and the large result prints in exponent form.
    EXPECT_EQ(byName, "中心值：2.5E9V\n最大值：2.576E9V\n最小值：2.426E9V\n");
    // By index, R is 0, K is 1, M is 2 and NC is 3, so U5=3 and U6=0 match NC and R.
    EXPECT_EQ(RunCalc("1 2 T1=2.5 U1=1 T5=1 U5=3 T6=1 U6=0").out, byName);
    // Unit names are matched regardless of case.
    EXPECT_EQ(RunCalc("1 2 T1=2.5 U1=1 T5=1 U5=nc T6=1 U6=r").out, byName);
    // Typing K (by name and by index 1) equals typing no unit, so K is the unit used when none is
    // given.
    EXPECT_EQ(RunCalc("1 2 T1=2.5 U1=1 T5=4.7 U5=K T6=2.2 U6=1").out, RunCalc("1 2 T1=2.5 U1=1 T5=4.7 T6=2.2").out);
    // 1 M against 1000 K puts 10^6 Ω on both resistors, as does 1 M against 1 M from U5=2 and
    // U6=2, so the two reports agree.
    EXPECT_EQ(RunCalc("1 2 T1=2.5 U1=1 T5=1 U5=M T6=1000 U6=K").out,
              RunCalc("1 2 T1=2.5 U1=1 T5=1 U5=2 T6=1 U6=2").out);
}

// ---------------------------------------------------------------------------
// --json.

TEST(ZerandiCalc, JsonOfTwoTripPoints) {
    // --json may also follow the field assignments.
    const CliRun r = RunCalc("4 3 T1=2.5 U1=1 T5=10 T6=20 T7=10 T8=47 T9=100 --json");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The numeric members carry the full double, for example 9.048749999999998, while the _text
    // members carry the plain report's two-decimal strings.
    EXPECT_EQ(r.out, R"({"family":4,"variant":3,"unit":"V","unit_text":"V","blocks":[)"
                     R"({"header":"恢复点","centre":9.048749999999998,"max":9.474276375,"min":8.635692624999997,)"
                     R"("centre_text":"9.05","max_text":"9.47","min_text":"8.64"},)"
                     R"({"header":"关断点","centre":9.5,"max":9.818691275167785,"min":9.188642384105961,)"
                     R"("centre_text":"9.50","max_text":"9.82","min_text":"9.19"}]})"
                     "\n");
}

TEST(ZerandiCalc, JsonOfATripleAndOfOhms) {
    // A one-point report has a null header, and the centre 5 prints without a decimal point.
    EXPECT_EQ(RunCalc("--json 1 1 T1=5 U1=2").out,
              R"({"family":1,"variant":1,"unit":"V","unit_text":"V","blocks":[{"header":null,)"
              R"("centre":5,"max":5.1,"min":4.9,"centre_text":"5.00","max_text":"5.10","min_text":"4.90"}]})"
              "\n");
    // For ohms the JSON unit is the ASCII "ohm", while unit_text keeps 欧.
    const std::string ohms = RunCalc("8 1 T1=2.5 U1=1 T5=1 T6=6.8 T7=1 T8=8.2 T12=12 --json").out;
    EXPECT_TRUE(
        ohms.starts_with(R"({"family":8,"variant":1,"unit":"ohm","unit_text":"欧","blocks":[{"header":"恢复点",)"))
        << ohms;
    EXPECT_NE(ohms.find(R"({"header":"关断点","centre":6800,"max":7004,"min":6596,)"
                        R"("centre_text":"6800.00","max_text":"7004.00","min_text":"6596.00"}]})"),
              std::string::npos)
        << ohms;
}

// The numbers are the engine's doubles, to the last bit.
TEST(ZerandiCalc, JsonNumbersAreTheEnginesDoubles) {
    // Computes the same design in-process through Calculate, so the child's JSON can be compared
    // with the engine's own doubles.
    DesignInputs in;
    in.Set(NumField::T1, 2.495);
    in.Set(NumField::U1, 1);
    in.Set(NumField::T5, 4.7);
    in.Set(NumField::T6, 2.2);
    const Calculation calc = Calculate(1, 2, in);
    ASSERT_TRUE(calc.ok());
    const std::string json = RunCalc("1 2 T1=2.495 U1=1 T5=4.7 T6=2.2 --json").out;
    const PointValues& p = calc.points.at(0);
    // JsonNumber formats each double the way the program does, so matching strings show that no
    // value lost bits on the way out.
    EXPECT_NE(json.find("\"centre\":" + JsonNumber(p.centre) + ",\"max\":" + JsonNumber(p.maximum) +
                        ",\"min\":" + JsonNumber(p.minimum) + ","),
              std::string::npos)
        << json;
    // The text members still show the same values rounded to two decimals.
    EXPECT_NE(json.find(R"("centre_text":"7.83","max_text":"8.01","min_text":"7.64")"), std::string::npos) << json;
}

// ---------------------------------------------------------------------------
// Pairs outside the catalogue, write errors, faults, bad usage, help.

TEST(ZerandiCalc, PairsOutsideTheCatalogueAreBadUsageInEveryMode) {
    // A pair outside the catalogue, with the first stderr line it must produce.
    struct Pair {
        const char* args;
        const char* message;
    };
    // Out-of-range values in either position. Pair 6 2 takes the singular wording, and "+1 -2"
    // shows that numbers are echoed as parsed, without the plus sign.
    for (const Pair& p : {Pair{"1 4", "there is no circuit 1 4: family 1 has variants 1 to 3"},
                          Pair{"1 0", "there is no circuit 1 0: family 1 has variants 1 to 3"},
                          Pair{"4 6", "there is no circuit 4 6: family 4 has variants 1 to 5"},
                          Pair{"6 2", "there is no circuit 6 2: family 6 has only variant 1"},
                          Pair{"0 1", "there is no circuit 0 1: the families are 1 to 10"},
                          Pair{"11 1", "there is no circuit 11 1: the families are 1 to 10"},
                          Pair{"-1 1", "there is no circuit -1 1: the families are 1 to 10"},
                          Pair{"+1 -2", "there is no circuit 1 -2: family 1 has variants 1 to 3"}}) {
        // Each pair is tried plain, with --json, with --analyze and with --solve; --solve also
        // needs a target, so " 5" is appended for it.
        for (const std::string mode : {"", "--json ", "--analyze ", "--solve "}) {
            const std::string line = mode + p.args + (mode == "--solve " ? " 5" : "");
            const CliRun r = RunCalc(line);
            // Status 2 (bad usage) in every mode, with nothing on stdout.
            EXPECT_EQ(r.status, 2) << line;
            EXPECT_EQ(r.out, "") << line;
            // Only the first stderr line is compared.
            EXPECT_EQ(r.err.substr(0, r.err.find('\n')), std::string("zerandi-calc: ") + p.message) << line;
        }
    }
}

// Output that cannot be written fails the command: a full device, or a pipe
// nobody reads any more (which must not kill the program silently).
TEST(ZerandiCalc, AFailedWriteOfTheOutputExitsOne) {
    // Every kind of command that writes to stdout, --help included, must report a failed write.
    for (const char* line : {"1 1 T1=5", "--json 4 1", "--analyze 4 1 --samples 100", "--solve 1 2 5", "--help"}) {
        // DevFull makes writes fail with ENOSPC and ClosedPipe makes them fail with EPIPE. Status
        // 1 in the ClosedPipe case shows the program was not killed by SIGPIPE, which RunCalc
        // would report as -1.
        for (Stdout to : {Stdout::DevFull, Stdout::ClosedPipe}) {
            const CliRun run = RunCalc(line, to);
            EXPECT_EQ(run.status, 1) << line;
            const std::string expected = to == Stdout::DevFull
                                             ? "zerandi-calc: cannot write output: No space left on device\n"
                                             : "zerandi-calc: cannot write output: Broken pipe\n";
            // The message ends with the system's text for the error number.
            EXPECT_EQ(run.err, expected) << line;
        }
    }
}

TEST(ZerandiCalc, DivisionByZeroIsAFault) {
    for (const char* json : {"", " --json"}) {
        // kFamily8Pole holds field assignments that make a family 8 formula divide by zero.
        const CliRun r = RunCalc(std::string("8 1 ") + kFamily8Pole + json);
        EXPECT_EQ(r.status, 1);
        // No partial report reaches stdout in either output form; the fault message on stderr is
        // the only text, with status 1.
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "Floating point division by zero\n");
    }
}

// One bad command line and the message it must produce.
struct BadUsage {
    std::vector<std::string> args;
    const char* message;  // the first line of stderr, after "zerandi-calc: "
};

// Googletest calls this to print a parameter. Each argument is shown in quotes so that an empty
// one stays visible.
void PrintTo(const BadUsage& b, std::ostream* os) {
    *os << "{";
    for (const std::string& a : b.args) *os << " '" << a << "'";
    *os << " }";
}

class BadUsageTest : public testing::TestWithParam<BadUsage> {};

TEST_P(BadUsageTest, ExitsWithAMessageAndTheUsage) {
    const BadUsage& b = GetParam();
    const CliRun r = RunCalc(b.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // The whole of stderr is the message line followed by the full text of cli::Usage().
    EXPECT_EQ(r.err, "zerandi-calc: " + std::string(b.message) + "\n" + cli::Usage());
    // Within that text the usage line must begin a line of its own.
    EXPECT_TRUE(r.err.find(std::string("\n") + kUsageLine) != std::string::npos);
}

// Covers unknown or wrongly cased field names, values that are not numbers (nan and a unit word on
// a resistor field among them), bad units, a missing or non-integer FAMILY or VARIANT, an integer
// too large, a stray positional argument, an unknown option, a circuit with nothing to solve, and
// an argument after --version.
INSTANTIATE_TEST_SUITE_P(
    Cli, BadUsageTest,
    testing::Values(BadUsage{{"1", "1", "X1=3"},
                             "unknown field \"X1\" (fields: T1 U1 T2 U2 G2 T3 T4 U4 T5 T6 T7 T8 T9 T10 T11 T12 T13 "
                             "U5 U6 U7 U8 U9 U10 U11)"},
                    BadUsage{{"1", "1", "t1=5"},
                             "unknown field \"t1\" (fields: T1 U1 T2 U2 G2 T3 T4 U4 T5 T6 T7 T8 T9 T10 T11 T12 T13 "
                             "U5 U6 U7 U8 U9 U10 U11)"},
                    BadUsage{{"1", "1", "=5"},
                             "unknown field \"\" (fields: T1 U1 T2 U2 G2 T3 T4 U4 T5 T6 T7 T8 T9 T10 T11 T12 T13 "
                             "U5 U6 U7 U8 U9 U10 U11)"},
                    BadUsage{{"1", "1", "T1=abc"}, "value \"abc\" of T1 is not a number"},
                    BadUsage{{"1", "1", "T1="}, "value \"\" of T1 is not a number"},
                    BadUsage{{"1", "1", "T1=5x"}, "value \"5x\" of T1 is not a number"},
                    BadUsage{{"1", "1", "T1=nan"}, "value \"nan\" of T1 is not a number"},
                    BadUsage{{"1", "1", "T5=5V"}, "value \"5V\" of T5 is not a number"},
                    BadUsage{{"1", "1", "U5=Q"}, "unit \"Q\" of U5 is not R, K, M or NC (or 0 to 3)"},
                    BadUsage{{"1", "1", "U11=4"}, "unit \"4\" of U11 is not R, K, M or NC (or 0 to 3)"},
                    BadUsage{{}, "missing FAMILY"}, BadUsage{{"T1=5"}, "missing FAMILY"},
                    BadUsage{{"1"}, "missing VARIANT"}, BadUsage{{"--json", "1"}, "missing VARIANT"},
                    BadUsage{{"x", "1"}, "FAMILY \"x\" is not an integer"},
                    BadUsage{{"1.0", "1"}, "FAMILY \"1.0\" is not an integer"},
                    BadUsage{{"1", "1.5"}, "VARIANT \"1.5\" is not an integer"},
                    BadUsage{{"1", ""}, "VARIANT \"\" is not an integer"},
                    BadUsage{{"99999999999", "1"}, "FAMILY \"99999999999\" is out of range"},
                    BadUsage{{"1", "1", "2"}, "unexpected argument \"2\" (a field is set as FIELD=VALUE)"},
                    BadUsage{{"--jsn", "1", "1"}, "unknown option \"--jsn\""},
                    BadUsage{{"--solve", "1", "1", "5"},
                             "family 1 variant 1 has no resistors that set its trip point; there is nothing to solve"},
                    BadUsage{{"--version", "1"}, "--version takes no arguments, not \"1\""}));

TEST(ZerandiCalc, HelpListsUsageFieldsAndFamilies) {
    // Help succeeds with status 0 and nothing on stderr.
    const CliRun r = RunCalc("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(kUsageLine), std::string::npos);
    // Each numeric field's name must appear indented by two blanks and followed by a blank, and
    // its quantity text must appear somewhere.
    for (const NumericFieldSpec& s : NumericFieldSpecs()) {
        EXPECT_NE(r.out.find("  " + std::string(s.name) + " "), std::string::npos) << s.name;
        EXPECT_NE(r.out.find(std::string(s.quantity)), std::string::npos) << s.quantity;
    }
    // T1's row gives its range 0.0001 to 10000000, the limits that the clamping test above relies
    // on.
    EXPECT_NE(r.out.find("  T1     0.0001    10000000  5        V     reference voltage VREF\n"), std::string::npos);
    EXPECT_NE(r.out.find("  U4     0.01      100       1        ℃     temperature\n"), std::string::npos);
    EXPECT_NE(r.out.find("R or 0 (×1), K or 1 (×1000), M or 2 (×1000000), NC or 3 (×1000000000)"), std::string::npos);
    // Every family's title and meaning must be listed.
    for (const FamilyInfo& f : Families()) {
        EXPECT_NE(r.out.find(std::string(f.title)), std::string::npos) << f.title;
        EXPECT_NE(r.out.find(std::string(f.meaning)), std::string::npos) << f.meaning;
    }
    EXPECT_NE(r.out.find("   1  常用基准电路 - common voltage-reference circuits; 3 variants, pictures 1-3\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("  10  辅助供电电路 - auxiliary supply; 1 variant, picture 23\n"), std::string::npos);
    // Each variant line lists its picture and the fields it reads, and family 8 adds that its
    // result is in ohms.
    EXPECT_NE(r.out.find("       4 2   picture 12  T1 U1 T5 U5 T6 U6 T9 U9 T12 T13\n"), std::string::npos);
    EXPECT_NE(r.out.find("       8 1   picture 21  T1 U1 T5 U5 T6 U6 T7 U7 T8 U8 T12  (result in ohms)\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("       10 1  picture 23  T2 U2 G2 T3 T4 U4\n"), std::string::npos);

    // The temperature model of the analysis, and which difference the hysteresis is.
    for (const char* model : {"A Monte\nCarlo sample is one board at one temperature T, uniform over --temp",
                              "VBE is the typed value (at 25 ℃)\n− 2 mV/K × (T − 25)", "--tcr-track",
                              "\"shutdown - recovery\" for over-voltage"})
        EXPECT_NE(r.out.find(model), std::string::npos) << model;

    // -h prints the same text, and --help after a design still prints only the help and exits 0.
    EXPECT_EQ(RunCalc("-h").out, r.out);
    EXPECT_EQ(RunCalc("1 1 T1=5 --help").out, r.out);
    EXPECT_EQ(RunCalc("1 1 T1=5 --help").status, 0);
}

TEST(ZerandiCalc, VersionIsTheProjectVersion) {
    const CliRun r = RunCalc("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // ZERANDI_PROJECT_VERSION is a string literal joined to its neighbours at compile time.
    EXPECT_EQ(r.out, "zerandi-calc " ZERANDI_PROJECT_VERSION "\n");
}

}  // namespace
}  // namespace zerandi

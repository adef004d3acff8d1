// The runner's command line: every option read strictly, one line naming the option on a bad value.
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

#include "app/RunnerOptions.h"

namespace {

// Feeds argument lists to ParseRunnerOptions and checks both outcomes. The first test walks a
// table of rejected lists, each paired with a piece of the error text it must produce. The second
// parses one list that sets nine options at once, then several spellings of a duration, and last
// an empty list that pins the defaults.
struct Case {
    std::vector<std::string> args;
    const char* error;  // empty: accepted; else a piece of the one error line
};

TEST(RunnerOptions, BadValuesAreOneLineNamingTheOptionAndWhatItTakes) {
    // Many rows sit just outside a range: 4294967296 is one more than the largest 32-bit unsigned
    // value, and 1e400 is too large for a double. The C library's strtod accepts " 5", "0x10",
    // "inf" and "nan", so a parser that relied on it alone would fail here.
    const Case cases[] = {
        {{"--seconds", "inf"}, "--seconds takes a finite number of seconds >= 0, got 'inf'"},
        {{"--seconds", "nan"}, "--seconds takes a finite number"},
        {{"--seconds", "5abc"}, "--seconds takes a finite number"},
        {{"--seconds", "-1"}, "--seconds takes a finite number"},
        {{"--seconds", "1e400"}, "--seconds takes a finite number"},
        {{"--seconds", " 5"}, "--seconds takes a finite number"},
        {{"--seconds", "0x10"}, "--seconds takes a finite number"},
        {{"--seconds", ""}, "--seconds takes a finite number"},
        {{"--seconds"}, "--seconds takes a finite number of seconds >= 0, got nothing"},
        {{"--seed", "-1"}, "--seed takes an integer from 0 to 4294967295, got '-1'"},
        {{"--seed", "1.5"}, "--seed takes an integer from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "--seed takes an integer from 0 to 4294967295"},
        {{"--seed", "99999999999999999999999"}, "--seed takes an integer"},
        {{"--seed", "+3"}, "--seed takes an integer"},
        {{"--data", ""}, "--data takes a folder path, got ''"},
        {{"--content", ""}, "--content takes a folder path"},
        {{"--input", ""}, "--input takes an input script file"},
        {{"--services", ""}, "--services takes a service settings file"},
        {{"--scene", "-2"}, "--scene takes a build index (an integer >= 0), got '-2'"},
        {{"--scene", "five"}, "--scene takes a build index"},
        {{"--dump", ""}, "--dump takes a file path"},
        {{"--dump", "d.json", "--dump-every", "0"}, "--dump-every takes a finite number of seconds > 0"},
        {{"--dump-every", "1"}, "--dump-every needs --dump FILE"},
        {{"--secs", "3"}, "unknown option '--secs'"},
        {{"extra"}, "unknown option 'extra'"},
    };
    for (const Case& c : cases) {
        // The brackets keep an empty argument visible in a failure report: {"--data", ""} becomes
        // "[--data][]".
        std::string joined;
        for (auto& a : c.args) joined += "[" + a + "]";
        SCOPED_TRACE(joined);
        RunnerOptions o;
        std::string error;
        EXPECT_FALSE(ParseRunnerOptions(c.args, o, error));
        // The text may match anywhere in the message, so a row can give the whole message or just
        // enough to identify the option.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        // Searching backwards from position 0 can match at index 0 alone, which makes this a test
        // of the prefix.
        EXPECT_EQ(error.rfind("kavri: ", 0), 0u) << error;
    }
}

TEST(RunnerOptions, GoodValuesAreTakenWhole) {
    RunnerOptions o;
    std::string error;
    ASSERT_TRUE(ParseRunnerOptions({"--data", "d", "--content", "c", "--seconds", "2.5", "--seed", "4294967295",
                                    "--scene", "5", "--input", "i.json", "--services", "s.json", "--dump", "out.json",
                                    "--dump-every", "0.5"},
                                   o, error))
        << error;
    EXPECT_EQ(o.data, "d");
    EXPECT_EQ(o.content, "c");
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.scene, 5);
    EXPECT_EQ(o.input, "i.json");
    EXPECT_EQ(o.services, "s.json");
    EXPECT_EQ(o.dump, "out.json");
    EXPECT_EQ(o.dumpEvery, 0.5);

    struct Seconds {
        const char* text;
        double value;
    };
    for (const Seconds& s : {Seconds{"0", 0}, Seconds{"-0", 0}, Seconds{"30", 30}, Seconds{"1e2", 100}, Seconds{".5", 0.5}}) {
        SCOPED_TRACE(s.text);
        RunnerOptions r;
        ASSERT_TRUE(ParseRunnerOptions({"--seconds", s.text}, r, error)) << error;
        EXPECT_EQ(r.seconds, s.value);
        // Negative zero compares equal to 0, so the check above passes for it. The sign bit shows
        // whether "-0" was turned into plain zero.
        EXPECT_FALSE(std::signbit(r.seconds));
    }

    // An empty argument list is valid, and the fields then show the defaults.
    RunnerOptions d;
    ASSERT_TRUE(ParseRunnerOptions({}, d, error));
    EXPECT_EQ(d.seconds, 10);
    EXPECT_EQ(d.seed, 0u);
    EXPECT_EQ(d.scene, -1) << "no developer start unless asked";
    EXPECT_TRUE(d.dump.empty());
}

}  // namespace

/*
 * Turns the argument list into RunnerOptions with the help of option constants that also supply
 * the usage text and the error lines. ParseRunnerOptions walks the arguments in order, matches
 * each name exactly and takes the next argument as its value. The first bad one ends the walk with
 * an error line. The rule tying --dump-every to --dump is checked after the walk, so their order
 * does not matter.
 */
#include "app/RunnerOptions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// The whole text is one finite number (no blanks, no "inf" or "nan", no trailing characters).
bool WholeFinite(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    // from_chars ignores the locale and skips no blanks, but it does accept "inf" and "nan", hence
    // the isfinite test. "12x" yields 12 with ptr short of end, so it fails.
    auto [ptr, ec] = std::from_chars(s.data(), end, out, std::chars_format::general);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

template <class I>
bool WholeInteger(const std::string& s, I& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out, 10);
    return ec == std::errc() && ptr == end;
}

struct Option {
    const char* name;
    const char* arg;    // the value's placeholder in the usage
    const char* takes;  // what the option takes, for the error line and the usage
};

// A new option needs a constant here, an entry in the lists of both RunnerUsage and
// ParseRunnerOptions, and a branch that stores its value; without the branch the value would be
// accepted and dropped.
constexpr Option kData{"--data", "DIR", "a folder path"};
constexpr Option kContent{"--content", "DIR", "a folder path"};
constexpr Option kSeconds{"--seconds", "N", "a finite number of seconds >= 0"};
constexpr Option kSeed{"--seed", "N", "an integer from 0 to 4294967295"};
constexpr Option kScene{"--scene", "N", "a build index (an integer >= 0)"};
constexpr Option kInput{"--input", "FILE", "an input script file"};
constexpr Option kServices{"--services", "FILE", "a service settings file"};
constexpr Option kDump{"--dump", "FILE", "a file path"};
constexpr Option kDumpEvery{"--dump-every", "S", "a finite number of seconds > 0"};

// A null given means the arguments ended before a value; an empty value is shown as ''.
std::string Bad(const Option& o, const std::string* given) {
    std::string line = std::string("kavri: ") + o.name + " takes " + o.takes;
    line += given ? ", got '" + *given + "'" : ", got nothing";
    return line;
}

}  // namespace

std::string RunnerUsage() {
    std::string u = "usage: kavri [options]\n";
    for (const Option& o : {kData, kContent, kSeconds, kSeed, kScene, kInput, kServices, kDump, kDumpEvery}) {
        std::string head = std::string("  ") + o.name + " " + o.arg;
        // Pads to 20 columns: "  --seed N" has 10 characters and gets 10 blanks. A head of 20 or
        // more would still get one.
        u += head + std::string(head.size() < 20 ? 20 - head.size() : 1, ' ') + o.takes + "\n";
    }
    u += "The README's runner section says what each one does.\n";
    return u;
}

bool ParseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& k = args[i];
        // Parsing goes on after this, so a bad option later in the line is still an error.
        if (k == "--help" || k == "-h") {
            out.help = true;
            continue;
        }
        // The address identifies the option in the branches below, so the list must hold pointers
        // to the constants, not copies as in RunnerUsage.
        const Option* opt = nullptr;
        for (const Option* o : {&kData, &kContent, &kSeconds, &kSeed, &kScene, &kInput, &kServices, &kDump, &kDumpEvery})
            if (k == o->name) opt = o;
        if (!opt) {
            error = "kavri: unknown option '" + k + "' (kavri --help lists them)";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = Bad(*opt, nullptr);
            return false;
        }
        // The next argument is the value whatever it looks like: "--data --seed" stores "--seed"
        // as the folder.
        const std::string& v = args[++i];
        bool ok = !v.empty();
        if (ok) {
            if (opt == &kData) out.data = v;
            else if (opt == &kContent) out.content = v;
            else if (opt == &kInput) out.input = v;
            else if (opt == &kServices) out.services = v;
            else if (opt == &kDump) out.dump = v;
            else if (opt == &kSeconds) ok = WholeFinite(v, out.seconds) && out.seconds >= 0;
            else if (opt == &kDumpEvery) ok = WholeFinite(v, out.dumpEvery) && out.dumpEvery > 0;
            else if (opt == &kSeed) {
                // Read in 64 bits and then compared, so 4294967296 is refused rather than cut down
                // to 0.
                uint64_t s = 0;
                ok = WholeInteger(v, s) && s <= std::numeric_limits<uint32_t>::max();
                if (ok) out.seed = static_cast<uint32_t>(s);
            } else if (opt == &kScene) {
                ok = WholeInteger(v, out.scene) && out.scene >= 0;
            }
        }
        // A refused number such as -3 may already stand in out, so out is not to be used after a
        // false return.
        if (!ok) {
            error = Bad(*opt, &v);
            return false;
        }
    }
    if (out.seconds == 0) out.seconds = 0;  // "-0" reads as zero
    if (out.dumpEvery > 0 && out.dump.empty()) {
        error = "kavri: --dump-every needs --dump FILE, the file its documents go to";
        return false;
    }
    return true;
}

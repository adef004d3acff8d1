// Every JSON reader against mutants of a valid file of its kind: bytes flipped, text cut short, spans repeated,
// numbers replaced by extremes, nesting deepened, keys renamed. Each mutant loads, loads mended, or fails with
// one clear error naming the file; none crashes, hangs or writes outside the data folder.
//
// The generator is seeded: mutant i of a kind is the same on every run. KAVRI_MUTANTS sets the count per
// kind (a longer run: KAVRI_MUTANTS=5000 build/kavri_tests --gtest_filter='ReaderMutation*'), and
// KAVRI_MUTATION_SEED another seed.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Scripts/app/GameProgressHandler.h"
#include "TestSupport.h"
#include "engine/content/FileSystem.h"
#include "engine/content/JsonRecord.h"
#include "engine/content/PreferenceStore.h"
#include "engine/content/Resources.h"
#include "engine/input/InputScript.h"
#include "engine/sdk/CloudSave.h"
#include "engine/sdk/ServicesModule.h"
#include "engine/sdk/ServicesSettings.h"

using namespace engine;
namespace fsys = std::filesystem;

namespace {
// A 32nd of a second is exact in binary, so adding up frames brings no rounding drift.
constexpr float kDt = 1.f / 32.f;

// A count from the environment, or def when the variable is unset, empty, negative, above ten
// million or followed by other characters: "5000" gives 5000, "5k" gives def. A number too long
// for strtol comes back as LONG_MAX and falls out of the range too. Zero is accepted; the test
// then reads only the valid files.
int EnvInt(const char* name, int def) {
    const char* v = std::getenv(name);
    if (!v || !*v) return def;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    return *end == '\0' && n >= 0 && n <= 10000000 ? static_cast<int>(n) : def;
}

// ---------------- the generator ----------------

// Mutates JSON text. Only mt19937's raw output is used (the standard fixes it), so a seed gives the same
// mutants everywhere.
class Mutator {
public:
    // The three numbers together seed a generator of the mutant's own, so mutant 40 does not
    // depend on the 39 before it or on the count. Within one mutant every draw shifts the later
    // ones: adding, dropping or reordering a call to Below gives other mutants for the same seed.
    Mutator(uint32_t seed, uint32_t kind, uint32_t index) {
        std::seed_seq seq{seed, kind, index};
        rng_.seed(seq);
    }

    // One to three mutations; `how` lists them. Most keep the text JSON (extreme numbers, deeper nesting,
    // renamed keys), so the readers' checks behind the parse are reached too, not only the parse.
    std::string Mutate(std::string text, std::string& how) {
        // Six in ten mutants get one mutation, three get two and one gets three.
        static const int kCounts[] = {1, 1, 1, 1, 1, 1, 2, 2, 2, 3};
        int n = Pick(kCounts);
        for (int i = 0; i < n; ++i) {
            // Out of 20: 3 flips, 2 cuts, 3 repeats, 5 numbers, 3 nestings and 4 keys. A later
            // mutation works on what the earlier one left, perhaps an empty or broken text, so
            // each must cope with that. One that finds nothing to change returns without adding to
            // `how`.
            uint32_t r = Below(20);
            if (r < 3) FlipBytes(text, how);
            else if (r < 5) CutShort(text, how);
            else if (r < 8) RepeatSpan(text, how);
            else if (r < 13) ExtremeNumber(text, how);
            else if (r < 16) DeepenNesting(text, how);
            else RenameKey(text, how);
        }
        return text;
    }

private:
    // A place in the text by offset and length. It holds only until the text changes, so each
    // mutation scans afresh and replaces one token at most.
    struct Token {
        size_t at, size;
    };

    // Plain modulo instead of uniform_int_distribution, whose results differ between standard
    // libraries. For n of 0 it gives 0 and draws nothing, so an index taken from it still needs a
    // list that is not empty.
    uint32_t Below(size_t n) { return n ? static_cast<uint32_t>(rng_() % n) : 0; }
    template <class T, size_t N>
    const T& Pick(const T (&list)[N]) {
        return list[Below(N)];
    }

    // Numbers and object keys outside strings, found by a scan that tolerates text already broken.
    void Scan(const std::string& s, std::vector<Token>& numbers, std::vector<Token>& keys) const {
        // No step in the loop header: each branch moves i past what it has read, by at least one
        // character, so the scan ends on any text.
        for (size_t i = 0; i < s.size();) {
            char c = s[i];
            if (c == '"') {
                size_t j = i + 1;
                while (j < s.size() && s[j] != '"') j += s[j] == '\\' ? 2 : 1;
                size_t close = std::min(j, s.size()), end = std::min(j + 1, s.size());
                size_t k = end;
                while (k < s.size() && (s[k] == ' ' || s[k] == '\n')) ++k;
                // A string followed by a colon is a key; the token leaves out the quotes, so "k":
                // 1 at offset 0 gives offset 1, size 1. A string that never closes runs to the end
                // of the text and is not taken as a key.
                if (k < s.size() && s[k] == ':') keys.push_back({i + 1, close - (i + 1)});
                i = end;
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                size_t j = i + 1;
                // Greedy and unchecked: 1.5e3 is one token, but so is a lone minus or 1-2. That is
                // enough to choose a place for a replacement.
                while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.' || s[j] == 'e' ||
                                        s[j] == 'E' || s[j] == '+' || s[j] == '-'))
                    ++j;
                numbers.push_back({i, j - i});
                i = j;
            } else {
                ++i;
            }
        }
    }

    // Changes one to four bytes in place; the length stays the same, and the same place may be hit
    // twice.
    void FlipBytes(std::string& s, std::string& how) {
        if (s.empty()) return;
        static const char kNasty[] = {'"', '\\', '[', ']', '{', '}', ',', ':', '0', '-', 'e', '\0', '\n',
                                      '\x7f', '\xff', '\xc3', '\xe2', 'n', 't', ' '};
        int n = 1 + static_cast<int>(Below(4));
        for (int i = 0; i < n; ++i) {
            size_t at = Below(s.size());
            // Flipping one bit always changes the byte, while a picked character may equal the one
            // already there. A mutant can therefore end up identical to the valid file, and
            // loading without complaint is no fault.
            if (Below(2)) s[at] = static_cast<char>(s[at] ^ (1 << Below(8)));
            else s[at] = Pick(kNasty);
        }
        how += "flip " + std::to_string(n) + " bytes; ";
    }

    void CutShort(std::string& s, std::string& how) {
        // The + 1 allows both ends: 0 leaves an empty text, the full size leaves it as it was.
        size_t at = Below(s.size() + 1);
        s.resize(at);
        how += "cut at " + std::to_string(at) + "; ";
    }

    void RepeatSpan(std::string& s, std::string& how) {
        if (s.empty()) return;
        size_t at = Below(s.size());
        // The span is 1 to 200 bytes and never reaches past the end, so 1000 copies add 200000
        // bytes at most.
        size_t len = 1 + Below(std::min<size_t>(200, s.size() - at));
        static const int kTimes[] = {1, 2, 3, 10, 1000};
        int times = Pick(kTimes);
        if (len * static_cast<size_t>(times) > 200000) times = 2;
        // The span is copied out before the insert, and the copies go in right behind the
        // original: in "abc", span "b" with times 2 gives "abbbc".
        std::string span = s.substr(at, len), copies;
        for (int i = 0; i < times; ++i) copies += span;
        s.insert(at + len, copies);
        how += "repeat " + std::to_string(len) + " bytes x" + std::to_string(times) + "; ";
    }

    void ExtremeNumber(std::string& s, std::string& how) {
        std::vector<Token> numbers, keys;
        Scan(s, numbers, keys);
        if (numbers.empty()) return;
        // Values just past the limits of 32-bit and 64-bit integers, of float (1e39 still fits a
        // double) and of double (1e400), with fractions and negatives for fields that expect
        // neither. The last five are not valid JSON numbers, so they test the parse itself.
        static const char* const kExtremes[] = {
            "1e400",      "-1e400",  "1e39",        "-1e39",      "3.4028236e38", "1e308",    "1e-400",
            "-0",         "0",       "-1",          "2147483648", "-2147483649",  "4294967296", "9223372036854775808",
            "-9223372036854775809", "18446744073709551616", "123456789012345678901234567890", "0.5", "1e9",
            "NaN",        "Infinity", "-",          "1.",          "01"};
        const Token& t = numbers[Below(numbers.size())];
        const char* with = Pick(kExtremes);
        s.replace(t.at, t.size, with);
        how += std::string("number -> ") + with + "; ";
    }

    void DeepenNesting(std::string& s, std::string& how) {
        std::vector<Token> numbers, keys;
        Scan(s, numbers, keys);
        // A reader that recurses once per level without a limit could run out of stack at 100000.
        static const int kDepths[] = {1, 2, 30, 255, 256, 257, 1000, 100000};
        int depth = Pick(kDepths);
        // A text without numbers is wrapped whole, as is one in four of the others, so this
        // mutation always changes the text; even an empty one becomes brackets. Depth 2 in objects
        // gives {"k":{"k":...}}.
        if (numbers.empty() || Below(4) == 0) {
            // The whole document one level down in arrays, or in objects.
            bool objects = Below(2);
            std::string open, close;
            for (int i = 0; i < depth; ++i) open += objects ? "{\"k\":" : "[";
            close.assign(static_cast<size_t>(depth), objects ? '}' : ']');
            s = open + s + close;
            how += "document in " + std::to_string(depth) + (objects ? " objects; " : " arrays; ");
            return;
        }
        // Only the number's type changes: 5 at depth 2 becomes [[5]], so the text stays JSON and
        // the reader meets an array where it wants a number.
        const Token& t = numbers[Below(numbers.size())];
        std::string wrapped(static_cast<size_t>(depth), '[');
        wrapped += s.substr(t.at, t.size);
        wrapped.append(static_cast<size_t>(depth), ']');
        s.replace(t.at, t.size, wrapped);
        how += "number in " + std::to_string(depth) + " arrays; ";
    }

    void RenameKey(std::string& s, std::string& how) {
        std::vector<Token> numbers, keys;
        Scan(s, numbers, keys);
        if (keys.empty()) return;
        const Token& t = keys[Below(keys.size())];
        std::string key = s.substr(t.at, t.size), with;
        // The key may be empty after an earlier rename, hence the check in case 1. In case 4 the
        // doubled backslashes put the escapes themselves into the text, for the reader to decode.
        // Case 0 can draw the same key again and change nothing.
        switch (Below(6)) {
            case 0: {  // another key of the same file: a duplicate or a key in the wrong place
                const Token& o = keys[Below(keys.size())];
                with = s.substr(o.at, o.size);
                break;
            }
            case 1: with = key; if (!with.empty()) with[0] = static_cast<char>(std::toupper(with[0]) == with[0] ? std::tolower(with[0]) : std::toupper(with[0])); break;
            case 2: with = key + "x"; break;
            case 3: with = ""; break;
            case 4: with = key + "\\u00e9\\n"; break;
            default: with = std::string(1000, 'k'); break;
        }
        // The token lies between the quotes, so they stay in place around the new key.
        s.replace(t.at, t.size, with);
        // Cut to 40 characters, since a key can be 1000 long.
        how += "key '" + key.substr(0, 40) + "' -> '" + with.substr(0, 40) + "'; ";
    }

    std::mt19937 rng_;
};

// The start of a mutant, printable, for a failure message.
std::string Shown(const std::string& s) {
    // Bytes outside printable ASCII appear as two hex digits: a newline, 10, has the halves 0 and
    // 10 and becomes \x0a. A broken text thus cannot upset the terminal or the test report.
    std::string out;
    for (char c : s.substr(0, 300)) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127) out += c;
        else out += "\\x" + std::string(1, "0123456789abcdef"[u >> 4]) + "0123456789abcdef"[u & 15];
    }
    return s.size() > 300 ? out + "... (" + std::to_string(s.size()) + " bytes)" : out;
}

// Binary, so the result can be compared byte for byte with what was written. A file that cannot be
// opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// The stream is a temporary: it is flushed and closed at the end of the statement, before a reader
// opens the file.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Names directly in the folder, without descending. A folder that cannot be opened gives an empty
// set.
std::set<std::string> Listing(const fsys::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (auto& e : fsys::directory_iterator(dir, ec)) names.insert(e.path().filename().string());
    return names;
}

// ---------------- the readers ----------------

enum Kind { Record, Cloud, Preferences, InputScriptFile, Services, Scene, Template, kKinds };
// In the order of Kind, which indexes it. A new kind needs a name here, a valid text in SeedText
// and a case in Read. Its place matters too: the kind's number is part of the seed, so one
// inserted in the middle changes the mutants of those after it.
const char* const kKindNames[] = {"record", "cloud text", "preferences", "input script", "services file", "scene",
                                  "template"};

// Copies of the texts, so they outlast a clear of the log.
std::vector<std::string> ErrorLines(const LogCapture& log) {
    std::vector<std::string> out;
    for (const LogLine& l : log.lines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

// Gives the test a temporary folder with a data folder for the stores and a copy of the content
// for scene and template mutants. For each kind Prepare comes first, as Read uses the runtime it
// makes; then Read takes the valid text and every mutant in turn.
class ReaderMutation : public testing::Test {
protected:
    void SetUp() override {
        // In memory where the system has a folder for it: the stores sync every write, and a disk makes
        // those syncs most of the test's time.
        std::error_code ec;
        std::string base = fsys::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        // mkdtemp writes the unique name over the X's, so it needs this writable string and not a
        // literal.
        std::string tmpl = base + "/kavri-mutants-XXXXXX";
        root = mkdtemp(tmpl.data());
        data = root + "/data";
        content = root + "/content";
        // A copy, because mutants are written among the scenes and resources.
        fsys::copy(test::ShippedContent(), content, fsys::copy_options::recursive);
        fsys::create_directories(content + "/Resources/Mutants");
        GameProgressHandler::ResetStatics();
        ResetServicesForTests();
        files = std::make_unique<DiskFileSystem>(data);
        SetFiles(files.get());
        PreferenceStore::ResetForTests();
        // Taken before anything is read, to compare with at the end of the test.
        workingFolder = Listing(fsys::current_path());
    }
    // The runtime goes first, while the file system it may use still exists. SetFiles holds a
    // plain pointer, so it is cleared before its owner lets the object go.
    void TearDown() override {
        rt.reset();
        GameProgressHandler::ResetStatics();
        ResetServicesForTests();
        PreferenceStore::ResetForTests();
        SetFiles(nullptr);
        files.reset();
        std::error_code ec;
        fsys::remove_all(root, ec);
    }

    // What a valid file of each kind looks like.
    std::string SeedText(Kind kind) {
        switch (kind) {
            case Record:
            case Cloud: {
                // Numbers, enums, nested items, lists and a date, so mutations land on fields of
                // many types. Both kinds use this record and differ only in the flag given to
                // RecordToJson.
                PlayerData d;
                d.playerGold = 321;
                d.activeQuestIndex = 3;
                d.tutorialIndex = 8;
                d.playerHP = 42.5f;
                d.musicVolume = 0.8f;
                d.LastModifiedTicks = 638000000000000000;
                d.equipedWeapon = playerItem{ItemType::Weapon, ItemRarity::Rare, 4, 1};
                for (int i = 0; i < 3; ++i)
                    d.inventoryContainer.push_back(std::make_unique<playerItem>(playerItem{ItemType::Potion, ItemRarity::Normal, i, 2}));
                d.CollectedTalvorGames = {1, 5};
                d.dailyRewardCycleStart = "2026-12-01";
                return RecordToJson(d, kind == Record);
            }
            case Preferences:
                // One value of each type the store is asked for: int, float and string.
                return R"({
  "format": 1,
  "values": {
    "IntroAlreadyPlayed": {"int": 1},
    "musicVolume": {"float": 0.75},
    "selected-locale": {"string": "hu"}
  }
}
)";
            case InputScriptFile: return ReadFile(test::FixtureContent() + "/InputTestScript.json");
            case Services:
                return R"({"network": "wifi",
 "ads": {"init": "success", "initFailures": 1, "initDelay": 0.5, "fill": true, "revenue": 0.0125,
         "cappedPlacements": ["menu"], "dropEvents": ["closed"]},
 "consent": {"status": "required", "choice": "accept", "delay": 1},
 "analytics": {"initFails": false},
 "crash": {"dependencies": "available", "delay": 0},
 "purchases": {"available": true, "products": [{"id": "gems_100", "price": "$1.99", "priceDecimal": "1.99",
               "currency": "USD"}], "result": "success"},
 "review": {"request": "success", "launch": "error", "error": "no store"},
 "cloud": {"signIn": "success", "signInDelay": 1, "games": [{"name": "playerdata", "text": "{}", "playTime": 3}],
           "errors": {"write": ""}, "neverAnswers": ["delete"]},
 "video": {"reachable": "*", "prepareSeconds": 0.5, "length": 8, "errorAfter": null}}
)";
            case Scene: return ReadFile(test::ShippedContent() + "/scenes/5_Main_Menu.json");
            case Template: return ReadFile(test::ShippedContent() + "/Resources/Credits_Panel.json");
            default: return "";
        }
    }

    // A runtime for the kinds that need one, made once for all mutants of the kind.
    void Prepare(Kind kind) {
        // The previous kind's runtime ends before the next is made. Preferences, input script and
        // services go on without one.
        rt.reset();
        if (kind == Cloud) {
            std::string error;
            ASSERT_TRUE(ParseServiceSettings(R"({"network": "wifi", "cloud": {"signIn": "success"}})", "test",
                                             MutableServiceSettings(), error))
                << error;
            ApplyServiceSettings();
            rt = test::MakeRuntime();
            CloudSaveFake().games();  // filled from the settings now, so a mutant put in stays
        } else if (kind == Scene || kind == Template) {
            // The valid scene is booted for both kinds: scene mutants later overwrite this file,
            // while template mutants are instantiated into the running scene.
            WriteFile(content + "/scenes/9_Mutant.json", SeedText(Scene));
            rt = test::MakeRuntime(content);
            rt->Boot(9);
            rt->RunFrames(2, kDt);
            ASSERT_EQ(rt->contentErrors(), 0) << "the unmutated scene loads";
        } else if (kind == Record) {
            rt = test::MakeRuntime();
        }
    }

    // Also the index into the test's tally. Mended means that it loaded with a warning. Failed is
    // a proper ending for a mutant; only a text in `problem` marks a fault. Scenes and templates
    // are never counted as Mended.
    enum Outcome { Loaded, Mended, Failed };
    // Reads one mutant and says how it ended; `problem` is set when the reader broke its promise.
    Outcome Read(Kind kind, const std::string& text, int index, std::string& problem) {
        // A new capture for each read, so the errors and warnings counted below belong to this
        // text alone.
        LogCapture log;
        auto warned = [&] {
            for (const LogLine& l : log.lines())
                if (l.level == LogLevel::Warning) return true;
            return false;
        };
        // Lets a broken promise be recorded and returned in one expression.
        auto fail = [&](const std::string& what) {
            problem = what;
            return Failed;
        };
        switch (kind) {
            case Record: {
                // Files left beside the record by an earlier read are removed, so the result
                // depends on this mutant alone.
                for (const char* f : {"playerdata.json.tmp", "playerdata.json.bak"}) fsys::remove(data + "/" + f);
                WriteFile(data + "/playerdata.json", text);
                std::unique_ptr<PlayerData> d = GameProgressHandler::LoadLocal();
                // A record is due even for a corrupted file: the refusal shows as one error in the
                // log, never as a null.
                if (!d) return fail("no record");
                std::vector<std::string> errors = ErrorLines(log);
                if (errors.size() > 1) return fail("more than one error: " + errors[1]);
                if (errors.size() == 1) {
                    // rfind with position 0 looks only at the start, so this asks whether the
                    // error begins with the prefix.
                    if (errors[0].rfind("Main save corrupted: playerdata.json: ", 0) != 0)
                        return fail("an error not naming the file: " + errors[0]);
                    return Failed;
                }
                return warned() ? Mended : Loaded;
            }
            case Cloud: {
                CloudSaveFake().games()["playerdata"].data.assign(text.begin(), text.end());
                Task<std::unique_ptr<PlayerData>> t = GameProgressHandler::LoadCloud();
                // The load moves on as frames run. The limit of 400 frames, 12.5 seconds of game
                // time, turns a load that never ends into a reported fault instead of a hanging
                // test.
                for (int i = 0; i < 400 && !t.done(); ++i) rt->Frame(kDt);
                if (!t.done()) return fail("the cloud load never ended");
                if (t.faulted()) return fail("the cloud load threw");
                std::vector<std::string> errors = ErrorLines(log);
                if (errors.size() > 1) return fail("more than one error: " + errors[1]);
                if (errors.size() == 1) {
                    if (errors[0].rfind("Cloud load failed: ", 0) != 0) return fail("an unexpected error: " + errors[0]);
                    // An error and a record exclude each other here, unlike with the local file.
                    return t.result() ? fail("a record and an error") : Failed;
                }
                // Only an empty text, as a cut at 0 leaves it, may end with neither a record nor
                // an error.
                if (!t.result()) return text.empty() ? Failed : fail("no record and no error");
                return warned() ? Mended : Loaded;
            }
            case Preferences: {
                fsys::remove(data + "/prefs.json.tmp");
                WriteFile(data + "/prefs.json", text);
                PreferenceStore::Load();
                // Each key is asked for as all three types, since a mutant may have changed an
                // entry's type. The values don't matter, only that nothing throws or logs an
                // error.
                for (const char* key : {"IntroAlreadyPlayed", "musicVolume", "selected-locale"}) {
                    (void)PreferenceStore::GetInt(key);
                    (void)PreferenceStore::GetFloat(key);
                    (void)PreferenceStore::GetString(key);
                }
                // Preferences are refused with a warning, so any error is a fault.
                if (!ErrorLines(log).empty()) return fail("an error: " + ErrorLines(log)[0]);
                size_t broken = 0;
                for (const LogLine& l : log.lines())
                    if (l.level == LogLevel::Warning && l.text.find("is broken") != std::string::npos) ++broken;
                if (broken > 1) return fail("the whole file warned about twice");
                if (broken == 1) {
                    // Checked before the probe below is saved, as that writes the file anew.
                    if (ReadFile(data + "/prefs.json") != text) return fail("a broken file was changed");
                    return Failed;
                }
                // Decided now, because the log is cleared further down and the warnings go with
                // it.
                Outcome o = warned() ? Mended : Loaded;
                // What the store writes, it reads back without a word.
                PreferenceStore::SetInt("probe", index);
                // The probe goes through the disk and back: after a clean save, the load must not
                // log a single line. A mutant's index is 0 or more, so a lost probe, read as the
                // default -1, shows.
                PreferenceStore::Save();
                log.clear();
                PreferenceStore::Load();
                if (!log.lines().empty()) return fail("its own file did not read back: " + log.lines()[0].text);
                if (PreferenceStore::GetInt("probe", -1) != index) return fail("the probe was lost");
                return o;
            }
            case InputScriptFile:
            case Services: {
                // Only a label for the error messages: these two kinds are parsed straight from
                // memory and nothing is written under this name.
                std::string name = root + (kind == Services ? "/services.json" : "/script.json"), error;
                bool ok;
                if (kind == Services) {
                    // A local object, so a mutant that is read halfway leaves the settings in
                    // force untouched.
                    ServiceSettings s;
                    ok = ParseServiceSettings(text, name, s, error);
                } else {
                    InputScript s;
                    ok = ParseInputScript(text, name, s, error);
                }
                if (ok) return error.empty() ? Loaded : fail("read, yet an error: " + error);
                // "<file>: what" or "<file>, key 'k': what"
                bool named = error.rfind(name + ": ", 0) == 0 || error.rfind(name + ", key '", 0) == 0;
                if (!named || error.size() <= name.size() + 2) return fail("an error not naming the file: " + error);
                return Failed;
            }
            case Scene: {
                WriteFile(content + "/scenes/9_Mutant.json", text);
                // The runtime's count runs on over all mutants, so only the difference belongs to
                // this one.
                int before = rt->contentErrors();
                rt->LoadScene(9);
                rt->RunFrames(2, kDt);
                return ContentVerdict(log, before, "9_Mutant.json", problem);
            }
            case Template: {
                // Each mutant gets its own path, m-1 for the valid file, so LoadObject cannot
                // answer with an object loaded for an earlier one.
                std::string path = "Mutants/m" + std::to_string(index);
                WriteFile(content + "/Resources/" + path + ".json", text);
                int before = rt->contentErrors();
                if (Object* o = Resources::LoadObject(path)) {
                    // Only a scene object can be instantiated. The copy lives for two frames, so
                    // faults in its first updates show as well, and the frame after Destroy lets
                    // it go before the next mutant.
                    if (auto* so = dynamic_cast<SceneObject*>(o)) {
                        SceneObject* copy = Instantiate(*so);
                        rt->RunFrames(2, kDt);
                        if (copy) Destroy(copy);
                        rt->Frame(kDt);
                    }
                }
                return ContentVerdict(log, before, "m" + std::to_string(index) + ".json", problem);
            }
            default: return Loaded;
        }
    }

    // Content: at most one content error, and it names the file.
    Outcome ContentVerdict(const LogCapture& log, int before, const std::string& file, std::string& problem) {
        int errors = rt->contentErrors() - before;
        if (errors > 1) problem = std::to_string(errors) + " content errors";
        // None means loaded, several means refused with the problem already set; only a single
        // error goes on to the check of its name.
        if (errors != 1) return errors ? Failed : Loaded;
        bool named = false;
        // Other error lines may accompany the content error; it is enough that one of them names
        // the file.
        for (const std::string& e : ErrorLines(log)) named |= e.find(file) != std::string::npos;
        if (!named) problem = "a content error not naming " + file;
        return Failed;
    }

    std::string root, data, content;
    // Declared before rt, so the members' own destruction also ends the runtime first.
    std::unique_ptr<DiskFileSystem> files;
    std::unique_ptr<Runtime> rt;
    std::set<std::string> workingFolder;
};
}  // namespace

TEST_F(ReaderMutation, EveryMutantLoadsLoadsMendedOrFailsWithOneClearError) {
    // By default 120 for each of the 7 kinds, 840 mutants in all.
    const int count = EnvInt("KAVRI_MUTANTS", 120);
    const uint32_t seed = static_cast<uint32_t>(EnvInt("KAVRI_MUTATION_SEED", 1109));
    for (int k = 0; k < kKinds; ++k) {
        Kind kind = static_cast<Kind>(k);
        SCOPED_TRACE(kKindNames[k]);
        Prepare(kind);
        // A failed ASSERT in Prepare leaves only Prepare, so the test has to stop itself here.
        if (HasFatalFailure()) return;
        const std::string valid = SeedText(kind);
        std::string problem;
        // The valid text must load without even a warning; otherwise the mutants' outcomes would
        // say nothing about the mutations.
        ASSERT_EQ(Read(kind, valid, -1, problem), Loaded) << "the valid file: " << problem;
        int outcomes[3] = {0, 0, 0}, faults = 0;
        for (int i = 0; i < count; ++i) {
            std::string how;
            std::string mutant = Mutator(seed, static_cast<uint32_t>(k), static_cast<uint32_t>(i)).Mutate(valid, how);
            problem.clear();
            try {
                // If Read throws, the tally is not raised, so a kind's three numbers can add up to
                // less than the count.
                ++outcomes[Read(kind, mutant, i, problem)];
            } catch (const std::exception& e) {
                problem = std::string("an exception escaped (the runner would abort): ") + e.what();
            }
            // The first five faults of a kind are shown in full, with seed and mutations to find
            // them again; the rest are only counted, so one broken reader does not flood the
            // report.
            if (!problem.empty() && ++faults <= 5) {
                ADD_FAILURE() << kKindNames[k] << " mutant " << i << " (seed " << seed << ": " << how << "): " << problem
                              << "\n  text: " << Shown(mutant);
            }
        }
        if (faults > 5) ADD_FAILURE() << kKindNames[k] << ": " << faults - 5 << " more faulty mutants";
        // A long run says how the mutants ended.
        if (std::getenv("KAVRI_MUTANTS"))
            std::printf("%-14s %6d loaded %6d mended %6d refused\n", kKindNames[k], outcomes[Loaded],
                        outcomes[Mended], outcomes[Failed]);
    }
    // Nothing was written outside the data folder (the content copy only gains the mutants put there).
    std::set<std::string> top = Listing(root);
    EXPECT_EQ(top, (std::set<std::string>{"content", "data"}));
    // By prefix, so the .tmp and .bak files beside the two stores are allowed as well.
    for (const std::string& name : Listing(data))
        EXPECT_TRUE(name.rfind("playerdata.json", 0) == 0 || name.rfind("prefs.json", 0) == 0) << name;
    EXPECT_EQ(Listing(fsys::current_path()), workingFolder) << "the working folder is unchanged";
}

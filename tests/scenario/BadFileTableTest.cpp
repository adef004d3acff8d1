// Every reader of a JSON file against the files that used to crash or abort it: nesting deep enough to
// overflow the stack, a number beyond a double, and a number beyond a float where a float is read. Each ends
// as one clear error or a mended value, and the game still comes up.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "TestSupport.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/content/Resources.h"
#include "engine/content/PreferenceStore.h"
#include "engine/input/InputScript.h"
#include "engine/sdk/ServicesModule.h"
#include "engine/sdk/ServicesSettings.h"
#include "engine/core/Json.h"

using namespace engine;

namespace {
// A power of two, so the step is exact in binary and adding up frames brings in no rounding.
constexpr float kDt = 1.f / 32.f;

// Deep(2) gives "[[]]". The text is valid JSON at any depth, so the nesting is its only fault.
std::string Deep(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// A scene object with children nested this deep.
std::string DeepChildren(int levels) {
    // Each level opens an object and an array, so the JSON nests twice as deep as the number
    // passed: 10000 levels give 20001 with the leaf.
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "C", "children": [)";
    s += R"({"name": "Leaf"})";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

void Write(const std::filesystem::path& file, const std::string& text) {
    // An output stream does not create missing directories, so they are made first.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // when the function returns.
    std::ofstream(file, std::ios::binary) << text;
}

enum class Reader { Record, Cloud, Preferences, InputScript, Services, Scene, Template };
const char* ReaderName(Reader r) {
    switch (r) {
        case Reader::Record: return "record";
        case Reader::Cloud: return "cloud text";
        case Reader::Preferences: return "preferences";
        case Reader::InputScript: return "input script";
        case Reader::Services: return "services file";
        case Reader::Scene: return "scene";
        case Reader::Template: return "template";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "?";
}

// What a reader made of a file: the error (or warning, for a mended value) lines it wrote and whether the
// value that was read came out as its default.
struct Outcome {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    bool defaultValue = false;  // the value the fault was in reads as the new-game / built-in default
};

// Each test works on an in-memory file system for saved data and a temporary directory on disk for
// content. Read() feeds one text to one reader and turns the captured log into an Outcome, so
// readers that log, return an error text or count content errors can all be judged by the same
// checks. The fixture can be taken down and set up again within a test, which the table test does
// for each case.
class BadFiles : public testing::Test {
protected:
    void SetUp() override {
        GameProgressHandler::ResetStatics();
        ResetServicesForTests();
        fs = std::make_unique<MemoryFileSystem>();
        // The file system is only lent to the engine here. TearDown takes it back with
        // SetFiles(nullptr) before the object is replaced or destroyed.
        SetFiles(fs.get());
        PreferenceStore::ResetForTests();
        // A writable array, because mkdtemp replaces the X characters in place. The result is then
        // copied into dir, since the array ends with this function.
        char tmpl[] = "/tmp/kavri-badfiles-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override {
        GameProgressHandler::ResetStatics();
        ResetServicesForTests();
        PreferenceStore::ResetForTests();
        SetFiles(nullptr);
        std::filesystem::remove_all(dir);
    }

    // The capture is opened before the reader runs and read after the switch. A runtime made
    // inside a case is destroyed at its break, so lines written while it shuts down are counted
    // too.
    Outcome Read(Reader reader, const std::string& text) {
        LogCapture log;
        Outcome o;
        auto collect = [&] {
            for (const LogLine& l : log.lines()) {
                // Exceptions count as errors, and lines of other levels are left out. A reader may
                // therefore write information lines without breaking the rule of one line.
                if (l.level == LogLevel::Error || l.level == LogLevel::Exception) o.errors.push_back(l.text);
                if (l.level == LogLevel::Warning) o.warnings.push_back(l.text);
            }
        };
        switch (reader) {
            case Reader::Record: {
                fs->Put("playerdata.json", text);
                auto rt = test::MakeRuntime();
                auto d = GameProgressHandler::LoadLocal();
                // Compared with a freshly made record, so the check follows the default if that
                // changes.
                o.defaultValue = d->playerHP == PlayerData().playerHP;
                break;
            }
            case Reader::Cloud: {
                // The bad text travels as a string value inside valid settings. dump() escapes it,
                // so the settings parser sees nothing wrong and only the cloud reader meets the
                // fault.
                Json game = {{"name", "playerdata"}, {"text", text}};
                std::string error;
                // Network and sign-in are set to work, so that the load gets as far as reading the
                // stored text.
                Json services = {{"network", "wifi"}, {"cloud", {{"signIn", "success"}, {"games", Json::array({game})}}}};
                EXPECT_TRUE(ParseServiceSettings(services.dump(), "test", MutableServiceSettings(), error)) << error;
                // Applied before the runtime is made and booted, so that the start-up load already
                // finds the bad record.
                ApplyServiceSettings();
                auto rt = test::MakeRuntime(test::ShippedContent());
                rt->Boot(0);
                while (!GameProgressHandler::IsLoaded() && rt->clocks().realTime < 30) rt->Frame(kDt);
                // The loop above gives up after 30 s of the runtime's time, so a load that never
                // finishes fails here and does not hang the test.
                EXPECT_TRUE(GameProgressHandler::IsLoaded());
                // Either choice is accepted: what matters is that the load reached a decision in
                // spite of the bad text.
                EXPECT_TRUE(log.contains("Using local save (newer or cloud missing).") ||
                            log.contains("Using cloud save (newer)."));
                o.defaultValue = GameProgressHandler::playerData()->playerHP == PlayerData().playerHP;
                rt.reset();
                break;
            }
            case Reader::Preferences: {
                fs->Put("prefs.json", text);
                PreferenceStore::Load();
                // -1 is the fallback passed in, so getting it back means that no volume was
                // loaded. This holds both when the whole file is refused and when only that key is
                // skipped.
                o.defaultValue = PreferenceStore::GetFloat("volume", -1) == -1;
                EXPECT_EQ(fs->Get("prefs.json"), text) << "an unreadable file is kept as it is";
                break;
            }
            case Reader::InputScript: {
                InputScript script;
                std::string error;
                // The parser returns its error as text. Logging it here puts it through the same
                // check as the readers that log for themselves.
                if (!ParseInputScript(text, dir + "/script.json", script, error)) Log::Error(error);
                break;
            }
            case Reader::Services: {
                // Parsed into a local object, so the settings in force are not touched.
                ServiceSettings s;
                std::string error;
                if (!ParseServiceSettings(text, dir + "/services.json", s, error)) Log::Error(error);
                break;
            }
            case Reader::Scene:
            case Reader::Template: {
                std::string content = dir + "/content";
                bool scene = reader == Reader::Scene;
                // A runtime needs a scene to boot. For a template fault the scene is a valid empty
                // one, which leaves the template as the only bad file.
                Write(content + "/scenes/0_Bad.json", scene ? text : R"({"objects": []})");
                if (!scene) Write(content + "/Resources/Bad.json", text);
                auto rt = test::MakeRuntime(content);
                rt->Boot(0);
                rt->RunFrames(2, kDt);
                if (!scene) {
                    EXPECT_EQ(Resources::LoadObject("Bad"), nullptr);
                }
                // Counted after the template was asked for by name, so a second report of the same
                // fault would show here as 2.
                EXPECT_EQ(rt->contentErrors(), 1);
                break;
            }
        }
        collect();
        return o;
    }

    std::unique_ptr<MemoryFileSystem> fs;
    std::string dir;
};
}  // namespace

TEST_F(BadFiles, EachReaderGivesOneClearErrorOrAMendedValue) {
    struct Case {
        Reader reader;
        const char* fault;
        std::string text;
        std::vector<std::string> expect;  // every piece appears in the one error line (or the mending warning)
        bool mended;                      // a warning and the default instead of an error
    };
    const std::string deep = Deep(100000);
    // The text stops before the column number, which differs from case to case with what stands
    // before the nesting.
    const std::string cut = "nested deeper than 256 levels (line 1, column ";
    const std::string overflow = "broken JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'";
    const std::string script = "script.json: ", services = "services.json: ";
    // The two numbers fail at different stages. 1e400 does not fit a double, whose limit is about
    // 1.8e308, so the JSON parser refuses the whole file. 1e39 fits a double but not a float,
    // whose limit is about 3.4e38, so the file parses and the reader of the single field has to
    // catch it.
    const Case cases[] = {
        // The progress record: unreadable files fall back to the backup, else a new game.
        {Reader::Record, "deep nesting", R"({"playerGold": 5, "x": )" + deep + R"(, "activeQuestIndex": 3})",
         {"Main save corrupted: playerdata.json: " + cut}, false},
        {Reader::Record, "1e400", R"({"playerGold": 5, "playerHP": 1e400})", {"Main save corrupted: playerdata.json: " + overflow}, false},
        {Reader::Record, "float beyond range", R"({"playerGold": 5, "playerHP": 1e39})",
         {"Stored progress: playerHP holds 1e+39, beyond the float range; using 50"}, true},
        // The cloud copy: the local record is used.
        {Reader::Cloud, "deep nesting", R"({"playerGold": 5, "x": )" + deep + "}", {"Cloud load failed: " + cut}, false},
        {Reader::Cloud, "1e400", R"({"playerHP": 1e400})", {"Cloud load failed: " + overflow}, false},
        {Reader::Cloud, "float beyond range", R"({"playerHP": -1e39})",
         {"Stored progress: playerHP holds -1e+39, beyond the float range; using 50"}, true},
        // The preferences: a warning, the defaults, the file left as it is.
        {Reader::Preferences, "deep nesting", R"({"format": 1, "values": {"level": )" + deep + "}}",
         {"PreferenceStore: 'prefs.json' in '<memory>' is broken: " + cut, "using empty preferences"}, true},
        {Reader::Preferences, "1e400", R"({"format": 1, "values": {"level": {"int": 4}, "volume": {"float": 1e400}}})",
         {"PreferenceStore: 'prefs.json' in '<memory>' is broken: " + overflow, "using empty preferences"}, true},
        {Reader::Preferences, "float beyond range",
         R"({"format": 1, "values": {"level": {"int": 4}, "volume": {"float": 1e39}}})",
         {"key 'volume': \"float\" needs a finite number in the float range, got 1e+39; key skipped"}, true},
        // Input scripts and service settings: one error naming the file; the runner stops with status 2.
        {Reader::InputScript, "deep nesting", R"({"events": )" + deep + "}", {script + cut}, false},
        {Reader::InputScript, "1e400", R"({"events": [{"t": 1e400, "click": "A"}]})", {script + overflow}, false},
        {Reader::InputScript, "float beyond range", R"({"events": [{"t": 1, "tap": {"x": 1e39, "y": 0}}]})",
         {script + "events[0].tap.x: expected a number in the float range, got 1e+39"}, false},
        {Reader::Services, "deep nesting", R"({"ads": )" + deep + "}", {services + cut}, false},
        {Reader::Services, "1e400", R"({"ads": {"initDelay": 1e400}})", {services + overflow}, false},
        {Reader::Services, "float beyond range", R"({"ads": {"initDelay": 1e39}})",
         {"services.json, key 'ads.initDelay': expected a number in the float range, got 1e+39"}, false},
        // Content: one content error naming the file; the runner stops with status 1.
        {Reader::Scene, "deep nesting", R"({"objects": [)" + DeepChildren(10000) + "]}", {"0_Bad.json: " + cut}, false},
        {Reader::Scene, "1e400", R"({"objects": [{"name": "A", "position": [0, 1e400, 0]}]})", {"0_Bad.json: " + overflow}, false},
        {Reader::Template, "deep nesting", R"({"template": )" + DeepChildren(10000) + "}", {"Bad.json: " + cut}, false},
        {Reader::Template, "1e400", R"({"template": {"name": "T", "scale": [1e400, 1, 1]}})", {"Bad.json: " + overflow}, false},
        {Reader::Scene, "float beyond range",
         R"({"objects": [{"name": "Eye", "components": [{"type": "Camera", "fields": {"fieldOfView": 1e39}}]}]})",
         {"0_Bad.json: object 'Eye', component 'Camera', key 'fieldOfView': expected a number in the float range, got 1e+39"}, false},
        {Reader::Template, "float beyond range", R"({"template": {"name": "T", "scale": [1, 1e39, 1]}})",
         {"Bad.json: object 'T', key 'scale[1]': expected a number in the float range, got 1e+39"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ReaderName(c.reader)) + " x " + c.fault);
        // The fixture is renewed by hand because all cases share one test. Each case then starts
        // with empty files, reset statics and a new directory, and the framework's own calls still
        // pair up around the loop.
        TearDown();
        SetUp();
        Outcome o = Read(c.reader, c.text);
        // A mended case is judged by its warnings and must have no errors. An error case is judged
        // by its errors alone.
        const std::vector<std::string>& lines = c.mended ? o.warnings : o.errors;
        if (c.mended) {
            // The message is built only when the check fails, which means that there is a first
            // error to print.
            EXPECT_TRUE(o.errors.empty()) << o.errors.front();
            EXPECT_TRUE(o.defaultValue) << "the bad value reads as its default";
        }
        // Exactly one line is asked for, so a fault reported twice fails as well. Stopping here
        // also keeps the reads of lines[0] below valid.
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? std::string("no line") : lines.back());
        for (const std::string& piece : c.expect) EXPECT_NE(lines[0].find(piece), std::string::npos) << lines[0];
        // The parser's own message may span lines, so the text is checked to be on a single line
        // as it was logged.
        EXPECT_EQ(lines[0].find('\n'), std::string::npos) << "one line";
    }
}

// A record mended on load saves as a record that loads, with the default in place of the bad number; and a
// number the record cannot hold is never written: one error line, the files as they were.
TEST_F(BadFiles, ARecordMendedOnLoadSavesWholeAndANonFiniteValueIsNeverWritten) {
    // Only playerHP is out of range; the other two fields must come through the mending unchanged.
    fs->Put("playerdata.json", R"({"playerHP": 1e39, "playerGold": 777, "activeQuestIndex": 3})");
    auto rt = test::MakeRuntime();
    {
        LogCapture log;
        std::unique_ptr<PlayerData> d = GameProgressHandler::LoadLocal();
        EXPECT_EQ(d->playerHP, 50);
        EXPECT_EQ(d->playerGold, 777);
        // Saves the record as mended in memory. The file on disk still holds 1e39 until this call.
        GameProgressHandler::SaveLocal(*d);
        EXPECT_TRUE(log.contains("Player data saved safely!")) << "the mended record saves";
    }
    {
        // A new capture, so the lines of the first load, with its warning, are not counted here.
        LogCapture log;
        std::unique_ptr<PlayerData> again = GameProgressHandler::LoadLocal();
        EXPECT_EQ(again->playerHP, 50);
        EXPECT_EQ(again->playerGold, 777);
        EXPECT_EQ(again->activeQuestIndex, 3);
        // No warning this time shows that the file itself now holds 50, and that the value is not
        // being mended again on each load.
        for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::Warning) << l.text;
        for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    }
    // Taken after the good save, so these are the contents that each refused save below must leave
    // in place.
    const std::string main = fs->Get("playerdata.json"), backup = fs->Get("playerdata.json.bak");
    // JSON has no way to write infinity or NaN, so each of the three must be refused before the
    // file is touched.
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(bad);
        LogCapture log;
        PlayerData d;
        d.activeQuestIndex = 3;
        // The only unusual field in an otherwise valid record, so the refusal must name it.
        d.musicVolume = bad;
        GameProgressHandler::SaveLocal(d);
        // A single line also rules out a success message after the error.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.lines()[0].text, "Save failed: the record cannot store musicVolume: it is not a finite number; nothing written");
        EXPECT_EQ(fs->Get("playerdata.json"), main);
        EXPECT_EQ(fs->Get("playerdata.json.bak"), backup);
        // A leftover temporary file would mean that the save had started writing before it checked
        // the values.
        EXPECT_FALSE(fs->Exists("playerdata.json.tmp"));
    }
}

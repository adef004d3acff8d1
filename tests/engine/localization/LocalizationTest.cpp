// Localization: texts per locale with the fallback locale, the start locale from the preference, the change
// event, key ids, localized-string fields and the in-place fallback-font list.
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/localization/Localization.h"
#include "engine/content/PreferenceStore.h"
#include "engine/sdk/ServicesModule.h"
#include "engine/core/Json.h"

using namespace engine;

namespace {
// Localization, the preference store and the services keep their state in statics that outlive a
// test, so the fixture resets them on both sides of each test. A test calls Make itself, because
// some must store a preference, set the device language or write content files before the runtime
// exists.
class LocalizationFixture : public testing::Test {
protected:
    void SetUp() override {
        PreferenceStore::ResetForTests();
        ResetServicesForTests();
    }
    // The runtime goes first, so that whatever it still does while shutting down cannot write into
    // state that has just been reset.
    void TearDown() override {
        rt.reset();
        PreferenceStore::ResetForTests();
        ResetServicesForTests();
    }
    // The new runtime is built completely before the assignment deletes the old one. Tests that
    // call Make in a loop therefore call rt.reset() first, so two runtimes never overlap.
    void Make(const std::string& content = test::FixtureContent()) { rt = test::MakeRuntime(content, RegisterServices); }
    // Keeps the order of availableLocales(), so comparing the result checks the order as well as
    // the set.
    std::vector<std::string> Codes() {
        std::vector<std::string> out;
        for (const Locale& l : Localization::availableLocales()) out.push_back(l.code);
        return out;
    }
    std::unique_ptr<Runtime> rt;
};

// Writes one file into a content tree of its own and returns the root of that tree, two levels
// above the file's folder. For name "extra" in process 42 the file lands in
// kavri_42_extra/Resources/Localization under the temp directory, and the path of kavri_42_extra
// is returned.
std::string WriteTempContent(const std::string& name, const std::string& fileName, const std::string& text) {
    namespace fs = std::filesystem;
    // Per process: ctest runs tests in parallel processes.
    fs::path dir = fs::path(testing::TempDir()) / ("kavri_" + std::to_string(getpid()) + "_" + name) / "Resources" / "Localization";
    // Clears the whole tree, since a file left by an earlier run with the same process id would be
    // loaded too and change the error count.
    fs::remove_all(dir.parent_path().parent_path());
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // caller loads it.
    std::ofstream(dir / fileName) << text;
    return dir.parent_path().parent_path().string();
}
}  // namespace

TEST_F(LocalizationFixture, LocalesComeInListOrderWithNamesAndCodes) {
    Make();
    EXPECT_EQ(Codes(), (std::vector<std::string>{"en", "de", "hu", "zh-TW"}));
    EXPECT_EQ(Localization::availableLocales()[2].name, "Hungarian");
    // ASSERT stops the test here, because the next line dereferences the pointer.
    ASSERT_NE(Localization::selectedLocale(), nullptr);
    EXPECT_EQ(Localization::selectedLocale()->code, "en") << "the default locale without a preference";
    EXPECT_EQ(Localization::projectFallbackLocale()->code, "en");
    EXPECT_TRUE(Localization::InitializationOperation().done());
}

TEST_F(LocalizationFixture, TableAnswersPerLocaleWithTheFallbackLocale) {
    Make();
    struct Case {
        const char* locale;
        const char* key;
        const char* text;
    };
    // A miss gives a message naming key and table, not an empty string. The row for "empty" in
    // Hungarian expects that message too, so neither Hungarian nor the fallback locale supplies a
    // text for that key.
    const Case cases[] = {
        {"en", "level", "Level"},        {"hu", "level", "szint"},
        {"de", "level", "Stufe"},        {"hu", "high", "Magas"},
        {"de", "high", "High"},          // German lacks it: the fallback locale answers
        {"hu", "only_en", "English only"},
        {"zh-TW", "level", "Level"},     // a locale without any table
        {"hu", "empty", "No translation found for 'empty' in StringTableForLocalization"},
        {"en", "nothing", "No translation found for 'nothing' in StringTableForLocalization"},
    };
    for (const Case& c : cases) {
        // The explicit std::string picks the overload that matches a name or a code; others take a
        // list index or a Locale.
        ASSERT_TRUE(Localization::SetSelectedLocale(std::string(c.locale))) << c.locale;
        EXPECT_EQ(Localization::GetLocalizedString("StringTableForLocalization", c.key), c.text)
            << c.locale << " / " << c.key;
    }
    Localization::SetSelectedLocale(std::string("en"));
    EXPECT_EQ(Localization::GetLocalizedString("Menu", "play"), "Play") << "a second table";
    EXPECT_EQ(Localization::GetLocalizedString("level"), "Level") << "the default table";
}

TEST_F(LocalizationFixture, MissingTextWarnsOnce) {
    Make();
    // The capture starts after Make, so lines logged while the runtime is built are not counted.
    LogCapture log;
    Localization::GetLocalizedString("StringTableForLocalization", "nothing");
    Localization::GetLocalizedString("StringTableForLocalization", "nothing");
    EXPECT_EQ(log.count("No translation found for 'nothing'"), 1u);
}

// The return value says whether the locale was found, not whether it changed. Of the four accepted
// calls, "Hungarian" moves en to hu and index 0 moves back to en, while the other two name the
// locale already selected. The event therefore fires twice, with hu and then en.
TEST_F(LocalizationFixture, ChangeEventFiresOncePerChange) {
    Make();
    std::vector<std::string> seen;
    Localization::selectedLocaleChanged().Add([&](const Locale& l) {
        seen.push_back(l.code);
        // The handler already sees the new locale.
        EXPECT_EQ(Localization::selectedLocale()->code, l.code);
    });
    EXPECT_TRUE(Localization::SetSelectedLocale(std::string("Hungarian")));  // by name
    EXPECT_TRUE(Localization::SetSelectedLocale(std::string("hu")));         // same locale by code: no change
    EXPECT_TRUE(Localization::SetSelectedLocale(0));
    EXPECT_TRUE(Localization::SetSelectedLocale(Localization::availableLocales()[0]));  // unchanged again
    // An unknown name and an index past the end are refused, and neither fires the event nor
    // touches the selection, which is still en below.
    EXPECT_FALSE(Localization::SetSelectedLocale(std::string("Klingon")));
    EXPECT_FALSE(Localization::SetSelectedLocale(9));
    EXPECT_EQ(seen, (std::vector<std::string>{"hu", "en"}));
    EXPECT_EQ(Localization::selectedLocale()->code, "en");
}

// The start locale is tried in order: stored preference, device language, default. For "Klingon"
// with device "xx" neither matches, so en is chosen; for "Klingon" with "hu" the device language
// decides.
TEST_F(LocalizationFixture, StartLocaleFollowsThePreferenceThenTheDeviceLanguage) {
    struct Case {
        const char* preference;  // "" = none stored
        const char* device;
        const char* expected;
    };
    const Case cases[] = {
        {"Hungarian", "en", "hu"},  // the name the options panel stores
        {"de", "hu", "de"},         // a code works too
        {"Klingon", "hu", "hu"},    // an unknown name: the device language
        {"", "de", "de"},
        {"", "zh", "en"},           // "zh" is not "zh-TW": the default
        {"Klingon", "xx", "en"},
    };
    for (const Case& c : cases) {
        // The old runtime must be gone before the store is reset, and preference and device
        // language must both be in place before the new one is made and booted, or the case would
        // start from the previous row's values.
        rt.reset();
        PreferenceStore::ResetForTests();
        // An empty entry stores nothing at all, which is a different case from storing an empty
        // name.
        if (*c.preference) PreferenceStore::SetString(Localization::kPreferenceKey, c.preference);
        Localization::setDeviceLanguage(c.device);
        Make();
        rt->Boot(0);
        EXPECT_TRUE(Localization::isInitialized());
        EXPECT_EQ(Localization::selectedLocale()->code, c.expected) << c.preference << " / " << c.device;
    }
}

// An entry either carries an explicit id, like 11 for "level", or gets the hash of its key text.
// An unknown key gives -1. The table argument may be the table's name or its GUID, and both forms
// are used below.
TEST_F(LocalizationFixture, KeyIdsAreSharedByEveryLocaleAndLookUpByGuid) {
    Make();
    const std::string table = "StringTableForLocalization";
    EXPECT_EQ(Localization::KeyId(table, "level"), 11) << "the explicit id";
    EXPECT_EQ(Localization::KeyId(table, "high"), Localization::HashKeyId("high")) << "the stable hash otherwise";
    EXPECT_EQ(Localization::KeyId(table, "nothing"), -1);
    EXPECT_EQ(Localization::TableGuid(table), "0b0e-test-guid");
    EXPECT_EQ(Localization::KeyName("0b0e-test-guid", 11), "level");
    Localization::SetSelectedLocale(std::string("hu"));
    // The int64_t selects the lookup by id instead of the one by key text.
    EXPECT_EQ(Localization::GetLocalizedString("0b0e-test-guid", int64_t{11}), "szint");
    EXPECT_EQ(Localization::GetLocalizedString(table, Localization::HashKeyId("high")), "Magas");
    // The list is sorted and does not depend on the selected locale: "only_en" is in it while
    // Hungarian is selected, although its text comes from the fallback locale.
    EXPECT_EQ(Localization::KeysOf(table), (std::vector<std::string>{"empty", "high", "level", "only_en"}));
    EXPECT_NE(Localization::HashKeyId("high"), Localization::HashKeyId("low"));
}

TEST_F(LocalizationFixture, LocalizedStringFieldReadsEveryFormAndResolvesOnDemand) {
    Make();
    struct Case {
        const char* json;
        const char* table;
        const char* key;
    };
    // In the short form the slash separates table and key. Without a slash, or without a "table"
    // member, the default table is filled in at reading time, so s.table is never left empty here.
    const Case ok[] = {
        {R"({"table": "Menu", "key": "play"})", "Menu", "play"},
        {R"("Menu/play")", "Menu", "play"},
        {R"("level")", "StringTableForLocalization", "level"},
        {R"({"key": "level"})", "StringTableForLocalization", "level"},
    };
    for (const Case& c : ok) {
        LocalizedString s;
        LoadContext ctx;
        ctx.file = "test.json";
        FieldCodec<LocalizedString>::read(Json::parse(c.json), s, ctx);
        EXPECT_EQ(s.table, c.table) << c.json;
        EXPECT_EQ(s.key, c.key) << c.json;
        EXPECT_EQ(s.ToString(), std::string(c.table) + "/" + c.key);
    }
    // In turn: a number, an empty table before the slash, a table without a key, and a misspelled
    // member. Unknown members are refused, so a typo cannot silently fall back to the default
    // table.
    const char* bad[] = {R"(12)", R"("/play")", R"({"table": "Menu"})", R"({"key": "x", "tabel": "Menu"})"};
    for (const char* json : bad) {
        LocalizedString s;
        LoadContext ctx;
        ctx.file = "test.json";
        ctx.key = "title";
        try {
            FieldCodec<LocalizedString>::read(Json::parse(json), s, ctx);
            // Reached only if read accepted the bad value. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "accepted " << json;
        } catch (const ContentError& e) {
            // The message must carry both the file and the field from the load context, so that a
            // content author can find the spot.
            EXPECT_NE(std::string(e.what()).find("test.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("title"), std::string::npos) << e.what();
        }
    }
    // This one holds a GUID and a numeric id, the next one a table name and key text. Both must
    // resolve to the same entry in every locale tried.
    LocalizedString byId;
    LoadContext ctx;
    FieldCodec<LocalizedString>::read(Json::parse(R"({"table": "0b0e-test-guid", "keyId": 11})"), byId, ctx);
    LocalizedString level{"StringTableForLocalization", "level", 0};
    EXPECT_EQ(level.GetLocalizedString(), "Level");
    EXPECT_EQ(byId.GetLocalizedString(), "Level");
    Localization::SetSelectedLocale(std::string("hu"));
    EXPECT_EQ(level.GetLocalizedString(), "szint") << "resolved at each call, not when read";
    EXPECT_EQ(byId.GetLocalizedString(), "szint");
    // A field that was never filled in resolves to empty text, not to the message for a missing
    // translation.
    EXPECT_EQ(LocalizedString{}.GetLocalizedString(), "");
    LocalizedString back;
    // What write produces must read back as an equal value.
    FieldCodec<LocalizedString>::read(FieldCodec<LocalizedString>::write(level), back, ctx);
    EXPECT_EQ(back, level);
}

TEST_F(LocalizationFixture, FallbackFontListIsEditedInPlace) {
    Make();
    // This is a reference to the live list, so the swap below is visible to every later call
    // without a setter. The order before the swap is Base, Second, Russian.
    auto& fonts = TextFontSettings::fallbackFonts();
    // The swap indexes elements 1 and 2, so a shorter list must stop the test here.
    ASSERT_EQ(fonts.size(), 3u);
    std::swap(fonts[1], fonts[2]);  // what the game's locale mapping does
    std::vector<std::string> names;
    for (auto& f : TextFontSettings::fallbackFonts()) names.push_back(f->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Base SDF", "Russian SDF", "Second SDF"}));
    EXPECT_EQ(TextFontSettings::FindFallbackFont("Second SDF"), fonts[2].get());
    EXPECT_EQ(TextFontSettings::FindFallbackFont("Missing SDF"), nullptr);
    // New fonts go to the end of the list, so the earlier ones are consulted in an unchanged
    // order.
    TextFontAsset* added = TextFontSettings::AddFallbackFont("Extra SDF");
    EXPECT_EQ(TextFontSettings::fallbackFonts().back().get(), added);
}

// Runs against the shipped content instead of the small fixture, so changing these texts, the
// locale list, the table's GUID or the number of fallback fonts means updating the values here.
TEST_F(LocalizationFixture, ShippedTablesAnswerInEnglishAndHungarian) {
    Make(test::ShippedContent());
    EXPECT_EQ(Codes(), (std::vector<std::string>{"en", "hu"}));
    struct Case {
        const char* key;
        const char* en;
        const char* hu;
    };
    const Case cases[] = {{"level", "Level", "szint"}, {"high", "High", "Magas"}, {"medium", "Medium", "Közepes"},
                          {"low", "Low", "Alacsony"}};
    for (const Case& c : cases) {
        Localization::SetSelectedLocale(std::string("en"));
        EXPECT_EQ(Localization::GetLocalizedString(Localization::kDefaultTable, c.key), c.en);
        Localization::SetSelectedLocale(std::string("Hungarian"));
        EXPECT_EQ(Localization::GetLocalizedString(Localization::kDefaultTable, c.key), c.hu);
    }
    EXPECT_EQ(Localization::TableGuid(Localization::kDefaultTable), "c766850b-ca9b-2774-7bc6-e08711a0f517");
    EXPECT_EQ(TextFontSettings::fallbackFonts().size(), 4u);
    EXPECT_EQ(rt->contentErrors(), 0);
}

// Each case loads a content tree with a single faulty file. It must count as exactly one error, be
// logged with the file and the path of the offending key, and leave lookups working.
TEST_F(LocalizationFixture, BrokenTableIsOneContentErrorNamingFileAndKey) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // Nested keys are reported as a path: the number 5 under "a" gives 'entries.a', and the second
    // use of code "en" gives 'list[1]', the later of the two entries. An explicit id of 0 is
    // refused too.
    const Case cases[] = {
        {"no_locale", R"({"stringtable": {"table": "T", "entries": {}}})", "key 'locale'"},
        {"bad_entry", R"({"stringtable": {"table": "T", "locale": "en", "entries": {"a": 5}}})", "key 'entries.a'"},
        {"bad_id", R"({"stringtable": {"table": "T", "locale": "en", "entries": {"a": {"id": 0}}}})", "key 'entries.a'"},
        {"extra", R"({"stringtable": {"table": "T", "locale": "en", "tabel": 1}})", "key 'tabel'"},
        {"bad_default", R"({"locales": {"default": "xx", "list": [{"name": "English", "code": "en"}]}})",
         "key 'default'"},
        {"twice", R"({"locales": {"list": [{"name": "A", "code": "en"}, {"name": "B", "code": "en"}]}})",
         "key 'list[1]'"},
    };
    for (const Case& c : cases) {
        std::string dir = WriteTempContent(c.name, std::string(c.name) + ".json", c.text);
        rt.reset();
        Make(dir);
        LogCapture log;
        // Called by hand once the capture is running, because the error line has to be among the
        // captured lines.
        Localization::Initialize();
        EXPECT_EQ(rt->contentErrors(), 1) << c.name;
        bool named = false;
        // File and key must stand in the same line; two lines naming one each do not count.
        for (auto& l : log.lines())
            named = named || (l.text.find(std::string(c.name) + ".json") != std::string::npos &&
                              l.text.find(c.expected) != std::string::npos);
        EXPECT_TRUE(named) << c.name;
        // rfind with position 0 tests for a prefix: it returns 0 only if the text starts with the
        // message.
        EXPECT_EQ(Localization::GetLocalizedString("T", "a").rfind("No translation found", 0), 0u)
            << "a safe fallback, no crash";
    }
}

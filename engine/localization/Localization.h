#pragma once
// Localization: string tables per locale in content, the locale list, the selected locale and its change
// event, localized-string fields, and the text engine's global list of fallback fonts.
//
// Content, all under content/Resources/Localization/:
//   Locales.json        {"locales": {"default": "en", "fallback": "en",
//                                    "list": [{"name": "English", "code": "en"}, ...]}}   (order = list order)
//   <Table>_<code>.json {"stringtable": {"table": "StringTableForLocalization", "guid": "c766...",
//                                        "locale": "en", "entries": {"level": "Level",
//                                                                    "high": {"id": 7, "text": "High"}}}}
//   FallbackFonts.json  {"fallbackfonts": {"fonts": ["Font name", ...]}}      (the first such file counts)
// Without Locales.json the locales are those the tables name, in file order, the first being the default.
// A key's id is the one a table gives it, else a stable hash of its name, the same in every locale.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldCodec.h"
#include "engine/content/Resources.h"
#include "engine/loop/Task.h"

namespace engine {

struct Locale {
    std::string name;  // "English": what the options panel shows and stores
    std::string code;  // "en": the identifier code; "zh-TW" is not "zh"
    bool operator==(const Locale&) const = default;
};

// One locale's texts of one table.
class StringTable : public Asset {
public:
    std::string table;
    std::string guid;
    std::string locale;
    std::map<std::string, std::string> entries;
    std::map<std::string, int64_t> ids;  // ids the file gives explicitly
};

// The project's locale list.
class LocaleList : public Asset {
public:
    std::vector<Locale> locales;
    std::string defaultCode;
    std::string fallbackCode;
};

class Localization {
public:
    static constexpr const char* kDefaultTable = "StringTableForLocalization";
    static constexpr const char* kPreferenceKey = "selected-locale";

    // Loads the tables and picks the start locale, once per runtime; every other call does it on first use.
    // The start locale is the one whose name (or code) the preference "selected-locale" holds, else the
    // device language's, else the default. The options panel writes that key and nothing in the game reads it
    // back, so without this the language would reset on every start.
    static void Initialize();
    static bool isInitialized();
    // Finished once Initialize has run.
    static Task<void> InitializationOperation();

    static const std::vector<Locale>& availableLocales();
    // None while no locale exists.
    static const Locale* selectedLocale();
    static const Locale* projectFallbackLocale();
    static const Locale* FindLocale(const std::string& nameOrCode);
    // Raises selectedLocaleChanged only when the locale really changes. False for an unknown locale.
    static bool SetSelectedLocale(const Locale& locale);
    static bool SetSelectedLocale(const std::string& nameOrCode);
    static bool SetSelectedLocale(int index);
    static Event<const Locale&>& selectedLocaleChanged();

    // The text in the selected locale; a key the locale lacks (or leaves empty) comes from the fallback locale;
    // a key neither has gives "No translation found for 'key' in table" (warned once).
    static std::string GetLocalizedString(const std::string& table, const std::string& key);
    static std::string GetLocalizedString(const std::string& key) { return GetLocalizedString(kDefaultTable, key); }
    // Table by GUID (or name), key by id.
    static std::string GetLocalizedString(const std::string& tableGuidOrName, int64_t keyId);
    // Only this locale, no fallback: false when it has no such text or an empty one.
    static bool TryGetText(const std::string& table, const std::string& key, const std::string& localeCode,
                           std::string& out);
    static bool HasKey(const std::string& table, const std::string& key);
    static int64_t KeyId(const std::string& table, const std::string& key);  // -1 when unknown
    static std::string KeyName(const std::string& tableGuidOrName, int64_t keyId);  // "" when unknown
    static std::string TableGuid(const std::string& table);
    static std::vector<std::string> KeysOf(const std::string& table);  // sorted

    // The device's language code (picks the start locale when no preference names one) and its two-letter
    // region (the game's own guess uses it; it does not affect the choice here).
    static std::string deviceLanguage();
    static void setDeviceLanguage(const std::string& code);
    static std::string deviceRegion();
    static void setDeviceRegion(const std::string& region);

    // The stable id of a key that no table numbers explicitly.
    static int64_t HashKeyId(const std::string& key);
};

// A field that names a text by table and key, resolved when asked (so a locale change shows at once).
// In content: {"table": "StringTableForLocalization", "key": "level"} (or "keyId": n), "Table/key", or
// a plain "key" of the default table.
struct LocalizedString {
    std::string table;
    std::string key;
    int64_t keyId = 0;  // used when key is empty

    bool IsEmpty() const { return table.empty() || (key.empty() && keyId == 0); }
    std::string GetLocalizedString() const;
    // The log form: "table/key" (an open point in the game's logs; this reads best).
    std::string ToString() const;
    bool operator==(const LocalizedString&) const = default;
};

template <>
struct FieldCodec<LocalizedString> : DefaultCodecOps<LocalizedString> {
    static void read(const Json& v, LocalizedString& out, LoadContext& ctx);
    static void write(const LocalizedString& v, Json& out);
    static Json write(const LocalizedString& v);
};

// A font the text engine can fall back to for glyphs its main font lacks.
class TextFontAsset : public Asset {};

// The text engine's global settings: its list of fallback fonts, edited in place by whoever holds it.
class TextFontSettings {
public:
    // The live list (the fallbackfonts file of Localization/ on first use); changes apply to every text
    // drawn afterwards.
    static std::vector<Ref<TextFontAsset>>& fallbackFonts();
    // The font of that name in the list, or none.
    static TextFontAsset* FindFallbackFont(const std::string& name);
    // Adds a font by name (to the end of the list) and returns it.
    static TextFontAsset* AddFallbackFont(const std::string& name);
};

// Resource kinds "stringtable", "locales", "fallbackfonts".
void RegisterLocalization(Runtime& runtime);

}  // namespace engine

/*
 * Reads string tables, the locale list and fallback font names from content, then answers text
 * lookups by table and key or key id. The three Read functions turn JSON into assets, and
 * LocalizationState gathers those assets once per runtime into a locale list and id maps. Nearly
 * every Localization call goes through State(), which loads on first use, so callers need no
 * explicit setup. A lookup tries the selected locale, then the fallback, and finally returns a
 * visible "missing" text. Fallback fonts have their own lazily loaded state, and device language
 * and region live outside both.
 */
#include "engine/localization/Localization.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/content/PreferenceStore.h"
#include "engine/core/Reflection.h"
#include "engine/loop/Runtime.h"
#include "engine/core/Json.h"

namespace engine {
namespace {

// Font names of the fallback list file.
class FallbackFontList : public Asset {
public:
    std::vector<std::string> names;
};

// Reads one string member. A missing optional member gives "", while a required one must be
// present and not empty.
std::string Text(const Json& v, const char* key, LoadContext& ctx, bool required, const std::string& prefix = "") {
    // Set before any check so that a failure names the exact member: prefix "list[2]" and key
    // "code" give "list[2].code".
    ctx.key = prefix.empty() ? std::string(key) : prefix + "." + key;
    if (!v.contains(key)) {
        if (required) ctx.Fail("missing");
        return {};
    }
    std::string s;
    FieldCodec<std::string>::read(v[key], s, ctx);
    if (required && s.empty()) ctx.Fail("must not be empty");
    return s;
}

std::unique_ptr<Object> ReadStringTable(const Json& v, LoadContext& ctx) {
    if (!v.is_object()) ctx.Fail(std::string("expected an object, found ") + detail::JsonKindName(v));
    ctx.key.clear();  // keys are named from the top of the file
    CheckKeys(v, ctx, {"table", "guid", "locale", "entries"});
    auto t = std::make_unique<StringTable>();
    t->table = Text(v, "table", ctx, true);
    t->guid = Text(v, "guid", ctx, false);
    t->locale = Text(v, "locale", ctx, true);
    // The Text calls above left ctx.key at "locale", so it is moved on before entries are checked.
    ctx.key = "entries";
    // A table without entries is valid and simply holds no texts.
    if (!v.contains("entries")) return t;
    const Json& e = v["entries"];
    if (!e.is_object()) ctx.Fail(std::string("expected an object of key: text, found ") + detail::JsonKindName(e));
    for (auto it = e.begin(); it != e.end(); ++it) {
        ctx.key = "entries." + it.key();
        if (it.value().is_string()) {
            // The short form carries no id; load() gives such a key one later, unless another
            // locale's file of the same table numbers it.
            t->entries[it.key()] = it.value().get<std::string>();
        } else if (it.value().is_object()) {
            const Json& o = it.value();
            for (auto k = o.begin(); k != o.end(); ++k)
                if (k.key() != "id" && k.key() != "text") ctx.Fail("unknown key '" + k.key() + "' (id, text)");
            std::string text;
            if (o.contains("text")) FieldCodec<std::string>::read(o["text"], text, ctx);
            // An entry without "text" is still stored, as "". The key then counts as known and
            // gets an id, while TryGetText treats it as untranslated.
            t->entries[it.key()] = text;
            if (o.contains("id")) {
                int64_t id = 0;
                FieldCodec<int64_t>::read(o["id"], id, ctx);
                // 0 has to stay free because LocalizedString uses keyId 0 for "no id", and KeyId
                // answers -1 for an unknown key.
                if (id <= 0) ctx.Fail("a key id must be above 0");
                t->ids[it.key()] = id;
            }
        } else {
            ctx.Fail(std::string("expected a text or {\"id\", \"text\"}, found ") + detail::JsonKindName(it.value()));
        }
    }
    return t;
}

std::unique_ptr<Object> ReadLocales(const Json& v, LoadContext& ctx) {
    if (!v.is_object()) ctx.Fail(std::string("expected an object, found ") + detail::JsonKindName(v));
    ctx.key.clear();  // keys are named from the top of the file
    CheckKeys(v, ctx, {"default", "fallback", "list"});
    auto l = std::make_unique<LocaleList>();
    l->defaultCode = Text(v, "default", ctx, false);
    l->fallbackCode = Text(v, "fallback", ctx, false);
    ctx.key = "list";
    if (!v.contains("list") || !v["list"].is_array()) ctx.Fail("expected a list of {\"name\", \"code\"}");
    std::set<std::string> seen;
    for (size_t i = 0; i < v["list"].size(); ++i) {
        const Json& e = v["list"][i];
        // Each entry works on its own copy of the context, so ctx.key is still "list" for the next
        // one.
        LoadContext sub = ctx;
        sub.key = "list[" + std::to_string(i) + "]";
        if (!e.is_object()) sub.Fail("expected {\"name\", \"code\"}");
        CheckKeys(e, sub, {"name", "code"});
        std::string at = "list[" + std::to_string(i) + "]";
        Locale loc{Text(e, "name", sub, true, at), Text(e, "code", sub, true, at)};
        // Reading the code left sub.key at "list[i].code"; a duplicate is reported against the
        // whole entry instead.
        sub.key = at;
        // Only codes must be unique, since tables and the default and fallback settings refer to a
        // locale by code. Two entries may share a name.
        if (!seen.insert(loc.code).second) sub.Fail("locale code '" + loc.code + "' listed twice");
        l->locales.push_back(loc);
    }
    // Accepts "" because both settings are optional; load() then chooses. It can only run once the
    // whole list has been read.
    auto known = [&](const std::string& c) {
        return c.empty() || std::any_of(l->locales.begin(), l->locales.end(), [&](const Locale& x) { return x.code == c; });
    };
    if (!known(l->defaultCode)) {
        ctx.key = "default";
        ctx.Fail("'" + l->defaultCode + "' is not a listed locale code");
    }
    if (!known(l->fallbackCode)) {
        ctx.key = "fallback";
        ctx.Fail("'" + l->fallbackCode + "' is not a listed locale code");
    }
    return l;
}

std::unique_ptr<Object> ReadFallbackFonts(const Json& v, LoadContext& ctx) {
    if (!v.is_object()) ctx.Fail(std::string("expected an object, found ") + detail::JsonKindName(v));
    ctx.key.clear();  // keys are named from the top of the file
    CheckKeys(v, ctx, {"fonts"});
    auto f = std::make_unique<FallbackFontList>();
    ctx.key = "fonts";
    // A file without "fonts" gives an empty list, not an error.
    if (v.contains("fonts")) FieldCodec<std::vector<std::string>>::read(v["fonts"], f->names, ctx);
    return f;
}

// Start values used until setDeviceLanguage or setDeviceRegion replaces them.
struct DeviceInfo {
    std::string language = "en";
    std::string region = "US";
};
// One instance for the whole process, not per runtime, so it can be set before any Runtime exists
// and a value set once also applies to later runtimes.
DeviceInfo& Device() {
    static DeviceInfo d;
    return d;
}

// Per-runtime tables, locales and current choice. Locales are referred to by index, and FindIndex
// hands out pointers into the locales vector, so that vector must not be changed or reordered once
// load() has finished.
class LocalizationState : public RuntimeSystem {
public:
    bool initialized = false;
    // Stops a nested init() when something called during loading comes back through State(); the
    // nested caller sees the state as filled so far.
    bool initializing = false;
    std::vector<Locale> locales;
    // Index into locales, as is fallback; -1 only when there are no locales.
    int selected = -1;
    int fallback = -1;
    std::vector<StringTable*> tables;  // owned by the resource cache
    // table name -> key -> id, and the reverse
    std::map<std::string, std::map<std::string, int64_t>> ids;
    std::map<std::string, std::map<int64_t, std::string>> keysById;
    // Table and key pairs already reported, so a text asked for every frame logs a single warning.
    std::set<std::string> warned;
    Event<const Locale&> changed;
    TaskCompletionSource<void> ready;

    // load() must come first because pickStartLocale() needs the locale list and defaultIndex.
    void init() {
        if (initialized || initializing) return;
        initializing = true;
        load();
        pickStartLocale();
        // Set before the task completes, so code waiting on ready finds isInitialized() true.
        initialized = true;
        initializing = false;
        ready.TrySetResult();
    }

    // Works in passes: collect assets, settle the locales, gather explicit ids from every table,
    // hash the remaining keys, then build the reverse map. The id passes depend on this order.
    void load() {
        LocaleList* list = nullptr;
        // Everything in the folder is loaded, but objects that are neither tables nor a locale
        // list, such as the fallback fonts, are passed over here. If several locale lists exist,
        // the first one is used.
        for (const std::string& path : Resources::ListFolder("Localization")) {
            Object* o = Resources::LoadObject(path);
            if (auto* t = dynamic_cast<StringTable*>(o)) tables.push_back(t);
            else if (auto* l = dynamic_cast<LocaleList*>(o)) list = list ? list : l;
        }
        std::string defaultCode, fallbackCode;
        if (list) {
            locales = list->locales;
            defaultCode = list->defaultCode;
            fallbackCode = list->fallbackCode;
        } else {
            // With no list, each distinct table locale becomes one whose name equals its code:
            // tables for en, de, en give the locales en, de.
            for (StringTable* t : tables)
                if (!FindIndex(t->locale, false)) locales.push_back({t->locale, t->locale});
        }
        auto index = [&](const std::string& code, int def) {
            for (size_t i = 0; i < locales.size(); ++i)
                if (locales[i].code == code) return static_cast<int>(i);
            return def;
        };
        // An empty default code matches no listed locale and yields index 0. For en, de, fr with
        // default "de" and no fallback code, both def and fallback become 1.
        int def = locales.empty() ? -1 : index(defaultCode, 0);
        defaultIndex = def;
        fallback = fallbackCode.empty() ? def : index(fallbackCode, def);
        // A table for an unlisted locale only causes a warning. It stays in tables, its keys still
        // get ids, and TryGetText can reach it by its code.
        for (StringTable* t : tables) {
            if (!FindIndex(t->locale, false))
                Log::Warning("String table '" + t->table + "' is for locale '" + t->locale +
                             "', which the locale list does not name");
            // Ids are shared by all locales of a table, which is why they are keyed by table name
            // alone.
            auto& tableIds = ids[t->table];
            for (auto& [key, id] : t->ids) {
                auto it = tableIds.find(key);
                if (it != tableIds.end() && it->second != id) {
                    // The first id seen stays. If "high" is 7 in the en file and 9 in a later de
                    // file, 7 is kept and the 9 is reported and dropped.
                    Runtime::current().ReportContentError("Localization: table '" + t->table + "', key '" + key +
                                                          "': id " + std::to_string(id) + " in locale '" +
                                                          t->locale + "' differs from " + std::to_string(it->second));
                    continue;
                }
                tableIds[key] = id;
            }
        }
        // Needs its own pass after all explicit ids are in. Otherwise a key that is plain text in
        // the first file and numbered 7 in the second would already hold its hash, and the 7 would
        // be reported as a conflict.
        for (StringTable* t : tables) {
            auto& tableIds = ids[t->table];
            for (auto& [key, text] : t->entries)
                if (!tableIds.count(key)) tableIds[key] = Localization::HashKeyId(key);
        }
        for (auto& [table, m] : ids)
            for (auto& [key, id] : m) keysById[table][id] = key;
    }

    // Returns a pointer into locales, or null; callers turn it into an index by subtracting
    // locales.data(). Codes are compared whole, so "zh" does not find "zh-TW".
    const Locale* FindIndex(const std::string& nameOrCode, bool byName) const {
        for (const Locale& l : locales)
            if (l.code == nameOrCode || (byName && l.name == nameOrCode)) return &l;
        return nullptr;
    }

    // Tries the stored preference, then the device language, with the default as the starting
    // value. A preference that matches no locale, say for a language since removed, falls through
    // to the device language.
    void pickStartLocale() {
        selected = defaultIndex;
        std::string pref = PreferenceStore::GetString(Localization::kPreferenceKey, "");
        // Matches by name as well as code, since the stored value may be a display name such as
        // "English".
        if (const Locale* l = pref.empty() ? nullptr : FindIndex(pref, true)) {
            selected = static_cast<int>(l - locales.data());
            return;
        }
        if (const Locale* l = FindIndex(Device().language, false)) selected = static_cast<int>(l - locales.data());
    }

    // Finds the one table that fits both the name or GUID and the locale. Tables without a GUID
    // are never matched on it, so an empty name does not hit them by accident.
    const StringTable* table(const std::string& name, const std::string& locale) const {
        for (const StringTable* t : tables)
            if (t->locale == locale && (t->table == name || (!t->guid.empty() && t->guid == name))) return t;
        return nullptr;
    }
    // Turns a GUID or name into the table name, the form in which ids and keysById are keyed.
    // Unknown input gives "", which finds nothing there because the reader rejects tables with an
    // empty name.
    std::string tableName(const std::string& nameOrGuid) const {
        for (const StringTable* t : tables)
            if (t->table == nameOrGuid || (!t->guid.empty() && t->guid == nameOrGuid)) return t->table;
        return {};
    }

    int defaultIndex = -1;
};

// The usual way in: creates the system if needed and makes sure it is loaded. init() returns at
// once on later calls.
LocalizationState& State() {
    auto& s = Runtime::current().system<LocalizationState>();
    s.init();
    return s;
}

class FontState : public RuntimeSystem {
public:
    bool loaded = false;
    // Keeps the fonts alive separately from list, which callers may edit: taking a font out of
    // list does not destroy it. Pointers from make() stay valid as this vector grows.
    std::vector<std::unique_ptr<TextFontAsset>> owned;
    std::vector<Ref<TextFontAsset>> list;

    // Creates and owns a font but does not list it; the caller adds it to list.
    TextFontAsset* make(const std::string& name) {
        owned.push_back(std::make_unique<TextFontAsset>());
        owned.back()->setName(name);
        return owned.back().get();
    }
    void load() {
        if (loaded) return;
        loaded = true;
        for (const std::string& path : Resources::ListFolder("Localization"))
            if (auto* f = dynamic_cast<FallbackFontList*>(Resources::LoadObject(path))) {
                for (const std::string& n : f->names) list.push_back(make(n));
                break;
            }
    }
};

FontState& Fonts() {
    auto& s = Runtime::current().system<FontState>();
    s.load();
    return s;
}
}  // namespace

void Localization::Initialize() { State(); }
// Deliberately avoids State(), which would start the loading this only asks about. Also works with
// no runtime, giving false.
bool Localization::isInitialized() {
    Runtime* rt = Runtime::currentOrNull();
    auto* s = rt ? rt->findSystem<LocalizationState>() : nullptr;
    return s && s->initialized;
}
// State() loads before it returns, so the task is already finished unless this is called from
// within loading.
Task<void> Localization::InitializationOperation() { return State().ready.task(); }

const std::vector<Locale>& Localization::availableLocales() { return State().locales; }

const Locale* Localization::selectedLocale() {
    auto& s = State();
    return s.selected >= 0 ? &s.locales[s.selected] : nullptr;
}

const Locale* Localization::projectFallbackLocale() {
    auto& s = State();
    return s.fallback >= 0 ? &s.locales[s.fallback] : nullptr;
}

const Locale* Localization::FindLocale(const std::string& nameOrCode) { return State().FindIndex(nameOrCode, true); }

bool Localization::SetSelectedLocale(int index) {
    auto& s = State();
    if (index < 0 || index >= static_cast<int>(s.locales.size())) {
        Log::Warning("Localization: no locale at index " + std::to_string(index));
        return false;
    }
    // Choosing the current locale again succeeds without raising the event.
    if (index == s.selected) return true;
    // Updated before the event, so handlers that ask for a text or the selected locale get the new
    // one.
    s.selected = index;
    Locale now = s.locales[index];
    s.changed.Raise(now);
    return true;
}

// Compares codes only; the name in the argument is used neither for matching nor for the result.
bool Localization::SetSelectedLocale(const Locale& locale) {
    auto& s = State();
    for (size_t i = 0; i < s.locales.size(); ++i)
        if (s.locales[i].code == locale.code) return SetSelectedLocale(static_cast<int>(i));
    Log::Warning("Localization: unknown locale '" + locale.code + "'");
    return false;
}

bool Localization::SetSelectedLocale(const std::string& nameOrCode) {
    const Locale* l = FindLocale(nameOrCode);
    if (!l) {
        Log::Warning("Localization: unknown locale '" + nameOrCode + "'");
        return false;
    }
    return SetSelectedLocale(static_cast<int>(l - State().locales.data()));
}

Event<const Locale&>& Localization::selectedLocaleChanged() { return State().changed; }

// Leaves out untouched when it returns false, so callers can try one locale after another with the
// same variable.
bool Localization::TryGetText(const std::string& table, const std::string& key, const std::string& localeCode,
                              std::string& out) {
    const StringTable* t = State().table(table, localeCode);
    if (!t) return false;
    auto it = t->entries.find(key);
    if (it == t->entries.end() || it->second.empty()) return false;  // an empty text is not translated yet
    out = it->second;
    return true;
}

// With de selected and en as fallback, a key whose de text is "" gives the en text; if en lacks it
// too, the "No translation found" sentence itself is returned, so the gap shows on screen.
std::string Localization::GetLocalizedString(const std::string& table, const std::string& key) {
    auto& s = State();
    std::string out;
    if (s.selected >= 0 && TryGetText(table, key, s.locales[s.selected].code, out)) return out;
    if (s.fallback >= 0 && TryGetText(table, key, s.locales[s.fallback].code, out)) return out;
    std::string shown = s.tableName(table);
    std::string missing = "No translation found for '" + key + "' in " + (shown.empty() ? table : shown);
    // insert reports whether the pair is new. The newline keeps table "a" with key "bc" apart from
    // table "ab" with key "c".
    if (s.warned.insert(table + "\n" + key).second) Log::Warning(missing);
    return missing;
}

std::string Localization::GetLocalizedString(const std::string& tableGuidOrName, int64_t keyId) {
    std::string key = KeyName(tableGuidOrName, keyId);
    if (key.empty()) {
        auto& s = State();
        std::string missing = "No translation found for key id " + std::to_string(keyId) + " in " + tableGuidOrName;
        // The "#" separates id warnings from key warnings in the shared set.
        if (s.warned.insert(tableGuidOrName + "\n#" + std::to_string(keyId)).second) Log::Warning(missing);
        return missing;
    }
    return GetLocalizedString(tableGuidOrName, key);
}

// Ids are always above 0, so -1 alone means unknown. True as soon as any locale's file of the
// table has the key, even if its text is empty or absent in the selected locale.
bool Localization::HasKey(const std::string& table, const std::string& key) { return KeyId(table, key) >= 0; }

int64_t Localization::KeyId(const std::string& table, const std::string& key) {
    auto& s = State();
    auto t = s.ids.find(s.tableName(table));
    if (t == s.ids.end()) return -1;
    auto k = t->second.find(key);
    return k == t->second.end() ? -1 : k->second;
}

std::string Localization::KeyName(const std::string& tableGuidOrName, int64_t keyId) {
    auto& s = State();
    auto t = s.keysById.find(s.tableName(tableGuidOrName));
    if (t == s.keysById.end()) return {};
    auto k = t->second.find(keyId);
    return k == t->second.end() ? std::string() : k->second;
}

// Takes the first non-empty GUID among the locale files of that table, so one file carrying it is
// enough.
std::string Localization::TableGuid(const std::string& table) {
    for (const StringTable* t : State().tables)
        if (t->table == table && !t->guid.empty()) return t->guid;
    return {};
}

// Lists the keys of all locales together, each once; an unknown table gives an empty list.
std::vector<std::string> Localization::KeysOf(const std::string& table) {
    auto& s = State();
    std::vector<std::string> out;
    auto t = s.ids.find(s.tableName(table));
    if (t != s.ids.end())
        for (auto& [k, id] : t->second) out.push_back(k);
    return out;
}

std::string Localization::deviceLanguage() { return Device().language; }
// Only affects the start locale if called before the state is first loaded; afterwards the
// selection stays as it is.
void Localization::setDeviceLanguage(const std::string& code) { Device().language = code; }
std::string Localization::deviceRegion() { return Device().region; }
void Localization::setDeviceRegion(const std::string& region) { Device().region = region; }

int64_t Localization::HashKeyId(const std::string& key) {
    // 64-bit FNV-1a, kept positive: stable across runs and machines.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : key) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Dropping the top bit keeps the id from turning negative, and 0 becomes 1 because 0 stands
    // for "no id".
    int64_t id = static_cast<int64_t>(h & 0x7fffffffffffffffull);
    return id == 0 ? 1 : id;
}

std::string LocalizedString::GetLocalizedString() const {
    if (IsEmpty()) return {};
    // The id is used only when there is no key; if both are set, the key wins.
    if (key.empty()) return Localization::GetLocalizedString(table, keyId);
    return Localization::GetLocalizedString(table, key);
}

std::string LocalizedString::ToString() const {
    if (key.empty() && keyId != 0) return table + "/" + std::to_string(keyId);
    return table + "/" + key;
}

std::vector<Ref<TextFontAsset>>& TextFontSettings::fallbackFonts() { return Fonts().list; }

TextFontAsset* TextFontSettings::FindFallbackFont(const std::string& name) {
    // Callers can edit the list, so entries that no longer point to a font are skipped.
    for (auto& r : Fonts().list)
        if (TextFontAsset* f = r.get(); f && f->name() == name) return f;
    return nullptr;
}

// Does not look for an existing font of that name; a second call adds a second entry, and
// FindFallbackFont keeps returning the first.
TextFontAsset* TextFontSettings::AddFallbackFont(const std::string& name) {
    auto& s = Fonts();
    TextFontAsset* f = s.make(name);
    s.list.push_back(f);
    return f;
}

void RegisterLocalization(Runtime& runtime) {
    Resources::RegisterKind("stringtable", ReadStringTable);
    Resources::RegisterKind("locales", ReadLocales);
    Resources::RegisterKind("fallbackfonts", ReadFallbackFonts);
    // Loads everything ahead of the first scene instead of at the first text lookup.
    runtime.AddStartupHook({StartupPhase::BeforeSceneLoad, -1000, "Localization.Initialize",
                            [] { Localization::Initialize(); }});
}

// ---------------- the localized-string field ----------------
void FieldCodec<LocalizedString>::read(const Json& v, LocalizedString& out, LoadContext& ctx) {
    // Clears old values first, so null gives an empty string reference and an object that names
    // only some members keeps nothing stale.
    out = LocalizedString{};
    if (v.is_null()) return;
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        // Splits at the first slash only: "UI/menu/start" becomes table "UI" and key "menu/start".
        auto slash = s.find('/');
        if (slash == std::string::npos) {
            out.table = Localization::kDefaultTable;
            out.key = s;
        } else {
            out.table = s.substr(0, slash);
            out.key = s.substr(slash + 1);
        }
        // Catches "", "/start" and "UI/", where one half is empty.
        if (out.table.empty() || out.key.empty()) ctx.Fail("expected \"table/key\" or \"key\", found \"" + s + "\"");
        return;
    }
    if (!v.is_object())
        ctx.Fail(std::string("expected {\"table\": ..., \"key\": ...}, found ") + detail::JsonKindName(v));
    for (auto it = v.begin(); it != v.end(); ++it) {
        LoadContext sub = ctx;
        sub.key = ctx.key + "." + it.key();
        if (it.key() == "table") FieldCodec<std::string>::read(it.value(), out.table, sub);
        else if (it.key() == "key") FieldCodec<std::string>::read(it.value(), out.key, sub);
        else if (it.key() == "keyId") FieldCodec<int64_t>::read(it.value(), out.keyId, sub);
        else sub.Fail("unknown key of a localized string (table, key, keyId)");
    }
    // An object may leave the table out, like the plain "key" form, but it must still name a key
    // or a non-zero id.
    if (out.table.empty()) out.table = Localization::kDefaultTable;
    if (out.key.empty() && out.keyId == 0) ctx.Fail("a localized string needs a \"key\" or \"keyId\"");
}

void FieldCodec<LocalizedString>::write(const LocalizedString& v, Json& o) {
    o = Json::object();
    o["table"] = v.table;
    // Writes one of the two, preferring the key just as lookups do, so a keyId set beside a key is
    // not saved.
    if (!v.key.empty() || v.keyId == 0) o["key"] = v.key;
    else o["keyId"] = v.keyId;
}

Json FieldCodec<LocalizedString>::write(const LocalizedString& v) {
    Json o;
    write(v, o);
    return o;
}

}  // namespace engine

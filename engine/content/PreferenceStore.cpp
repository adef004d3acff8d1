/*
 * Keeps typed key/value preferences in memory and carries them to and from a small JSON file. The
 * static calls fetch the current runtime's Store and take its mutex, and those that need the
 * stored values read the file first if that has not happened yet. Reading goes through LoadLocked,
 * Parse and ParseEntry; writing goes through Serialise and a temp file that takes the real one's
 * place. Setters check their input before they lock, and dirty marks changes not yet saved.
 */
#include "engine/content/PreferenceStore.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>


#include "engine/content/FileSystem.h"
#include "engine/content/JsonText.h"
#include "engine/core/Log.h"
#include "engine/loop/Runtime.h"
#include "engine/core/Json.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;
using json = nlohmann::json;

// The layout of prefs.json; bump when it changes so an older build leaves a newer file alone.
constexpr int kFormat = 1;

struct Store {
    std::mutex mu;
    std::map<std::string, Value> values;
    bool loaded = false;
    bool dirty = false;

    Store() = default;
    // std::mutex cannot be copied, so the data members are copied by hand and each Store locks
    // with its own mutex. A new member has to be added to both functions or copies lose it.
    Store(const Store& o) : values(o.values), loaded(o.loaded), dirty(o.dirty) {}
    Store& operator=(const Store& o) {
        values = o.values;
        loaded = o.loaded;
        dirty = o.dirty;
        return *this;
    }
};

// Each runtime has its own store (see RunState).
Store& store() { return RunState<Store>(); }

std::string Where(const char* file) {
    return std::string("'") + file + "' in '" + Files().persistentDataPath() + "'";
}

// JSON needs valid UTF-8; refusing it at Set keeps memory and disk the same.
bool IsValidUtf8(std::string_view s) {
    // The lead byte gives the length and the top bits, and each continuation byte adds six more.
    // For C3 A9, cp starts as 3 and becomes (3 << 6) | 0x29 = 0xE9. An empty string is valid.
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t len;
        uint32_t cp;
        if (c < 0x80) { ++i; continue; }
        if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
        else return false;
        // A sequence cut off by the end of the string is refused here, before the loop below would
        // index past it.
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Refuses a value written with more bytes than it needs, such as E0 80 80 for 0, and one
        // past the last code point: F4 90 80 80 decodes to 0x110000.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;
        i += len;
    }
    return true;
}

bool CheckUtf8(const std::string& key, const std::string* value) {
    if (!IsValidUtf8(key)) {
        Log::Error("PreferenceStore: key is not valid UTF-8; the value was not stored");
        return false;
    }
    if (value && !IsValidUtf8(*value)) {
        Log::Error("PreferenceStore: string for key '" + key + "' is not valid UTF-8; the value was not stored");
        return false;
    }
    return true;
}

// Reads one typed entry such as {"int": 5}. The type name is needed because a bare number would
// not tell int 1 from float 1.
std::optional<Value> ParseEntry(const json& entry, std::string& why) {
    if (!entry.is_object() || entry.size() != 1) {
        why = "expected an object with one of \"int\", \"float\" or \"string\"";
        return std::nullopt;
    }
    auto first = entry.begin();
    const std::string& type = first.key();
    const json& v = first.value();
    if (type == "int") {
        // The parser keeps non-negative whole numbers as unsigned and negative ones as signed, so
        // 5 is taken here and -5 by the next test. Comparing as uint64_t before the cast keeps
        // 2147483648 from turning into a negative int; it falls through to the error.
        if (v.is_number_unsigned() && v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max()))
            return Value(static_cast<int>(v.get<uint64_t>()));
        if (v.is_number_integer() && !v.is_number_unsigned()) {
            int64_t n = v.get<int64_t>();
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                return Value(static_cast<int>(n));
        }
        why = "\"int\" needs a whole number in the int range, got " + v.dump();
        return std::nullopt;
    }
    if (type == "float") {
        // Whole numbers are accepted too, so 3 reads as 3.0f. Finiteness is tested after
        // narrowing, since 1e39 fits a double but not a float.
        if (v.is_number()) {
            float f = static_cast<float>(v.get<double>());
            if (std::isfinite(f)) return Value(f);
        }
        why = "\"float\" needs a finite number in the float range, got " + v.dump();
        return std::nullopt;
    }
    if (type == "string") {
        if (v.is_string()) return Value(v.get<std::string>());
        why = "\"string\" needs a string, got " + v.dump();
        return std::nullopt;
    }
    why = "unknown type \"" + type + "\", expected \"int\", \"float\" or \"string\"";
    return std::nullopt;
}

// Fills out from the file text. A false return means the whole file is unusable (why says how);
// single bad entries are warned about and skipped.
bool Parse(const std::string& text, const char* file, std::map<std::string, Value>& out, std::string& why) {
    json doc;
    try {
        doc = json(content::ParseJsonText(text, ""));
    } catch (const ContentError& e) {
        why = e.what();
        return false;
    }
    if (!doc.is_object()) {
        why = "expected a JSON object at the top";
        return false;
    }
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer()) {
        why = "missing the whole number \"format\"";
        return false;
    }
    if (format->get<int64_t>() != kFormat) {
        why = "\"format\" is " + format->dump() + ", this build reads " + std::to_string(kFormat);
        return false;
    }
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) {
        why = "missing the object \"values\"";
        return false;
    }
    for (auto it = values->begin(); it != values->end(); ++it) {
        const std::string& key = it.key();
        std::string entryWhy;
        if (std::optional<Value> v = ParseEntry(it.value(), entryWhy)) {
            out.emplace(key, std::move(*v));
        } else {
            Log::Warning("PreferenceStore: " + Where(file) + ", key '" + key + "': " + entryWhy + "; key skipped");
        }
    }
    return true;
}

// Writes the shape ParseEntry expects: a float 0.5 under "volume" becomes "volume": {"float":
// 0.5}. A new alternative in Value needs a branch in both functions. Widening a float to double is
// exact, so it reads back as the same float.
std::string Serialise(const std::map<std::string, Value>& values) {
    json vals = json::object();
    for (const auto& [key, v] : values) {
        // The double braces matter: a list holding one pair whose first item is a string becomes a
        // JSON object, not an array.
        if (const int* i = std::get_if<int>(&v)) vals[key] = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&v)) vals[key] = {{"float", static_cast<double>(*f)}};
        else vals[key] = {{"string", std::get<std::string>(v)}};
    }
    json doc = {{"format", kFormat}, {"values", std::move(vals)}};
    // Strings were checked at Set; replace is only a guard so a dump can never throw.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// The caller must hold s.mu. loaded is set before anything is read, so a broken file is read and
// warned about once and not again on every Get.
void LoadLocked(Store& s) {
    IFileSystem& fs = Files();
    s.values.clear();
    s.loaded = true;
    s.dirty = false;

    const char* file = PreferenceStore::kFileName;
    bool recovering = false;
    if (!fs.Exists(file)) {
        // Save syncs the temp file before removing the real one, so a lone temp file is complete.
        if (!fs.Exists(PreferenceStore::kTempName)) return;
        file = PreferenceStore::kTempName;
        recovering = true;
    }
    std::string text;
    std::string problem;
    if (FileResult r = fs.ReadAllText(file, text); !r) {
        problem = "cannot be read (" + r.error + ")";
    } else {
        std::string why;
        std::map<std::string, Value> parsed;
        if (Parse(text, file, parsed, why)) {
            s.values = std::move(parsed);
            if (recovering) {
                Log::Info(std::string("PreferenceStore: '") + PreferenceStore::kFileName + "' is missing; read " +
                          Where(file) + " left by an interrupted save");
                s.dirty = true;  // the real file still has to be written
            }
            return;
        }
        problem = "is broken: " + why;
    }
    Log::Warning("PreferenceStore: " + Where(file) + " " + problem +
                 "; using empty preferences, the file is left as it is until the next save");
}

// Call with s.mu held; std::mutex is not recursive, so neither this nor LoadLocked may lock it
// again.
void EnsureLoaded(Store& s) {
    if (!s.loaded) LoadLocked(s);
}

// Returns a copy made under the lock, so no caller keeps a reference into the map. No conversion
// is tried between types: an int 3 read as a float gives def.
template <typename T>
T GetAs(const std::string& key, const T& def) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mu);
    EnsureLoaded(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return def;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : def;
}

// Values of different types are never the same, so storing float 1 over int 1 counts as a change.
bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    // Bits, not ==: -0.0 and 0.0 are different values to store.
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

// Setting the value already stored leaves dirty alone. The file has to be loaded first, both for
// the comparison and because a later first load would clear the map and lose the new value.
void SetValue(const std::string& key, Value v) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mu);
    EnsureLoaded(s);
    auto it = s.values.find(key);
    if (it != s.values.end() && SameValue(it->second, v)) return;
    s.values[key] = std::move(v);
    s.dirty = true;
}

}  // namespace

int PreferenceStore::GetInt(const std::string& key, int def) { return GetAs<int>(key, def); }
float PreferenceStore::GetFloat(const std::string& key, float def) { return GetAs<float>(key, def); }
std::string PreferenceStore::GetString(const std::string& key, const std::string& def) {
    return GetAs<std::string>(key, def);
}

void PreferenceStore::SetInt(const std::string& key, int v) {
    if (CheckUtf8(key, nullptr)) SetValue(key, v);
}

void PreferenceStore::SetFloat(const std::string& key, float v) {
    if (!std::isfinite(v)) {
        Log::Error("PreferenceStore: float for key '" + key + "' must be finite, got " +
                   (std::isnan(v) ? std::string("NaN") : std::string(v > 0 ? "+inf" : "-inf")) +
                   "; the old value is kept");
        return;
    }
    if (CheckUtf8(key, nullptr)) SetValue(key, v);
}

void PreferenceStore::SetString(const std::string& key, const std::string& v) {
    if (CheckUtf8(key, &v)) SetValue(key, v);
}

bool PreferenceStore::HasKey(const std::string& key) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mu);
    EnsureLoaded(s);
    return s.values.count(key) > 0;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mu);
    EnsureLoaded(s);
    if (s.values.erase(key)) s.dirty = true;
}

void PreferenceStore::DeleteAll() {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mu);
    // No need to read what is about to go; an unread file still has to be emptied on Save.
    if (!s.loaded || !s.values.empty()) s.dirty = true;
    s.values.clear();
    // Counting as loaded keeps the next Get from reading the old file back in before a Save.
    s.loaded = true;
}

// The lock is held through all of the file work, so no setter can change the values between
// writing them and clearing dirty. Other calls on this store wait meanwhile.
void PreferenceStore::Save() {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mu);
    EnsureLoaded(s);  // never write an unread store over the player's file
    IFileSystem& fs = Files();
    std::string text = Serialise(s.values);

    // Reports a failed step and leaves dirty as it was. dropTemp is true when the temp file is
    // this call's own and no longer needed; the result of that Delete is ignored, so the first
    // error is the one logged.
    auto fail = [&](const FileResult& r, bool dropTemp) {
        if (dropTemp) (void)fs.Delete(kTempName);
        Log::Error("PreferenceStore: could not save " + Where(kFileName) + ": " + r.error +
                   "; the changes stay in memory and the next save tries again");
    };
    FileResult r;
    std::unique_ptr<FileWriter> w = fs.CreateExclusive(kTempName, r);
    if (!w) return fail(r, false);  // it may be another writer's file
    // Each step runs only if the one before succeeded, and r keeps the result of the one that
    // failed. FlushToDevice has to succeed before the real file is deleted, or a crash could leave
    // no complete file.
    if (!(r = w->Write(text)) || !(r = w->Flush()) || !(r = w->FlushToDevice()) || !(r = w->Close())) {
        w.reset();
        return fail(r, true);
    }
    w.reset();
    // Move never replaces, so the old file goes first; Load reads the synced temp file if we stop in between.
    if (!(r = fs.Delete(kFileName))) return fail(r, true);
    if (!(r = fs.Move(kTempName, kFileName))) return fail(r, false);  // the temp file is the only copy now
    s.dirty = false;
}

void PreferenceStore::Load() {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mu);
    LoadLocked(s);
}

void PreferenceStore::ResetForTests() {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mu);
    s.values.clear();
    s.loaded = true;
    s.dirty = false;
}

// Does not trigger a load, so asking costs no file access.
bool PreferenceStore::dirty() {
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mu);
    return s.dirty;
}

}  // namespace engine

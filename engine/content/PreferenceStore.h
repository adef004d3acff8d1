#pragma once
// Typed player preferences in one JSON file ("prefs.json") in the data folder.
// Values change in memory at once and reach the disk on Save (the runtime saves at pause and quit when dirty).
// The file is read on first use unless Load or ResetForTests came first.
// Each runtime has its own store, starting as a copy of the one loaded before it was created (see RunState);
// without a runtime the calls act on the host's store.
#include <string>

namespace engine {

class PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.json";
    static constexpr const char* kTempName = "prefs.json.tmp";

    // A key stored with another type reads as the default.
    static int GetInt(const std::string& key, int def = 0);
    static void SetInt(const std::string& key, int v);
    static float GetFloat(const std::string& key, float def = 0);
    static void SetFloat(const std::string& key, float v);  // NaN and infinities are refused with an error
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& v);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes "prefs.json.tmp", syncs it, then replaces "prefs.json" with it. A failure is logged and leaves
    // the store dirty so the next Save tries again.
    static void Save();
    // (Re)reads from Files(), dropping unsaved changes. Missing file: empty. Broken file: a warning naming it,
    // an empty store, and the file stays untouched until the next Save. If only the temp file is there (a save
    // stopped between replacing and renaming), that is what is read.
    static void Load();
    static void ResetForTests();  // empty, counted as loaded so nothing is read from disk, not dirty
    static bool dirty();
};

}  // namespace engine

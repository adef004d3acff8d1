#pragma once
// The static keeper of the one live progress record: sign-in and load at start-up, throttled writes to a
// local file (through a temporary file and a backup) and to the cloud when signed in.
#include <memory>
#include <optional>
#include <string>

#include "Scripts/app/PlayerData.h"
#include "engine/content/FileSystem.h"
#include "engine/loop/Runtime.h"
#include "engine/loop/Task.h"

class GameProgressHandler {
public:
    static constexpr const char* CloudSaveFileName = "playerdata";
    static constexpr const char* MainFileName = "playerdata.json";
    static constexpr double SaveThrottleSeconds = 5.0;
    static constexpr float LoginTimeout = 8.f;  // seconds of real time: the longest wait for the cloud sign-in

    // The live record; none before loading.
    static PlayerData* playerData();
    static bool IsLoaded();
    static bool isCloudAuthenticated() { return s().isCloudAuthenticated; }
    static bool savePending() { return s().savePending; }

    static engine::Task<void> Login();
    static engine::Task<void> LoadGameProgress();
    static engine::Task<std::unique_ptr<PlayerData>> LoadCloud();
    static std::unique_ptr<PlayerData> LoadLocal();
    static bool IsCloudPreferred(const PlayerData& cloud, const PlayerData& local);
    static bool IsFreshInstall(const PlayerData& data);

    static void SaveGameProgress();
    static engine::Task<void> FlushPendingSave();
    static void SaveNow();
    static void SaveLocal(PlayerData& obj);
    static engine::Task<void> SaveCloud(const PlayerData& data);
    static void ForceSaveGameProgress();
    static void OnFocusChanged(bool hasFocus);
    static void ActiveSceneChanged(engine::SceneInfo oldScene, engine::SceneInfo newScene);
    static void ResetGameProgress();
    static void DeleteLocal();
    static void DeleteCloud();

    // Tests and the runner: back to the state of a fresh app start.
    static void ResetStatics();
    // Replaces the live record (tests set up a state this way).
    static void SetPlayerDataForTests(std::unique_ptr<PlayerData> data);

private:
    struct State {
        std::unique_ptr<PlayerData> m_playerData;
        // The engine hooks are registered on the running runtime. Every new runtime is a new app start
        // and resets this state (ResetStatics), so the hooks go onto each runtime once.
        bool isInitialized = false;
        std::optional<double> lastSaveTime;   // real-clock seconds of the last write; none before the first
        bool isLoaded = false;
        bool isCloudAuthenticated = false;
        bool cloudWritesAllowed = false;  // off for the run once a cloud load timed out
        bool savePending = false;
    };
    static State& s();
    static void EnsureSetUp();
    static std::unique_ptr<PlayerData> ReadRecord(const std::string& text);
    static engine::FileResult FinishInterruptedSave(engine::IFileSystem& fs);
};

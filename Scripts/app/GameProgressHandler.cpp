#include "Scripts/app/GameProgressHandler.h"

#include "packages/cloudsave/ICloud.h"
#include "engine/content/FileSystem.h"
#include "engine/content/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/content/PreferenceStore.h"
#include "engine/core/Time.h"

namespace Log = engine::Log;

namespace {
const std::string kMain = GameProgressHandler::MainFileName;
const std::string kTmp = kMain + ".tmp";
const std::string kBak = kMain + ".bak";

// The throttle runs on the engine's real-time clock: a wall-clock jump can never hold saves back.
double Now() { return engine::Time::realtimeAsDouble(); }
}  // namespace

GameProgressHandler::State& GameProgressHandler::s() {
    static State state;
    return state;
}

void GameProgressHandler::EnsureSetUp() {
    State& st = s();
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    if (!rt || st.isInitialized) return;
    st.isInitialized = true;
    rt->activeSceneChanged.Add(&GameProgressHandler::ActiveSceneChanged);
    rt->focusChanged.Add(&GameProgressHandler::OnFocusChanged);
    rt->quitting.Add(&GameProgressHandler::ForceSaveGameProgress);
}

void GameProgressHandler::ResetStatics() {
    s() = State{};
    zorv::ICloud::ResetStatics();
}

void GameProgressHandler::SetPlayerDataForTests(std::unique_ptr<PlayerData> data) {
    EnsureSetUp();
    s().m_playerData = std::move(data);
}

PlayerData* GameProgressHandler::playerData() {
    EnsureSetUp();
    return s().m_playerData.get();
}

bool GameProgressHandler::IsLoaded() {
    EnsureSetUp();
    return s().isLoaded;
}

bool GameProgressHandler::IsFreshInstall(const PlayerData& d) {
    return d.activeQuestIndex == 0 && d.playerXP == 0 && d.tutorialIndex == 0;
}

bool GameProgressHandler::IsCloudPreferred(const PlayerData& cloud, const PlayerData& local) {
    if (IsFreshInstall(local)) return true;
    if (cloud.activeQuestIndex != local.activeQuestIndex) return cloud.activeQuestIndex > local.activeQuestIndex;
    if (cloud.playerXP != local.playerXP) return cloud.playerXP > local.playerXP;
    return cloud.LastModified() > local.LastModified();
}

engine::Task<void> GameProgressHandler::Login() {
    EnsureSetUp();
    State& st = s();
    if (st.isLoaded) co_return;
    try {
        engine::Task<bool> init = zorv::ICloud::Init();
        bool inTime = co_await engine::WithTimeout(init, LoginTimeout, engine::Clock::Real);
        st.isCloudAuthenticated = inTime && init.done() && !init.faulted() && init.result();
        st.cloudWritesAllowed = st.isCloudAuthenticated;
        if (!st.isCloudAuthenticated) {
            Log::Warning("Cloud authentication failed or timed out, falling back to local.");
            st.m_playerData = LoadLocal();
        } else {
            co_await LoadGameProgress();
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("Login failed, fallback to local: ") + e.what());
        st.m_playerData = LoadLocal();
    }
    if (!st.m_playerData) st.m_playerData = LoadLocal();
    st.isLoaded = true;
}

engine::Task<void> GameProgressHandler::LoadGameProgress() {
    State& st = s();
    // The cloud load has its own bound: a provider that never answers must not hold the start-up.
    engine::Task<std::unique_ptr<PlayerData>> cloudTask = LoadCloud();
    bool inTime = co_await engine::WithTimeout(cloudTask, LoginTimeout, engine::Clock::Real);
    std::unique_ptr<PlayerData> cloud;
    if (!inTime) {
        Log::Warning("Cloud load timed out, keeping the local save; no cloud writes this run.");
        st.cloudWritesAllowed = false;
    } else if (!cloudTask.faulted()) {
        cloud = co_await cloudTask;
    }
    std::unique_ptr<PlayerData> local = LoadLocal();
    if (cloud && IsCloudPreferred(*cloud, *local)) {
        Log::Info("Using cloud save (newer).");
        st.m_playerData = std::move(cloud);
    } else {
        Log::Info("Using local save (newer or cloud missing).");
        st.m_playerData = std::move(local);
    }
}

std::unique_ptr<PlayerData> GameProgressHandler::ReadRecord(const std::string& text) {
    auto d = std::make_unique<PlayerData>();
    engine::RecordFromJson(text, *d, [](const std::string& key, const std::string& what) {
        Log::Warning("Stored progress: " + key + " " + what);
    });
    d->MendUnrepresentable();
    return d;
}

engine::Task<std::unique_ptr<PlayerData>> GameProgressHandler::LoadCloud() {
    try {
        std::optional<std::vector<uint8_t>> bytes = co_await zorv::ICloud::GetProgressFromCloud(CloudSaveFileName);
        if (bytes && !bytes->empty()) co_return ReadRecord(std::string(bytes->begin(), bytes->end()));
        Log::Info("No cloud save found!");
    } catch (const std::exception& e) {
        Log::Error(std::string("Cloud load failed: ") + e.what());
    }
    co_return nullptr;
}

std::unique_ptr<PlayerData> GameProgressHandler::LoadLocal() {
    engine::IFileSystem& fs = engine::Files();
    Log::Info("Loading local save: " + fs.persistentDataPath() + "/" + kMain);
    // Each file is read and mended at most once, so each mend is reported once.
    auto tryRead = [&](const std::string& name, std::string& error) -> std::unique_ptr<PlayerData> {
        std::string text;
        engine::FileResult r = fs.ReadAllText(name, text);
        if (!r) {
            error = r.error;
            return nullptr;
        }
        try {
            return ReadRecord(text);
        } catch (const std::exception& e) {
            error = name + ": " + e.what();
            return nullptr;
        }
    };
    try {
        if (fs.Exists(kTmp)) {
            Log::Warning("Found leftover tmp file, recovering...");
            std::string tmpError;
            if (std::unique_ptr<PlayerData> fromTmp = tryRead(kTmp, tmpError)) {
                // A whole leftover is the newest write: the save stopped after syncing it. Put it in place
                // when the folder lets us; when not, it is still the record to play on.
                if (engine::FileResult r = FinishInterruptedSave(fs); !r)
                    Log::Warning("Could not finish the interrupted save (" + r.error + "); using " + kTmp +
                                 ", the newest complete record, and leaving the files as they are");
                return fromTmp;
            }
            // Cut short: the main file is the last completed write. A leftover that cannot be removed (a
            // read-only folder, a folder in its place) is in the way of the next save, not of this load.
            if (engine::FileResult r = fs.Delete(kTmp); !r)
                Log::Warning("Could not remove the unfinished " + kTmp + " (" + tmpError + "): " + r.error +
                             "; loading " + kMain);
        }
        if (fs.Exists(kMain)) {
            std::string error;
            if (auto d = tryRead(kMain, error)) return d;
            throw std::runtime_error(error);
        }
        // A write stopped between deleting the main file and moving a torn temporary file leaves only the
        // backup: it is the newest complete record, never a reason for a new game.
        if (fs.Exists(kBak)) throw std::runtime_error(fs.persistentDataPath() + "/" + kMain + " is missing");
        Log::Info("No save file, returning new PlayerData.");
        return std::make_unique<PlayerData>();
    } catch (const std::exception& e) {
        Log::Error(std::string("Main save corrupted: ") + e.what());
        if (fs.Exists(kBak)) {
            Log::Info("Trying backup file...");
            std::string error;
            if (auto d = tryRead(kBak, error)) return d;
            Log::Error("Backup also corrupted, resetting progress!");
        }
        return std::make_unique<PlayerData>();
    }
}

// Completes the rotation that an interrupted save left undone: the main file becomes the backup and the
// whole temporary file the main file. Renames only, so a full disk cannot stop it, and every state in
// between loads the same newest record (with no main file, the temporary file is moved into place).
engine::FileResult GameProgressHandler::FinishInterruptedSave(engine::IFileSystem& fs) {
    if (fs.Exists(kMain)) {
        bool mainWhole = false;
        std::string text;
        if (fs.ReadAllText(kMain, text)) {
            try {
                PlayerData probe;  // a check only: not mended, so it reports nothing
                engine::RecordFromJson(text, probe, [](const std::string&, const std::string&) {});
                mainWhole = true;
            } catch (const std::exception&) {
            }
        }
        if (mainWhole) {
            // The older backup goes: the main file is the newer complete record.
            if (engine::FileResult r = fs.Delete(kBak); !r) return r;
            if (engine::FileResult r = fs.Move(kMain, kBak); !r) return r;
        } else if (engine::FileResult r = fs.Delete(kMain); !r) {
            return r;  // a broken main file never replaces a good backup
        }
    }
    return fs.Move(kTmp, kMain);
}

void GameProgressHandler::SaveGameProgress() {
    EnsureSetUp();
    State& st = s();
    if (!st.m_playerData) {
        Log::Error("[SAVE] - PlayerData is null!");
        return;
    }
    if (st.m_playerData->activeQuestIndex == 0) {
        Log::Info("[SAVE] - Cannot save during first quest.");
        return;
    }
    if (st.lastSaveTime && Now() - *st.lastSaveTime < SaveThrottleSeconds) {
        if (st.savePending) return;  // the scheduled write takes this change along
        st.savePending = true;
        FlushPendingSave().Forget();
        return;
    }
    SaveNow();
}

engine::Task<void> GameProgressHandler::FlushPendingSave() {
    State& st = s();
    double remaining = SaveThrottleSeconds - (st.lastSaveTime ? Now() - *st.lastSaveTime : SaveThrottleSeconds);
    if (remaining > 0) co_await engine::Delay(static_cast<float>(remaining), engine::Clock::Real);
    if (!st.savePending) co_return;  // a write happened in the meantime
    // Write here rather than re-entering the request, whose pending check would refuse it.
    if (!st.m_playerData) {
        Log::Error("[SAVE] - PlayerData is null!");
        st.savePending = false;
        co_return;
    }
    if (st.m_playerData->activeQuestIndex == 0) {
        Log::Info("[SAVE] - Cannot save during first quest.");
        st.savePending = false;
        co_return;
    }
    SaveNow();
}

void GameProgressHandler::SaveNow() {
    State& st = s();
    st.savePending = false;
    if (!st.m_playerData) return;
    st.m_playerData->LastModified(engine::DateTime::UtcNow());
    SaveLocal(*st.m_playerData);
    if (st.isCloudAuthenticated && st.cloudWritesAllowed) SaveCloud(*st.m_playerData).Forget();
    st.lastSaveTime = Now();
}

void GameProgressHandler::SaveLocal(PlayerData& obj) {
    engine::IFileSystem& fs = engine::Files();
    try {
        std::string json = engine::RecordToJson(obj, true);
        auto step = [](const engine::FileResult& r) {
            if (!r) throw std::runtime_error(r.error);
        };
        {
            engine::FileResult created;
            std::unique_ptr<engine::FileWriter> w = fs.CreateExclusive(kTmp, created);
            step(created);
            if (!w) throw std::runtime_error("could not create " + kTmp);
            step(w->Write(json));
            step(w->Flush());
            step(w->FlushToDevice());
            step(w->Close());
        }
        if (fs.Exists(kMain)) {
            step(fs.Copy(kMain, kBak, true));
            step(fs.Delete(kMain));
        }
        step(fs.Move(kTmp, kMain));
        Log::Info("Player data saved safely!  tutorialindex : " + std::to_string(obj.tutorialIndex));
    } catch (const std::exception& e) {
        Log::Error(std::string("Save failed: ") + e.what());
    }
}

engine::Task<void> GameProgressHandler::SaveCloud(const PlayerData& data) {
    try {
        std::string json = engine::RecordToJson(data, false);
        std::vector<uint8_t> bytes(json.begin(), json.end());
        co_await zorv::ICloud::SaveProgressToCloud(std::move(bytes), std::nullopt, CloudSaveFileName);
    } catch (const std::exception& e) {
        Log::Error(std::string("Cloud save failed: ") + e.what());
    }
}

void GameProgressHandler::ForceSaveGameProgress() {
    State& st = s();
    if (st.m_playerData && st.m_playerData->activeQuestIndex != 0) SaveNow();
}

void GameProgressHandler::OnFocusChanged(bool hasFocus) {
    if (!hasFocus) ForceSaveGameProgress();
}

void GameProgressHandler::ActiveSceneChanged(engine::SceneInfo oldScene, engine::SceneInfo newScene) {
    Log::Info("Active scene changed " + std::to_string(oldScene.buildIndex) + " -> " + std::to_string(newScene.buildIndex));
    SaveGameProgress();
}

void GameProgressHandler::ResetGameProgress() {
    EnsureSetUp();
    s().m_playerData = std::make_unique<PlayerData>();
    SaveGameProgress();
    engine::PreferenceStore::DeleteAll();
}

void GameProgressHandler::DeleteLocal() {
    engine::IFileSystem& fs = engine::Files();
    engine::PreferenceStore::DeleteAll();
    for (const std::string& name : {kMain, kBak, kTmp}) {
        if (!fs.Exists(name)) continue;
        if (engine::FileResult r = fs.Delete(name); !r) {
            Log::Error("Failed to delete local save: " + r.error);
            return;
        }
    }
    Log::Info("Local save deleted.");
}

void GameProgressHandler::DeleteCloud() { zorv::ICloud::DeleteProgressFromCloud(CloudSaveFileName).Forget(); }

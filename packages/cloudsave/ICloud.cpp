/*
 * Signs the player in and loads, saves or deletes cloud saves through the engine's callback-based
 * provider. Each callback is turned into a task by a completion source, so the operations read as
 * straight coroutines. Load, save and delete first await Init, which shares one sign-in between
 * them, and then check that cloud saving is enabled. A standard exception is logged and becomes an
 * empty or false result.
 */
#include "packages/cloudsave/ICloud.h"

#include <memory>
#include <stdexcept>

#include "engine/sdk/CloudSave.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

namespace zorv {

namespace Log = engine::Log;

namespace {
// The sign-in state shared by all operations. The source exists from the start, so Init has a task
// to return at any time; signInStarted keeps a second caller from starting another sign-in while
// the first is pending.
struct CloudState {
    std::unique_ptr<engine::TaskCompletionSource<bool>> InitTaskCompletionSource =
        std::make_unique<engine::TaskCompletionSource<bool>>();
    bool signInStarted = false;
};
CloudState& S() {
    static CloudState s;
    return s;
}
engine::ICloudSave& cloudSaveProvider() { return engine::CloudSave(); }

// Passes the saved-game list on as a task. The callback holds a copy of the source that shares its
// state, so it can complete the task after this function has returned. A non-empty error text
// becomes an exception in the awaiting coroutine.
engine::Task<std::vector<engine::SavedGameMetadata>> List() {
    engine::TaskCompletionSource<std::vector<engine::SavedGameMetadata>> tcs;
    cloudSaveProvider().ListSavedGames([tcs](const std::vector<engine::SavedGameMetadata>& games, const std::string& error) mutable {
        if (!error.empty()) tcs.TrySetException(std::make_exception_ptr(std::runtime_error(error)));
        else tcs.TrySetResult(games);
    });
    return tcs.task();
}

// Works like List, but a missing value without an error text is passed on as a normal empty
// result, which lets the caller retry instead of failing.
engine::Task<std::optional<engine::Bytes>> Read(const std::string& name) {
    engine::TaskCompletionSource<std::optional<engine::Bytes>> tcs;
    cloudSaveProvider().OpenAndRead(name, [tcs](const std::optional<engine::Bytes>& bytes, const std::string& error) mutable {
        if (!error.empty()) tcs.TrySetException(std::make_exception_ptr(std::runtime_error(error)));
        else tcs.TrySetResult(bytes);
    });
    return tcs.task();
}
}  // namespace

// Puts in a fresh, unfinished source, so the next Init signs in again. A sign-in still pending
// completes its own copy of the old source and cannot settle the new one.
void ICloud::ResetStatics() { S() = CloudState{}; }

engine::Task<bool> ICloud::Init() {
    CloudState& s = S();
    // Only the first call gets in here. Later calls receive the same task, pending or finished, so
    // a failed sign-in keeps answering false until ResetStatics.
    if (!s.InitTaskCompletionSource->done() && !s.signInStarted) {
        // Set before the provider is called, so a call to Init made from inside the provider does
        // not start a second sign-in.
        s.signInStarted = true;
        cloudSaveProvider().ActivateSignIn();
        engine::TaskCompletionSource<bool> tcs = *s.InitTaskCompletionSource;
        cloudSaveProvider().Authenticate([tcs](bool success, const std::string& error) mutable {
            if (success) {
                Log::Info("Social authenticated successfully.");
                tcs.TrySetResult(true);
            } else {
                Log::Error("Social authenticate error: " + error);
                // Failure is a false result, not an exception, so callers need only test the
                // value.
                tcs.TrySetResult(false);
            }
        });
    }
    return s.InitTaskCompletionSource->task();
}

// The name is taken by value so that it lives in the coroutine's frame across every wait. Empty
// means not signed in, cloud saving disabled, an error, or no data after three attempts.
engine::Task<std::optional<std::vector<uint8_t>>> ICloud::GetProgressFromCloud(std::string saveFileName) {
    try {
        bool signedIn = co_await Init();
        if (!signedIn || !cloudSaveProvider().cloudSavingEnabled()) co_return std::nullopt;
        // Only an empty read is retried. An exception from List or Read leaves the loop for the
        // handler below, which ends the load at once.
        for (int attempt = 1; attempt <= 3; ++attempt) {
            // The list is used for logging only: an empty one does not stop the read, but an error
            // while listing ends the load.
            std::vector<engine::SavedGameMetadata> games = co_await List();
            if (games.empty()) Log::Info("No saved game found");
            for (auto& g : games)
                Log::Info("Found saved game with name " + g.name + ", playTime: " +
                          engine::text::DoubleToString(g.totalPlayTimeSeconds) +
                          ", timeStamp: " + std::to_string(g.lastModifiedTimestamp) + ", description: " + g.description);
            std::optional<engine::Bytes> bytes = co_await Read(saveFileName);
            // A save of zero bytes counts as not loaded, the same as a missing one.
            if (bytes && !bytes->empty()) {
                Log::Info("Cloud data loaded successfully: " + std::to_string(bytes->size()));
                co_return bytes;
            }
            // No wait after the last attempt, so three attempts have at most two one-second
            // pauses.
            if (attempt == 3) break;
            Log::Info("Loading cloud data failed, retrying in 1 second");
            co_await engine::Delay(1.f, engine::Clock::Scaled);
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("Cloud load failed: ") + e.what());
    }
    co_return std::nullopt;
}

// Returns the provider's metadata as text. An empty result can mean a failure, but also a write
// that reported neither an error nor metadata, so it does not prove that nothing was saved.
engine::Task<std::optional<std::string>> ICloud::SaveProgressToCloud(std::vector<uint8_t> progress,
                                                                      std::optional<std::string> metadataUpdate,
                                                                      std::string saveFileName) {
    try {
        bool signedIn = co_await Init();
        if (!signedIn || !cloudSaveProvider().cloudSavingEnabled()) co_return std::nullopt;
        std::optional<engine::SavedGameMetadataUpdate> update;
        // Without a metadata text, no update object is passed at all, rather than one with blank
        // members.
        if (metadataUpdate) update = engine::SavedGameMetadataUpdate{metadataUpdate, std::nullopt};
        engine::TaskCompletionSource<std::optional<std::string>> tcs;
        cloudSaveProvider().Write(saveFileName, progress, update,
                                  [tcs](const std::optional<engine::SavedGameMetadata>& meta, const std::string& error) mutable {
                                      if (!error.empty())
                                          tcs.TrySetException(std::make_exception_ptr(std::runtime_error(error)));
                                      else
                                          tcs.TrySetResult(meta ? std::optional<std::string>(meta->ToString()) : std::nullopt);
                                  });
        // Awaited inside the try block so that a write error is caught and logged here instead of
        // reaching the caller.
        co_return co_await tcs.task();
    } catch (const std::exception& e) {
        Log::Error(std::string("Cloud save failed: ") + e.what());
    }
    co_return std::nullopt;
}

// True only when the provider reports a deletion. False covers a failed sign-in, disabled cloud
// saving, an error, and a provider that answers that nothing was deleted.
engine::Task<bool> ICloud::DeleteProgressFromCloud(std::string saveFileName) {
    try {
        bool signedIn = co_await Init();
        if (!signedIn || !cloudSaveProvider().cloudSavingEnabled()) co_return false;
        engine::TaskCompletionSource<bool> tcs;
        cloudSaveProvider().Delete(saveFileName, [tcs](bool deleted, const std::string& error) mutable {
            if (!error.empty()) tcs.TrySetException(std::make_exception_ptr(std::runtime_error(error)));
            else tcs.TrySetResult(deleted);
        });
        co_return co_await tcs.task();
    } catch (const std::exception& e) {
        Log::Error(std::string("Cloud delete failed: ") + e.what());
    }
    co_return false;
}

}  // namespace zorv

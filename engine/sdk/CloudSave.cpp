#include "engine/sdk/CloudSave.h"

#include <algorithm>
#include <cmath>

#include "engine/sdk/ServicesSettings.h"

namespace engine {
namespace {
// The replacement installed in this run, if any (see RunState).
struct InstalledCloudSave {
    ICloudSave* sdk = nullptr;
};
ICloudSave*& Installed() { return RunState<InstalledCloudSave>().sdk; }
constexpr int64_t kEpochMs = 1704067200000;  // the stand-in's clock starts at 2024-01-01 00:00 UTC
}  // namespace

std::string SavedGameMetadata::ToString() const {
    std::string s = name;
    // The parentheses are left out when there is no description. The cast below drops the
    // fraction, so 12.9 seconds shows as 12s.
    if (!description.empty()) s += " (" + description + ")";
    return s + ", played " + std::to_string(static_cast<int64_t>(totalPlayTimeSeconds)) + "s, modified " +
           std::to_string(lastModifiedTimestamp);
}

int64_t CloudSaveStandIn::now() const {
    // Clock in milliseconds: a realTime of 1.5 gives 1704067201500.
    return kEpochMs + static_cast<int64_t>(std::llround(Runtime::current().clocks().realTime * 1000.0));
}

std::map<std::string, CloudSaveStandIn::Game>& CloudSaveStandIn::games() {
    // A flag rather than a test for an empty map: once all games are deleted, the configured ones
    // must not come back.
    if (!loaded_) {
        loaded_ = true;
        // Of two configured games with the same name, the later one replaces the earlier.
        for (const CloudGameSettings& g : CurrentServiceSettings().cloud.games)
            games_[g.name] = Game{ToBytes(g.text), SavedGameMetadata{g.name, g.playTime, kEpochMs, g.description}};
    }
    return games_;
}

std::string CloudSaveStandIn::text(const std::string& name) {
    auto it = games().find(name);
    return it == games().end() ? std::string() : FromBytes(it->second.data);
}

bool CloudSaveStandIn::answers(const std::string& op) const {
    const auto& n = CurrentServiceSettings().cloud.neverAnswers;
    // An operation listed in `neverAnswers` is logged, but its callback is not run and the store
    // is not touched.
    return std::find(n.begin(), n.end(), op) == n.end();
}

std::string CloudSaveStandIn::failure(const std::string& op) const {
    const CloudSettings& s = CurrentServiceSettings().cloud;
    // The order decides which error is seen: sign-in first, then the enabled flag, then the
    // operation's own error. An empty result lets the call go ahead.
    if (!signedIn) return "not signed in";
    if (!s.enabled) return "cloud saving is disabled";
    if (op == "list") return s.errors.list;
    if (op == "read") return s.errors.read;
    if (op == "write") return s.errors.write;
    return s.errors.remove;
}

void CloudSaveStandIn::ActivateSignIn() {
    calls.push_back(services::CallText("ActivateSignIn"));
    signInActivated = true;
}

void CloudSaveStandIn::Authenticate(std::function<void(bool, const std::string&)> done) {
    const CloudSettings& s = CurrentServiceSettings().cloud;
    calls.push_back(services::CallText("Authenticate"));
    if (s.signIn == "never") return;
    // Any setting other than "success" or "never" counts as a failed sign-in.
    bool ok = s.signIn == "success";
    std::string err = ok ? "" : (s.signInError.empty() ? "sign-in failed" : s.signInError);
    // Offline the sign-in gives up at once; only a set delay makes it wait.
    services::Deliver(s.signInDelay, [this, ok, err, done] {
        // Set on delivery, not at the call, so requests made while sign-in is still waiting get
        // "not signed in". A failed attempt does not undo an earlier success.
        if (ok) signedIn = true;
        if (done) done(ok, err);
    });
}

bool CloudSaveStandIn::cloudSavingEnabled() { return CurrentServiceSettings().cloud.enabled; }

void CloudSaveStandIn::ListSavedGames(std::function<void(const std::vector<SavedGameMetadata>&, const std::string&)> done) {
    calls.push_back(services::CallText("ListSavedGames"));
    if (!answers("list")) return;
    std::string err = failure("list");
    // A copy made now, in name order; a write made before the answer arrives does not show in it.
    std::vector<SavedGameMetadata> list;
    if (err.empty())
        for (auto& [name, g] : games()) list.push_back(g.meta);
    services::Deliver(CurrentServiceSettings().cloud.latency, [list, err, done] { if (done) done(list, err); });
}

void CloudSaveStandIn::OpenAndRead(const std::string& name,
                                   std::function<void(const std::optional<Bytes>&, const std::string&)> done) {
    calls.push_back(services::CallText("OpenAndRead", {name}));
    if (!answers("read")) return;
    std::string err = failure("read");
    std::optional<Bytes> data;
    if (err.empty()) {
        // The bytes are copied at the time of the call, so later writes do not change the answer.
        auto it = games().find(name);
        if (it != games().end()) data = it->second.data;
    }
    services::Deliver(CurrentServiceSettings().cloud.latency, [data, err, done] { if (done) done(data, err); });
}

void CloudSaveStandIn::Write(const std::string& name, const Bytes& data, const std::optional<SavedGameMetadataUpdate>& update,
                             std::function<void(const std::optional<SavedGameMetadata>&, const std::string&)> done) {
    // Logs the size, not the content.
    calls.push_back(services::CallText("Write", {name, std::to_string(data.size()) + " bytes"}));
    if (!answers("write")) return;
    std::string err = failure("write");
    std::optional<SavedGameMetadata> meta;
    if (err.empty()) {
        // Creates the game if the name is new. The store changes right away, so a read issued
        // before this callback runs already sees the new data.
        Game& g = games()[name];
        g.data = data;
        g.meta.name = name;
        g.meta.lastModifiedTimestamp = now();
        // Fields missing from the update keep their stored value; for a new game that is an empty
        // description and 0 seconds.
        if (update && update->description) g.meta.description = *update->description;
        if (update && update->totalPlayTimeSeconds) g.meta.totalPlayTimeSeconds = *update->totalPlayTimeSeconds;
        meta = g.meta;
    }
    services::Deliver(CurrentServiceSettings().cloud.latency, [meta, err, done] { if (done) done(meta, err); });
}

void CloudSaveStandIn::Delete(const std::string& name, std::function<void(bool, const std::string&)> done) {
    calls.push_back(services::CallText("Delete", {name}));
    if (!answers("delete")) return;
    std::string err = failure("delete");
    // Deleting an unknown name gives false with an empty error. On an error the store is left
    // alone.
    bool deleted = err.empty() && games().erase(name) > 0;
    services::Deliver(CurrentServiceSettings().cloud.latency, [deleted, err, done] { if (done) done(deleted, err); });
}

ICloudSave& CloudSave() { return Installed() ? *Installed() : CloudSaveFake(); }
CloudSaveStandIn& CloudSaveFake() { return Runtime::current().system<CloudSaveStandIn>(); }
void InstallCloudSave(ICloudSave* cloud) { Installed() = cloud; }

}  // namespace engine

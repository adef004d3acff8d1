#pragma once
// Cloud saved games with player sign-in, and the stand-in: sign-in result and delay, the enabled flag,
// in-memory named games with metadata, per-call latency, errors and calls that never answer ("cloud" in
// ServicesSettings.h). Offline the sign-in fails at once. Every answer comes through the main loop.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/Runtime.h"

namespace engine {

using Bytes = std::vector<uint8_t>;

struct SavedGameMetadata {
    std::string name;
    double totalPlayTimeSeconds = 0;
    int64_t lastModifiedTimestamp = 0;  // milliseconds since 1970-01-01 UTC
    std::string description;
    // The provider's text form: "name (description), played 12s, modified 1704067200000".
    std::string ToString() const;
};

struct SavedGameMetadataUpdate {
    std::optional<std::string> description;
    std::optional<double> totalPlayTimeSeconds;
};

class ICloudSave {
public:
    virtual ~ICloudSave() = default;
    virtual void ActivateSignIn() = 0;
    // Calls back once: (true, "") or (false, error text).
    virtual void Authenticate(std::function<void(bool success, const std::string& error)> done) = 0;
    virtual bool isAuthenticated() = 0;
    virtual bool cloudSavingEnabled() = 0;
    virtual void ListSavedGames(std::function<void(const std::vector<SavedGameMetadata>&, const std::string& error)> done) = 0;
    // No bytes (and no error) when no game has the name.
    virtual void OpenAndRead(const std::string& name,
                             std::function<void(const std::optional<Bytes>&, const std::string& error)> done) = 0;
    virtual void Write(const std::string& name, const Bytes& data, const std::optional<SavedGameMetadataUpdate>& update,
                       std::function<void(const std::optional<SavedGameMetadata>&, const std::string& error)> done) = 0;
    virtual void Delete(const std::string& name, std::function<void(bool deleted, const std::string& error)> done) = 0;
};

class CloudSaveStandIn : public ICloudSave, public RuntimeSystem {
public:
    void ActivateSignIn() override;
    void Authenticate(std::function<void(bool, const std::string&)> done) override;
    bool isAuthenticated() override { return signedIn; }
    bool cloudSavingEnabled() override;
    void ListSavedGames(std::function<void(const std::vector<SavedGameMetadata>&, const std::string&)> done) override;
    void OpenAndRead(const std::string& name, std::function<void(const std::optional<Bytes>&, const std::string&)> done) override;
    void Write(const std::string& name, const Bytes& data, const std::optional<SavedGameMetadataUpdate>& update,
               std::function<void(const std::optional<SavedGameMetadata>&, const std::string&)> done) override;
    void Delete(const std::string& name, std::function<void(bool, const std::string&)> done) override;

    struct Game {
        Bytes data;
        SavedGameMetadata meta;
    };
    // The stored games (filled from the settings on first use); tests may read and change them.
    std::map<std::string, Game>& games();
    std::string text(const std::string& name);  // a game's bytes as text, "" when absent

    std::vector<std::string> calls;
    bool signInActivated = false;
    bool signedIn = false;

private:
    bool answers(const std::string& op) const;
    std::string failure(const std::string& op) const;  // the error the call gets, "" for none
    int64_t now() const;
    bool loaded_ = false;
    std::map<std::string, Game> games_;
};

ICloudSave& CloudSave();
CloudSaveStandIn& CloudSaveFake();
void InstallCloudSave(ICloudSave* cloud);

inline Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
inline std::string FromBytes(const Bytes& b) { return std::string(b.begin(), b.end()); }

}  // namespace engine

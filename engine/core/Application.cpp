/*
 * Answers questions about the app and its device from one AppState, which S() fetches again on
 * each call so that the current runtime's facts are used. Setters write that state and getters
 * read it back. Paths are worked out on demand: streamingAssetsPath builds on dataPath, which
 * prefers a path that was set and otherwise asks the runtime.
 */
#include "engine/core/Application.h"

#include <filesystem>

#include "engine/content/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/loop/Runtime.h"

namespace engine {
namespace {
struct AppState {
    std::string identifier = "com.talvor.kavri";
    NetworkReachability reach = NetworkReachability::NotReachable;
    bool neverSleep = false;
    std::string lastUrl;
    std::string region = "US";
    std::string dataPath;  // empty: the runtime's content folder
    bool editor = false;
};
// The facts of the device this run plays on; each runtime has its own.
AppState& S() { return RunState<AppState>(); }
}  // namespace

void Application::Quit() {
    // Without a runtime there is nothing to stop and the call does nothing.
    if (Runtime* rt = Runtime::currentOrNull()) rt->RequestQuit();
}
bool Application::isFocused() { return true; }
bool Application::isEditor() { return S().editor; }
void Application::setIsEditor(bool on) { S().editor = on; }
std::string Application::persistentDataPath() { return Files().persistentDataPath(); }
std::string Application::dataPath() {
    std::string path = S().dataPath;
    if (path.empty()) {
        const Runtime* rt = Runtime::currentOrNull();
        path = rt ? rt->options().contentDir : "content";
    }
    std::string full = std::filesystem::absolute(path).lexically_normal().generic_string();
    // Normalizing keeps a trailing slash, so "data/" would give a double slash in
    // streamingAssetsPath. The size check leaves the root "/" whole.
    if (full.size() > 1 && full.back() == '/') full.pop_back();
    return full;
}
std::string Application::streamingAssetsPath() { return dataPath() + "/StreamingAssets"; }
void Application::setDataPath(std::string path) { S().dataPath = std::move(path); }
std::string Application::identifier() { return S().identifier; }
void Application::setIdentifier(std::string id) { S().identifier = std::move(id); }
NetworkReachability Application::internetReachability() { return S().reach; }
void Application::setInternetReachability(NetworkReachability r) { S().reach = r; }
bool Application::screenNeverSleeps() { return S().neverSleep; }
void Application::setScreenNeverSleeps(bool on) { S().neverSleep = on; }
std::string Application::systemRegion() { return S().region; }
void Application::setSystemRegion(std::string region) { S().region = std::move(region); }
void Application::OpenURL(const std::string& url) {
    S().lastUrl = url;
    Log::Info("Open URL: " + url);
}
// The reference points into the state itself, so a later OpenURL or ResetForTests changes what it
// reads.
const std::string& Application::lastOpenedURL() { return S().lastUrl; }
void Application::ResetForTests() { S() = AppState{}; }

}  // namespace engine

#pragma once
// Application-level facts and requests of the current runtime. Each runtime keeps its own facts, starting
// from those set before it was created (see RunState); ResetForTests resets the current runtime's, or the
// host's when no runtime exists.
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

class Application {
public:
    static void Quit();  // applied at the end of the frame
    // Whether the game runs inside the editor: false in the runner; tests may set it.
    static bool isEditor();
    static void setIsEditor(bool on);
    static bool isFocused();
    static std::string persistentDataPath();
    // The folder the app's shipped data lives in: the current runtime's content folder (absolute), unless a
    // test set another; without a runtime, "content" under the working folder.
    static std::string dataPath();
    // Files shipped as they are: dataPath() + "/StreamingAssets".
    static std::string streamingAssetsPath();
    // Tests: an empty path goes back to the runtime's content folder.
    static void setDataPath(std::string path);
    static std::string identifier();
    static void setIdentifier(std::string id);
    static NetworkReachability internetReachability();
    static void setInternetReachability(NetworkReachability r);
    static bool screenNeverSleeps();
    static void setScreenNeverSleeps(bool on);
    // The device's region as two letters ("US"); it does not choose the language.
    static std::string systemRegion();
    static void setSystemRegion(std::string region);
    static void OpenURL(const std::string& url);
    static const std::string& lastOpenedURL();
    static void ResetForTests();
};

}  // namespace engine

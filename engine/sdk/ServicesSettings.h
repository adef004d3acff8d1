#pragma once
// How the outside-service stand-ins answer in this run: the runner's `--services FILE`, or a test.
//
// Without a file every stand-in answers as an offline, signed-out device would: no network, consent not
// required, no ad filled (loads fail with code 509), purchases unavailable, the review flow failing, the
// cloud sign-in failing at once, no video reachable. Every key is optional; an unknown key, a value of the
// wrong kind or an unknown choice is one error naming the file and the key, and nothing is changed.
// Delays are seconds of real time; callbacks always arrive through the main loop, never inside the call.
// Stand-ins read their answers when asked (the consent status and the cloud's games on first use), so the
// runner loads the file before it boots the runtime.
//
// {
//   "network": "none" | "carrier" | "wifi",               // Application::internetReachability
//   "ads": {
//     "init": "success" | "failure" | "never",            // how an init ends (default success)
//     "initFailures": 0,                                   // the first N inits fail whatever "init" says
//     "initDelay": 0,
//     "initError": "offline",                              // message of a failed init
//     "fill": false,                                       // loads succeed
//     "loadDelay": 0,
//     "loadErrorCode": 509,                                // code of a failed load (509 no fill, 520 no internet)
//     "show": "reward" | "noReward" | "displayFail" | "stuck",   // the user's choice when an ad shows;
//                                                          // "stuck": displayed, then no more events
//     "rewardAfterClose": false,                           // the reward event comes after the close
//     "showDelay": 0,                                      // between the show and its events
//     "revenue": 0.0125 | null,                            // revenue of a loaded or shown ad, null: none
//     "adNetwork": "standin", "precision": "exact",
//     "cappedPlacements": ["name", ...],
//     "fromWorker": false,                                 // events arrive as if from a worker thread
//     "dropEvents": ["loaded" | "loadFailed" | "displayed" | "displayFailed" | "rewarded" | "closed", ...]
//                                                          // never delivered (lost callbacks)
//   },
//   "consent": {
//     "status": "unknown" | "notRequired" | "required" | "obtained",   // what the SDK reports (default
//                                                          // notRequired); an update turns unknown into required
//     "updateError": null | "message", "formError": null | "message",
//     "choice": "accept" | "decline",                      // what the user picks when the form shows;
//                                                          // declining leaves ads not requestable
//     "delay": 0
//   },
//   "analytics": { "initFails": false, "sendFails": false },
//   "crash": { "dependencies": "available" | "unavailableDisabled" | "unavailableInvalid" |
//                              "unavailableMissing" | "unavailablePermission" | "unavailableUpdating" |
//                              "unavailableUpdaterequired" | "unavailableOther",
//              "delay": 0 },
//   "purchases": {
//     "available": false,
//     "products": [{"id": "gems_100", "price": "$1.99", "priceDecimal": "1.99", "currency": "USD",
//                   "title": "", "description": ""}],
//     "result": "success" | "cancelled" | "failure",      // the user's choice in the purchase dialog
//     "redeliver": false,                                  // a completed order is delivered twice
//     "delay": 0
//   },
//   "review": { "request": "success" | "error", "launch": "success" | "error", "error": "message", "delay": 0 },
//   "cloud": {
//     "signIn": "success" | "failure" | "never", "signInDelay": 0, "signInError": "message",
//     "enabled": true,                                     // cloud saving enabled once signed in
//     "latency": 0,                                        // of every list, read, write and delete
//     "games": [{"name": "playerdata", "text": "{...}", "playTime": 0, "description": ""}],
//     "errors": {"list": "", "read": "", "write": "", "delete": ""},   // non-empty: that call fails so
//     "neverAnswers": ["list" | "read" | "write" | "delete", ...]
//   },
//   "video": {
//     "reachable": ["https://...", ...] | "*",             // URLs that can be streamed while online
//     "prepareSeconds": 0.5, "neverPrepares": false,
//     "length": 8, "frameRate": 30, "width": 1280, "height": 720,
//     "errorAfter": null | seconds, "error": "message"     // a playback error that many seconds into playing
//   }
// }
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Reflection.h"

namespace engine {

// A number that may be null in a settings file.
struct OptionalNumber {
    std::optional<double> value;
};
template <>
struct FieldCodec<OptionalNumber> : DefaultCodecOps<OptionalNumber> {
    static void read(const Json& v, OptionalNumber& out, LoadContext& ctx);
    static void write(const OptionalNumber& v, Json& out);
};

struct AdsSettings {
    static constexpr const char* TypeName = "ads";
    std::string init = "success";
    int initFailures = 0;
    float initDelay = 0;
    std::string initError = "offline";
    bool fill = false;
    float loadDelay = 0;
    int loadErrorCode = 509;
    std::string show = "reward";
    bool rewardAfterClose = false;
    float showDelay = 0;
    OptionalNumber revenue{0.0125};
    std::string adNetwork = "standin";
    std::string precision = "exact";
    std::vector<std::string> cappedPlacements;
    bool fromWorker = false;
    std::vector<std::string> dropEvents;
    static void Describe(TypeTable<AdsSettings>& t);
};

struct ConsentSettings {
    static constexpr const char* TypeName = "consent";
    std::string status = "notRequired";
    std::string updateError;  // empty: none
    std::string formError;
    std::string choice = "accept";
    float delay = 0;
    static void Describe(TypeTable<ConsentSettings>& t);
};

struct AnalyticsSettings {
    static constexpr const char* TypeName = "analytics";
    bool initFails = false;
    bool sendFails = false;
    static void Describe(TypeTable<AnalyticsSettings>& t);
};

struct CrashSettings {
    static constexpr const char* TypeName = "crash";
    std::string dependencies = "available";
    float delay = 0;
    static void Describe(TypeTable<CrashSettings>& t);
};

struct ProductSettings {
    static constexpr const char* TypeName = "product";
    std::string id;
    std::string price;
    std::string priceDecimal = "0";
    std::string currency = "USD";
    std::string title;
    std::string description;
    static void Describe(TypeTable<ProductSettings>& t);
};

struct PurchaseSettings {
    static constexpr const char* TypeName = "purchases";
    bool available = false;
    std::vector<ProductSettings> products;
    std::string result = "success";
    bool redeliver = false;
    float delay = 0;
    static void Describe(TypeTable<PurchaseSettings>& t);
};

struct ReviewSettings {
    static constexpr const char* TypeName = "review";
    std::string request = "error";
    std::string launch = "success";
    std::string error = "no network";
    float delay = 0;
    static void Describe(TypeTable<ReviewSettings>& t);
};

struct CloudGameSettings {
    static constexpr const char* TypeName = "saved game";
    std::string name;
    std::string text;
    double playTime = 0;
    std::string description;
    static void Describe(TypeTable<CloudGameSettings>& t);
};

struct CloudErrorSettings {
    static constexpr const char* TypeName = "cloud errors";
    std::string list, read, write, remove;
    static void Describe(TypeTable<CloudErrorSettings>& t);
};

struct CloudSettings {
    static constexpr const char* TypeName = "cloud";
    std::string signIn = "failure";
    float signInDelay = 0;
    std::string signInError = "not signed in: no network";
    bool enabled = true;
    float latency = 0;
    std::vector<CloudGameSettings> games;
    CloudErrorSettings errors;
    std::vector<std::string> neverAnswers;
    static void Describe(TypeTable<CloudSettings>& t);
};

struct VideoSettings {
    static constexpr const char* TypeName = "video";
    std::vector<std::string> reachable;  // "*" inside: every URL
    float prepareSeconds = 0.5f;
    bool neverPrepares = false;
    float length = 8;
    float frameRate = 30;
    int width = 1280;
    int height = 720;
    OptionalNumber errorAfter;
    std::string error = "stream interrupted";
    static void Describe(TypeTable<VideoSettings>& t);
};

struct ServiceSettings {
    static constexpr const char* TypeName = "services settings";
    std::string network = "none";
    AdsSettings ads;
    ConsentSettings consent;
    AnalyticsSettings analytics;
    CrashSettings crash;
    PurchaseSettings purchases;
    ReviewSettings review;
    CloudSettings cloud;
    VideoSettings video;
    static void Describe(TypeTable<ServiceSettings>& t);

    NetworkReachability reachability() const;
};

// The settings in force in the current runtime. Each runtime has its own, starting from those set before it
// was created (the runner loads its file first); without a runtime these are the host's.
const ServiceSettings& CurrentServiceSettings();
// For tests: change answers in place. Network changes take effect through ApplyServiceSettings.
ServiceSettings& MutableServiceSettings();
// Pushes the network choice to Application.
void ApplyServiceSettings();

// Reads a settings file (format above). On an error nothing changes, `error` holds one line naming the file
// and the key, and the result is false.
bool LoadServiceSettings(const std::string& path, std::string& error);
// The same from JSON text; `name` stands for the file in errors.
bool ParseServiceSettings(const std::string& text, const std::string& name, ServiceSettings& out, std::string& error);

namespace services {
// Delivers a stand-in's callback through the main loop: after `delay` seconds of real time, or at the next
// routine pass for 0. A callback "from a worker thread" runs on the loop too, marked so CurrentThreadId()
// differs from the main thread's while it runs.
void Deliver(float delay, std::function<void()> fn, bool fromWorker = false);
// 1 on the main loop; another number inside a callback simulated as arriving from a worker thread.
int CurrentThreadId();
// "Name(a, b)": the form calls are recorded in.
std::string CallText(const std::string& name, const std::vector<std::string>& args = {});
}  // namespace services

}  // namespace engine

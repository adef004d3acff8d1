#include "engine/sdk/ServicesSettings.h"

#include "engine/content/Content.h"
#include "engine/content/JsonText.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/loop/Runtime.h"
#include "engine/core/Json.h"

namespace engine {

// JSON null clears the value, which keeps "not set" apart from 0. Any other kind than a number
// goes to Fail, which is expected to throw: the line after it converts v without another check.
void FieldCodec<OptionalNumber>::read(const Json& v, OptionalNumber& out, LoadContext& ctx) {
    if (v.is_null()) {
        out.value.reset();
        return;
    }
    if (!v.is_number()) ctx.Fail(std::string("expected a number or null, found ") + detail::JsonKindName(v));
    out.value = v.get<double>();
}
// Writes null for a missing value, the form that read() turns back into a missing value.
void FieldCodec<OptionalNumber>::write(const OptionalNumber& v, Json& out) {
    if (v.value) out = *v.value;
    else out = nullptr;
}

// Each Describe here ties JSON keys to members. The parser treats unknown keys as errors, so apart
// from the two keys read by hand, a member without a Field cannot be set from a file, and a key in
// the file without a Field makes the whole load fail.
void AdsSettings::Describe(TypeTable<AdsSettings>& t) {
    t.Field("init", &AdsSettings::init)
        .Field("initFailures", &AdsSettings::initFailures)
        .Field("initDelay", &AdsSettings::initDelay)
        .Field("initError", &AdsSettings::initError)
        .Field("fill", &AdsSettings::fill)
        .Field("loadDelay", &AdsSettings::loadDelay)
        .Field("loadErrorCode", &AdsSettings::loadErrorCode)
        .Field("show", &AdsSettings::show)
        .Field("rewardAfterClose", &AdsSettings::rewardAfterClose)
        .Field("showDelay", &AdsSettings::showDelay)
        .Field("revenue", &AdsSettings::revenue)
        .Field("adNetwork", &AdsSettings::adNetwork)
        .Field("precision", &AdsSettings::precision)
        .Field("cappedPlacements", &AdsSettings::cappedPlacements)
        .Field("fromWorker", &AdsSettings::fromWorker)
        .Field("dropEvents", &AdsSettings::dropEvents);
}
void ConsentSettings::Describe(TypeTable<ConsentSettings>& t) {
    t.Field("status", &ConsentSettings::status)
        .Field("updateError", &ConsentSettings::updateError)
        .Field("formError", &ConsentSettings::formError)
        .Field("choice", &ConsentSettings::choice)
        .Field("delay", &ConsentSettings::delay);
}
void AnalyticsSettings::Describe(TypeTable<AnalyticsSettings>& t) {
    t.Field("initFails", &AnalyticsSettings::initFails).Field("sendFails", &AnalyticsSettings::sendFails);
}
void CrashSettings::Describe(TypeTable<CrashSettings>& t) {
    t.Field("dependencies", &CrashSettings::dependencies).Field("delay", &CrashSettings::delay);
}
void ProductSettings::Describe(TypeTable<ProductSettings>& t) {
    t.Field("id", &ProductSettings::id)
        .Field("price", &ProductSettings::price)
        .Field("priceDecimal", &ProductSettings::priceDecimal)
        .Field("currency", &ProductSettings::currency)
        .Field("title", &ProductSettings::title)
        .Field("description", &ProductSettings::description);
}
void PurchaseSettings::Describe(TypeTable<PurchaseSettings>& t) {
    t.Field("available", &PurchaseSettings::available)
        .Field("products", &PurchaseSettings::products)
        .Field("result", &PurchaseSettings::result)
        .Field("redeliver", &PurchaseSettings::redeliver)
        .Field("delay", &PurchaseSettings::delay);
}
void ReviewSettings::Describe(TypeTable<ReviewSettings>& t) {
    t.Field("request", &ReviewSettings::request)
        .Field("launch", &ReviewSettings::launch)
        .Field("error", &ReviewSettings::error)
        .Field("delay", &ReviewSettings::delay);
}
void CloudGameSettings::Describe(TypeTable<CloudGameSettings>& t) {
    t.Field("name", &CloudGameSettings::name)
        .Field("text", &CloudGameSettings::text)
        .Field("playTime", &CloudGameSettings::playTime)
        .Field("description", &CloudGameSettings::description);
}
// The key "delete" maps to remove because delete is a reserved word in C++.
void CloudErrorSettings::Describe(TypeTable<CloudErrorSettings>& t) {
    t.Field("list", &CloudErrorSettings::list)
        .Field("read", &CloudErrorSettings::read)
        .Field("write", &CloudErrorSettings::write)
        .Field("delete", &CloudErrorSettings::remove);
}
void CloudSettings::Describe(TypeTable<CloudSettings>& t) {
    t.Field("signIn", &CloudSettings::signIn)
        .Field("signInDelay", &CloudSettings::signInDelay)
        .Field("signInError", &CloudSettings::signInError)
        .Field("enabled", &CloudSettings::enabled)
        .Field("latency", &CloudSettings::latency)
        .Field("games", &CloudSettings::games)
        .Field("errors", &CloudSettings::errors)
        .Field("neverAnswers", &CloudSettings::neverAnswers);
}
void VideoSettings::Describe(TypeTable<VideoSettings>& t) {
    t.Field("prepareSeconds", &VideoSettings::prepareSeconds)
        .Field("neverPrepares", &VideoSettings::neverPrepares)
        .Field("length", &VideoSettings::length)
        .Field("frameRate", &VideoSettings::frameRate)
        .Field("width", &VideoSettings::width)
        .Field("height", &VideoSettings::height)
        .Field("errorAfter", &VideoSettings::errorAfter)
        .Field("error", &VideoSettings::error);
    // "reachable" is read by hand: a list or "*".
}
void ServiceSettings::Describe(TypeTable<ServiceSettings>& t) {
    t.Field("network", &ServiceSettings::network)
        .Field("ads", &ServiceSettings::ads)
        .Field("consent", &ServiceSettings::consent)
        .Field("analytics", &ServiceSettings::analytics)
        .Field("crash", &ServiceSettings::crash)
        .Field("purchases", &ServiceSettings::purchases)
        .Field("review", &ServiceSettings::review)
        .Field("cloud", &ServiceSettings::cloud);
    // "video" is read by hand for its "reachable" key.
}

// Words other than "wifi" and "carrier" count as offline; from a file that can only be "none",
// since the parser refuses the rest.
NetworkReachability ServiceSettings::reachability() const {
    if (network == "wifi") return NetworkReachability::ViaLocalArea;
    if (network == "carrier") return NetworkReachability::ViaCarrier;
    return NetworkReachability::NotReachable;
}

namespace {
// Each runtime has its own settings, starting from those loaded before it was created (see RunState).
ServiceSettings& Settings() { return RunState<ServiceSettings>(); }

// The match is exact and case-sensitive. For the key consent.choice, the value "maybe" gives:
// expected one of "accept", "decline", found "maybe". The key is set only on a mismatch, just
// before Fail, so that the error can name it.
void OneOf(const std::string& value, std::initializer_list<const char*> allowed, const std::string& key,
           LoadContext& ctx) {
    for (const char* a : allowed)
        if (value == a) return;
    std::string list;
    for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + "\"" + a + "\"";
    ctx.key = key;
    ctx.Fail("expected one of " + list + ", found \"" + value + "\"");
}

// Zero is allowed; as a delay it makes Deliver post the callback without a timer.
void NotNegative(double v, const std::string& key, LoadContext& ctx) {
    if (v < 0) {
        ctx.key = key;
        ctx.Fail("expected a number of seconds of 0 or more");
    }
}

// Handles "reachable" by hand because it may be a list or the string "*", then leaves the other
// keys to the record reader. The "*" is stored as a list with that one entry, so later code sees a
// single type.
void ReadVideo(const Json& v, VideoSettings& out, LoadContext& ctx) {
    if (!v.is_object()) ctx.Fail(std::string("expected an object, found ") + detail::JsonKindName(v));
    Json rest = v;
    if (rest.contains("reachable")) {
        const Json& r = rest["reachable"];
        ctx.key = "video.reachable";
        if (r.is_string()) {
            if (r.get<std::string>() != "*") ctx.Fail("expected a list of URLs or \"*\"");
            out.reachable = {"*"};
        } else {
            FieldCodec<std::vector<std::string>>::read(r, out.reachable, ctx);
        }
        // r refers into rest, so the erase has to come after its last use. Left in, the key would
        // be refused by ReadRecord as unknown.
        rest.erase("reachable");
    }
    ctx.key = "video";
    detail::ReadRecord(TypeOf<VideoSettings>(), &out, rest, ctx);
}
}  // namespace

const ServiceSettings& CurrentServiceSettings() { return Settings(); }
ServiceSettings& MutableServiceSettings() { return Settings(); }
// Changing the network setting alone does not tell Application; this call does.
void ApplyServiceSettings() { Application::setInternetReachability(Settings().reachability()); }

// out is written only on success and error only on failure, so a failed parse leaves the caller's
// settings as they were and not half read.
bool ParseServiceSettings(const std::string& text, const std::string& name, ServiceSettings& out, std::string& error) {
    LoadContext ctx;
    ctx.file = name;
    ctx.unknownKeysAreErrors = true;
    try {
        Json doc;
        try {
            doc = content::ParseJsonText(text, name);
        } catch (const ContentError& e) {
            error = e.what();
            return false;
        }
        if (!doc.is_object()) ctx.Fail(std::string("expected an object, found ") + detail::JsonKindName(doc));
        ServiceSettings s;
        // "video" has no Field in ServiceSettings::Describe, so it is read first and taken out of
        // this copy. When the file lacks it, s.video keeps its defaults.
        Json rest = doc;
        if (rest.contains("video")) {
            ReadVideo(rest["video"], s.video, ctx);
            rest.erase("video");
        }
        // ReadVideo leaves "video" in ctx.key; it is cleared so that errors in the other sections
        // are not reported under it.
        ctx.key.clear();
        detail::ReadRecord(TypeOf<ServiceSettings>(), &s, rest, ctx);

        // The record reader does not know which words are allowed. Without these checks "Wifi"
        // would load, and reachability() would turn it into NotReachable.
        OneOf(s.network, {"none", "carrier", "wifi"}, "network", ctx);
        OneOf(s.ads.init, {"success", "failure", "never"}, "ads.init", ctx);
        OneOf(s.ads.show, {"reward", "noReward", "displayFail", "stuck"}, "ads.show", ctx);
        OneOf(s.consent.status, {"unknown", "notRequired", "required", "obtained"}, "consent.status", ctx);
        OneOf(s.consent.choice, {"accept", "decline"}, "consent.choice", ctx);
        OneOf(s.crash.dependencies,
              {"available", "unavailableDisabled", "unavailableInvalid", "unavailableMissing", "unavailablePermission",
               "unavailableUpdating", "unavailableUpdaterequired", "unavailableOther"},
              "crash.dependencies", ctx);
        OneOf(s.purchases.result, {"success", "cancelled", "failure"}, "purchases.result", ctx);
        OneOf(s.review.request, {"success", "error"}, "review.request", ctx);
        OneOf(s.review.launch, {"success", "error"}, "review.launch", ctx);
        OneOf(s.cloud.signIn, {"success", "failure", "never"}, "cloud.signIn", ctx);
        for (size_t i = 0; i < s.ads.dropEvents.size(); ++i)
            OneOf(s.ads.dropEvents[i], {"loaded", "loadFailed", "displayed", "displayFailed", "rewarded", "closed"},
                  "ads.dropEvents[" + std::to_string(i) + "]", ctx);
        for (size_t i = 0; i < s.cloud.neverAnswers.size(); ++i)
            OneOf(s.cloud.neverAnswers[i], {"list", "read", "write", "delete"},
                  "cloud.neverAnswers[" + std::to_string(i) + "]", ctx);
        // Products are looked up by id, so an entry without one is refused here.
        for (size_t i = 0; i < s.purchases.products.size(); ++i)
            if (s.purchases.products[i].id.empty()) {
                ctx.key = "purchases.products[" + std::to_string(i) + "].id";
                ctx.Fail("a product needs an id");
            }
        for (size_t i = 0; i < s.cloud.games.size(); ++i)
            if (s.cloud.games[i].name.empty()) {
                ctx.key = "cloud.games[" + std::to_string(i) + "].name";
                ctx.Fail("a saved game needs a name");
            }
        NotNegative(s.ads.initDelay, "ads.initDelay", ctx);
        NotNegative(s.ads.loadDelay, "ads.loadDelay", ctx);
        NotNegative(s.ads.showDelay, "ads.showDelay", ctx);
        NotNegative(s.ads.initFailures, "ads.initFailures", ctx);
        NotNegative(s.consent.delay, "consent.delay", ctx);
        NotNegative(s.crash.delay, "crash.delay", ctx);
        NotNegative(s.purchases.delay, "purchases.delay", ctx);
        NotNegative(s.review.delay, "review.delay", ctx);
        NotNegative(s.cloud.signInDelay, "cloud.signInDelay", ctx);
        NotNegative(s.cloud.latency, "cloud.latency", ctx);
        NotNegative(s.video.prepareSeconds, "video.prepareSeconds", ctx);
        // Zero is refused as well. When both are wrong, length is the one named.
        if (s.video.length <= 0 || s.video.frameRate <= 0) {
            ctx.key = s.video.length <= 0 ? "video.length" : "video.frameRate";
            ctx.Fail("expected a number above 0");
        }
        if (s.video.width <= 0 || s.video.height <= 0) {
            ctx.key = s.video.width <= 0 ? "video.width" : "video.height";
            ctx.Fail("expected a size above 0");
        }
        out = std::move(s);
        return true;
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

// Replaces the settings as a whole and does not merge: a key absent from the new file goes back to
// its default. If reading or parsing fails, the active settings and the reachability stay as they
// were.
bool LoadServiceSettings(const std::string& path, std::string& error) {
    std::string text;
    if (!content::ReadTextFile(path, text, error)) return false;
    ServiceSettings s;
    if (!ParseServiceSettings(text, path, s, error)) return false;
    Settings() = std::move(s);
    ApplyServiceSettings();
    return true;
}

namespace services {
namespace {
// The thread number that CurrentThreadId reports: 1 normally, 2 while a fromWorker callback runs.
// It is only a label; Deliver starts no thread.
int g_threadId = 1;
}

// Hands fn to the current runtime instead of calling it here, so a service method does not run its
// caller's callback itself. With no runtime fn is dropped and never runs, so a caller waiting for
// it gets no answer.
void Deliver(float delay, std::function<void()> fn, bool fromWorker) {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) {
        Log::Warning("A service callback was dropped: no runtime is running");
        return;
    }
    auto run = [fn = std::move(fn), fromWorker] {
        int before = g_threadId;
        if (fromWorker) g_threadId = 2;
        // The destructor puts the number back even when fn throws. It restores the earlier value
        // and not a fixed 1, which keeps nested runs right.
        struct Restore {
            int v;
            ~Restore() { g_threadId = v; }
        } restore{before};
        fn();
    };
    // The due time is absolute on the real clock: at realTime 12.0, a delay of 0.5 makes the
    // callback due at 12.5.
    if (delay <= 0) rt->Post(std::move(run));
    else rt->AddTimer({Clock::Real, rt->clocks().realTime + delay, std::move(run)});
}

int CurrentThreadId() { return g_threadId; }

// Joins the arguments without quoting them: SetCustomKey with "level" and "3" gives
// SetCustomKey(level, 3), and Reset without arguments gives Reset().
std::string CallText(const std::string& name, const std::vector<std::string>& args) {
    std::string s = name + "(";
    for (size_t i = 0; i < args.size(); ++i) s += (i ? ", " : "") + args[i];
    return s + ")";
}
}  // namespace services

}  // namespace engine

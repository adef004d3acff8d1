// kavri: runs the game headless from the logo scene on a virtual clock.
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/GameModule.h"
#include "app/RunnerOptions.h"
#include "app/SceneDump.h"
#include "engine/content/FileSystem.h"
#include "engine/content/PreferenceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputScript.h"
#include "engine/loop/Runtime.h"
#include "engine/sdk/ServicesSettings.h"
#include "engine/core/Json.h"

namespace {

constexpr float kFrameTime = 1.f / 60.f;  // 60 frames a second of game clock

// "0, 1, 5": the build indexes there are, for the line about one that is not.
std::string BuildIndexes(engine::Runtime& rt) {
    std::string list;
    for (int i = 0, seen = 0; seen < rt.sceneCountInBuild() && i < 100000; ++i)
        if (rt.sceneByBuildIndex(i).isValid()) {
            list += (seen++ ? ", " : "") + std::to_string(i);
        }
    return list.empty() ? "none" : list;
}

int Run(const RunnerOptions& args) {
    std::string error;
    if (!args.services.empty() && !engine::LoadServiceSettings(args.services, error)) {
        engine::Log::Error(error);
        return 2;
    }
    // A developer start keeps the whole start-up (consent, sign-in, the record); only the scene it ends in
    // changes.
    engine::Runtime runtime(GameRuntimeOptions(args.content, args.scene));
    if (args.scene >= 0 && !runtime.sceneByBuildIndex(args.scene).isValid()) {
        std::fprintf(stderr, "kavri: --scene takes a build index of a scene in the build (%s), got '%d'\n",
                     BuildIndexes(runtime).c_str(), args.scene);
        return 2;
    }
    if (!args.input.empty() && !engine::LoadInputScript(args.input, error)) {
        engine::Log::Error(error);
        return 2;
    }
    std::ofstream dump;
    if (!args.dump.empty()) {
        dump.open(args.dump, std::ios::binary | std::ios::trunc);
        if (!dump) {
            std::fprintf(stderr, "kavri: --dump takes a file path that can be written, got '%s'\n", args.dump.c_str());
            return 2;
        }
    }
    // The last picture is taken as the game quits, before its objects are torn down: when the seconds run
    // out and when the game quits by itself.
    std::optional<engine::Json> last;
    if (dump.is_open()) runtime.quitting.Add([&] { last = DumpScene(runtime); });

    runtime.Boot(0);
    if (runtime.contentErrors() == 0) {
        // The real clock runs on while the game is paused, so a paused game still ends.
        double end = runtime.clocks().realTime + args.seconds;
        double nextDump = runtime.clocks().realTime + args.dumpEvery;
        while (!runtime.hasQuit() && runtime.clocks().realTime + 1e-9 < end) {
            runtime.Frame(kFrameTime);
            if (args.dumpEvery > 0 && !runtime.hasQuit() && runtime.clocks().realTime + 1e-9 >= nextDump) {
                dump << DumpScene(runtime).dump() << '\n';
                while (nextDump <= runtime.clocks().realTime + 1e-9) nextDump += args.dumpEvery;
            }
        }
    }
    runtime.Quit();
    int code = 0;
    if (runtime.contentErrors() > 0) {
        engine::Log::Error("kavri: stopped: the content has " + std::to_string(runtime.contentErrors()) + " error(s)");
        code = 1;
    }
    if (dump.is_open()) {
        if (last) dump << (args.dumpEvery > 0 ? last->dump() : last->dump(1)) << '\n';
        dump.flush();
        if (!dump) {
            engine::Log::Error("kavri: writing the dump to '" + args.dump + "' failed");
            code = 1;
        }
    }
    std::printf("%s\n", GameSummary().c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    RunnerOptions args;
    args.content = KAVRI_CONTENT_DIR;
    std::string error;
    if (!ParseRunnerOptions(std::vector<std::string>(argv + 1, argv + argc), args, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (args.help) {
        std::fputs(RunnerUsage().c_str(), stdout);
        return 0;
    }
    auto files = std::make_unique<engine::DiskFileSystem>(args.data);
    engine::SetFiles(files.get());
    engine::PreferenceStore::Load();
    engine::Random::InitState(args.seed);
    int code = Run(args);
    engine::SetFiles(nullptr);
    return code;
}

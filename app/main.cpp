// kavri: runs the game headless from the logo scene on a virtual clock.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Scripts/GameModule.h"
#include "engine/content/FileSystem.h"
#include "engine/input/InputScript.h"
#include "engine/core/Log.h"
#include "engine/content/PreferenceStore.h"
#include "engine/core/Random.h"
#include "engine/sdk/ServicesSettings.h"
#include "engine/loop/Runtime.h"

namespace {
struct Args {
    std::string data = "./kavri-data";
    std::string content = KAVRI_CONTENT_DIR;
    double seconds = 10;
    unsigned seed = 0;
    int scene = 0;
    std::string input;
    std::string services;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: kavri [--data DIR] [--content DIR] [--seconds N] [--seed N] [--scene N]\n"
                 "             [--input FILE] [--services FILE]\n");
}

bool Parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "kavri: %s needs a value\n", k.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        try {
            if (k == "--data") { if (!value(a.data)) return false; }
            else if (k == "--content") { if (!value(a.content)) return false; }
            else if (k == "--seconds") { if (!value(v)) return false; a.seconds = std::stod(v); }
            else if (k == "--seed") { if (!value(v)) return false; a.seed = static_cast<unsigned>(std::stoul(v)); }
            else if (k == "--scene") { if (!value(v)) return false; a.scene = std::stoi(v); }
            else if (k == "--input") { if (!value(a.input)) return false; }
            else if (k == "--services") { if (!value(a.services)) return false; }
            else if (k == "--help" || k == "-h") { Usage(); std::exit(0); }
            else { std::fprintf(stderr, "kavri: unknown option %s\n", k.c_str()); return false; }
        } catch (const std::exception&) {
            std::fprintf(stderr, "kavri: %s expects a number, got '%s'\n", k.c_str(), v.c_str());
            return false;
        }
    }
    if (a.seconds < 0) {
        std::fprintf(stderr, "kavri: --seconds must not be negative\n");
        return false;
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!Parse(argc, argv, args)) {
        Usage();
        return 2;
    }
    auto files = std::make_unique<engine::DiskFileSystem>(args.data);
    engine::SetFiles(files.get());
    engine::PreferenceStore::Load();
    engine::Random::InitState(args.seed);
    if (!args.services.empty()) {
        std::string error;
        if (!engine::LoadServiceSettings(args.services, error)) {
            engine::Log::Error(error);
            engine::SetFiles(nullptr);
            return 2;
        }
    }

    int code = 0;
    {
        engine::Runtime runtime(GameRuntimeOptions(args.content));
        if (!args.input.empty()) {
            std::string error;
            if (!engine::LoadInputScript(args.input, error)) {
                engine::Log::Error(error);
                engine::SetFiles(nullptr);
                return 2;
            }
        }
        runtime.Boot(args.scene);
        if (runtime.contentErrors() == 0) {
            // 60 frames a second of game clock; a paused game still ends because the real clock runs on.
            runtime.RunSeconds(args.seconds, 1.f / 60.f);
        }
        runtime.Quit();
        if (runtime.contentErrors() > 0) {
            engine::Log::Error("kavri: stopped: the content has " + std::to_string(runtime.contentErrors()) +
                               " error(s)");
            code = 1;
        }
        std::printf("%s\n", GameSummary().c_str());
    }
    engine::SetFiles(nullptr);
    return code;
}

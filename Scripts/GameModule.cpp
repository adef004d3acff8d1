#include "Scripts/GameModule.h"

#include "engine/EngineModule.h"
#include "engine/FileSystem.h"
#include "packages/PackagesModule.h"

void RegisterGame(engine::Runtime& runtime) {
    engine::RegisterEngine(runtime);
    zorv::RegisterPackages(runtime);
}

std::string GameSummary() {
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    std::string scene = rt ? rt->activeScene().name : std::string();
    bool save = engine::Files().Exists("playerdata.json");
    return "summary: scene=" + (scene.empty() ? std::string("none") : scene) + " quest=none gold=none locale=none save=" +
           (save ? engine::Files().persistentDataPath() + "/playerdata.json" : std::string("absent"));
}

engine::Runtime::Options GameRuntimeOptions(const std::string& contentDir) {
    engine::Runtime::Options o;
    o.contentDir = contentDir;
    o.modules.push_back(RegisterGame);
    return o;
}

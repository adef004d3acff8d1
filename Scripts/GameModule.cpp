/*
 * Puts together one run of the game: GameRuntimeOptions hands RegisterGame to a runtime as a
 * module, and RegisterGame adds the engine's, the packages' and the game's parts to it. State kept
 * in statics outlives a runtime, so registration also resets it. GameSummary reads the result back
 * as one line of text and copes with no runtime, no player data and no locale.
 */
#include "Scripts/GameModule.h"

#include "Scripts/Generated/RTInvoker.h"
#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/IntroModule.h"
#include "Scripts/app/MenuModule.h"
#include "Scripts/app/MirrorModule.h"
#include "Scripts/app/SettingsModule.h"
#include "Scripts/app/logo_scene.h"
#include "Scripts/enemies/EnemyModule.h"
#include "Scripts/items/ItemsModule.h"
#include "Scripts/player/PlayerModule.h"
#include "Scripts/services/StartupServicesModule.h"
#include "Scripts/world/LevelModule.h"
#include "Scripts/world/MusicModule.h"
#include "engine/EngineModule.h"
#include "engine/content/FileSystem.h"
#include "engine/localization/Localization.h"
#include "packages/PackagesModule.h"

void RegisterGame(engine::Runtime& runtime) {
    engine::RegisterEngine(runtime);
    zorv::RegisterPackages(runtime);
    // A new runtime is a new app start: the keeper starts unloaded.
    GameProgressHandler::ResetStatics();
    logo_scene::ResetStatics();
    RegisterStartupServices(runtime);
    RegisterIntroAndAndroid(runtime);
    RegisterMirror(runtime);
    RegisterSettings(runtime);
    RegisterMusic(runtime);
    RegisterPlayer(runtime);
    RegisterItems(runtime);
    RegisterEnemies(runtime);
    RegisterMenu(runtime);
    RegisterLevel(runtime);
    engine::TypeRegistry::Add<logo_scene>();
    RTInvoker::Register(runtime);
}

// Can be called without a current runtime: scene and locale then read "none", while the save file
// is still looked up.
std::string GameSummary() {
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    std::string scene = rt ? rt->activeScene().name : std::string();
    const PlayerData* data = GameProgressHandler::playerData();
    const engine::Locale* locale = rt ? engine::Localization::selectedLocale() : nullptr;
    auto orNone = [](bool has, const std::string& v) { return has ? v : std::string("none"); };
    std::string line = "summary: scene=" + orNone(!scene.empty(), scene);
    // Both arguments are evaluated before orNone is entered, so the inner test is what keeps a
    // null data from being dereferenced.
    line += " quest=" + orNone(data, data ? std::to_string(data->activeQuestIndex) : "");
    line += " gold=" + orNone(data, data ? std::to_string(data->playerGold) : "");
    line += " locale=" + orNone(locale, locale ? locale->name : "");
    // Looks for the main file alone; a leftover temporary or backup file still gives "absent".
    bool save = engine::Files().Exists(GameProgressHandler::MainFileName);
    line += " save=" + (save ? engine::Files().persistentDataPath() + "/" + GameProgressHandler::MainFileName : "absent");
    return line;
}

engine::Runtime::Options GameRuntimeOptions(const std::string& contentDir, int startScene) {
    engine::Runtime::Options o;
    o.contentDir = contentDir;
    o.modules.push_back(RegisterGame);
    // After the registration, which starts every run without one. Scene 0 is the start-up itself.
    if (startScene > 0) o.modules.push_back([startScene](engine::Runtime&) { logo_scene::developerStartScene = startScene; });
    return o;
}

#pragma once
// The game started as on a phone without network: a data folder in memory, the shipped content, and the
// login run until its new record is loaded. The file layer is put back when it ends.
#include <memory>

#include "Scripts/GameModule.h"
#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/enemies/enemyController.h"
#include "Scripts/world/Level_Generator.h"
#include "engine/content/FileSystem.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/core/Log.h"
#include "engine/loop/Task.h"
#include "engine/loop/World.h"

namespace bench {

constexpr float kFrame = 1.f / 60.f;

class BootedGame {
public:
    BootedGame() {
        engine::Log::SetEcho(false);
        rt_ = std::make_unique<engine::Runtime>(GameRuntimeOptions(KAVRI_SOURCE_DIR "/content"));
        login_ = std::make_unique<engine::Task<void>>(GameProgressHandler::Login());
        for (int i = 0; i < 600 && !GameProgressHandler::IsLoaded(); ++i) rt_->Frame(kFrame);
    }
    ~BootedGame() {
        login_.reset();
        rt_.reset();
        engine::SetFiles(previous_);
    }
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;

    engine::Runtime& rt() { return *rt_; }

private:
    engine::MemoryFileSystem fs_;
    engine::IFileSystem* previous_ = engine::SetFiles(&fs_);
    std::unique_ptr<engine::Runtime> rt_;
    std::unique_ptr<engine::Task<void>> login_;
};

// The Goblins Cave with no enemy in it: the hand-made ones and those its level build placed are gone.
inline void EnterTheEmptyCave(engine::Runtime& rt) {
    rt.LoadScene(3);
    engine::SceneObject* g = engine::FindObject("Level_Generator");
    Level_Generator* generator = g ? g->GetComponent<Level_Generator>() : nullptr;
    for (int i = 0; i < 60 && (i == 0 || (generator && !generator->built())); ++i) rt.Frame(kFrame);
    rt.RunFrames(3, kFrame);  // the placed spawn markers make their enemies on their own first frame
    if (engine::SceneObject* own = engine::FindObject("Enemies")) {
        own->SetActive(false);
        engine::Destroy(own);
    }
    for (enemyController* e : engine::FindAllOfType<enemyController>()) {
        e->sceneObject().SetActive(false);
        engine::Destroy(&e->sceneObject());
    }
}

}  // namespace bench

#pragma once
// A level build over the shipped content: the record is loaded through the keeper from a memory folder,
// and a generator is set up in code (its object inactive until its fields are written, so its creation
// step sees them), or a shipped scene is loaded.
#include <functional>
#include <memory>
#include <string>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/world/Level_Element.h"
#include "Scripts/world/Level_Generator.h"
#include "Scripts/world/Quest_Manager.h"
#include "MemoryDataFolder.h"
#include "TestSupport.h"
#include "engine/content/Content.h"
#include "engine/content/JsonRecord.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/Task.h"
#include "engine/loop/World.h"

namespace test {

class LevelStage : public testing::Test {
protected:
    using SceneObject = engine::SceneObject;
    using Vector3 = engine::Vector3;

    void TearDown() override {
        engine::Random::SetSource(nullptr);
        login.reset();
        rt.reset();
    }

    // Starts the game's runtime and loads the record the way start-up does.
    PlayerData& Boot(const PlayerData& d) {
        EXPECT_TRUE(fs->WriteAllText(GameProgressHandler::MainFileName, engine::RecordToJson(d, true)));
        rt = MakeRuntime(ShippedContent());
        login = std::make_unique<engine::Task<void>>(GameProgressHandler::Login());
        for (int i = 0; i < 64 * 20 && !GameProgressHandler::IsLoaded(); ++i) rt->Frame(kFrame);
        EXPECT_TRUE(GameProgressHandler::IsLoaded());
        return *GameProgressHandler::playerData();
    }
    PlayerData& Boot(int quest = 3) {
        PlayerData d;
        d.activeQuestIndex = quest;
        d.tutorialIndex = 8;
        return Boot(d);
    }
    PlayerData& Data() { return *GameProgressHandler::playerData(); }
    void Frames(int n) { rt->RunFrames(n, kFrame); }

    // A template from inline content, owned by the runtime.
    SceneObject* Template(const std::string& json) {
        SceneObject* t = engine::content::BuildTemplate(*rt, engine::Json::parse(json), "test template");
        EXPECT_NE(t, nullptr);
        return t;
    }
    Level_Element* Piece(const std::string& json) {
        SceneObject* t = Template(json);
        return t ? t->GetComponent<Level_Element>() : nullptr;
    }

    // A generator whose creation step runs when `go` activates it; `fill` writes the editor values.
    Level_Generator* Generator(LevelType type, const std::function<void(Level_Generator&)>& fill = {}) {
        generatorObject = engine::CreateObject("Level_Generator");
        generatorObject->SetActive(false);
        auto* g = generatorObject->AddComponent<Level_Generator>();
        g->levelType = type;
        if (fill) fill(*g);
        return g;
    }
    void Go() { generatorObject->SetActive(true); }
    // Activates the generator and steps until its build is done.
    void Build(Level_Generator& g, int maxFrames = 8) {
        Go();
        for (int i = 0; i < maxFrames && !g.built(); ++i) rt->Frame(kFrame);
    }

    // A quest manager with an active quest of the given index and level type.
    Quest_Manager* Quests(int index, LevelType type) {
        SceneObject* o = engine::CreateObject("Quest_Manager");
        auto* q = o->AddComponent<Quest_Manager>();
        auto* quest = engine::CreateObject("Quest_" + std::to_string(++questCount))->AddComponent<Quest>();
        quest->index = index;
        quest->levelType = type;
        q->m_activeQuest = quest;
        return q;
    }

    // Scripted draws for what follows; empty queues give the low bound.
    engine::ScriptedRandom& Draws(std::initializer_list<int> ints = {}) {
        for (int v : ints) rng.QueueInt(v);
        engine::Random::SetSource(&rng);
        return rng;
    }

    test::MemoryDataFolder fs;  // ends after TearDown, once the runtime is gone
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::Task<void>> login;
    SceneObject* generatorObject = nullptr;
    engine::ScriptedRandom rng;
    int questCount = 0;
};

}  // namespace test

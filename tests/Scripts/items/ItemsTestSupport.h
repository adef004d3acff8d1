#pragma once
// Items on the shipped content: a runtime over content/, a record of the test's choosing, the shared catalogue
// and scripted draws. Objects the test needs beside the shipped scenes are made in code.
#include <memory>
#include <string>
#include <vector>

#include "Scripts/app/GameProgressHandler.h"
#include "Scripts/app/PlayerData.h"
#include "Scripts/items/ItemDatabase.h"
#include "MemoryDataFolder.h"
#include "TestSupport.h"
#include "engine/core/Random.h"
#include "engine/loop/World.h"

namespace test {

constexpr int kThroneRoom = 2;

class ItemsTest : public testing::Test {
protected:
    void TearDown() override {
        engine::Random::SetSource(nullptr);
        rt.reset();
    }

    // A runtime over the shipped content, with extra test-only types when given.
    void Start(std::function<void(engine::Runtime&)> extra = {}) {
        rt = MakeRuntime(ShippedContent(), std::move(extra));
        catalogue = ItemDatabase::Load();
        ASSERT_NE(catalogue, nullptr);
    }
    // A live record at the quest (0 refuses every save with a log line, which counts the requests).
    PlayerData& Record(int quest) {
        auto d = std::make_unique<PlayerData>();
        d->activeQuestIndex = quest;
        d->tutorialIndex = 8;
        GameProgressHandler::SetPlayerDataForTests(std::move(d));
        return *GameProgressHandler::playerData();
    }
    PlayerData& Data() { return *GameProgressHandler::playerData(); }
    void Frames(int n) { rt->RunFrames(n, kFrame); }
    // The draws of the next fills, in order.
    void Draws(std::initializer_list<int> ints) {
        for (int v : ints) rng.QueueInt(v);
        engine::Random::SetSource(&rng);
    }
    static std::vector<int> IDs(const std::vector<engine::Ref<Item>>& items) {
        std::vector<int> out;
        for (const auto& i : items) out.push_back(i ? i->ID : -1);
        return out;
    }
    Item* Entry(int id) const { return catalogue->GetItem(id); }

    test::MemoryDataFolder fs;  // ends after TearDown, once the runtime is gone
    std::unique_ptr<engine::Runtime> rt;
    ItemDatabase* catalogue = nullptr;
    engine::ScriptedRandom rng;
};

inline constexpr const char* kSaveRefused = "[SAVE] - Cannot save during first quest.";

}  // namespace test

#pragma once
// Shared set-up for tests: a runtime over a content folder, with the game's registration list.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Scripts/GameModule.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/loop/Runtime.h"
#include "engine/loop/World.h"

namespace test {

inline std::string SourceDir() { return KAVRI_SOURCE_DIR; }
inline std::string ShippedContent() { return SourceDir() + "/content"; }
inline std::string FixtureContent() { return SourceDir() + "/tests/fixtures/content"; }

// A runtime for one test. Extra modules register test-only types.
inline std::unique_ptr<engine::Runtime> MakeRuntime(const std::string& contentDir = FixtureContent(),
                                                    std::function<void(engine::Runtime&)> extra = {}) {
    engine::Runtime::Options o = GameRuntimeOptions(contentDir);
    if (extra) o.modules.push_back(std::move(extra));
    return std::make_unique<engine::Runtime>(std::move(o));
}

constexpr float kFrame = 1.f / 64.f;  // exactly representable, so clock sums are exact

}  // namespace test

#pragma once
// A test fixture whose draws come from a script, so a test can say what each draw returns and check the
// bounds every draw asked for.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace test {

class ScriptedDraws : public testing::Test {
protected:
    void SetUp() override { engine::Random::SetSource(&rng); }
    void TearDown() override { engine::Random::SetSource(nullptr); }

    void QueueInts(std::initializer_list<int> values) {
        for (int v : values) rng.QueueInt(v);
    }
    void QueueFloats(std::initializer_list<float> values) {
        for (float v : values) rng.QueueFloat(v);
    }
    // The bounds of every integer draw so far, in order.
    std::vector<std::pair<int, int>> IntBounds() const {
        std::vector<std::pair<int, int>> out;
        for (const auto& c : rng.calls())
            if (c.kind == engine::ScriptedRandom::Call::Int) out.emplace_back(static_cast<int>(c.lo), static_cast<int>(c.hi));
        return out;
    }
    size_t DrawCount() const { return rng.calls().size(); }

    engine::ScriptedRandom rng;
};

}  // namespace test

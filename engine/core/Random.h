#pragma once
// Process-wide random numbers. Game code calls the static Random facade; tests swap the source for a
// scripted one. The built-in generator is our own PCG32, so a seed gives the same sequence everywhere.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class RandomSource {
public:
    virtual ~RandomSource();
    // lo included, hi excluded.
    virtual int Range(int lo, int hi) = 0;
    // Both ends included.
    virtual float Range(float lo, float hi) = 0;
    // [0, 1], both ends included.
    virtual float value() = 0;
};

// PCG32 (XSH-RR, fixed stream). Every Range / value call consumes exactly one 32-bit draw,
// including calls whose bounds are empty, so a sequence never shifts because one bound was degenerate.
class RandomGenerator : public RandomSource {
public:
    explicit RandomGenerator(uint32_t seed = 0) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextUInt();

    // hi <= lo returns lo: an empty range has nothing else to give and lo is what callers clamp to anyway.
    int Range(int lo, int hi) override;
    // hi < lo (or a NaN bound) returns lo, for the same reason.
    float Range(float lo, float hi) override;
    float value() override;

private:
    uint64_t state_ = 0;
};

class Random {
public:
    // Reseeds the built-in generator (even while a test source is installed).
    static void InitState(uint32_t seed);
    // lo included, hi excluded; equal bounds or hi < lo give lo.
    static int Range(int lo, int hi);
    // Both ends included; hi < lo gives lo.
    static float Range(float lo, float hi);
    // [0, 1], both ends included.
    static float value();

    // These take a fixed number of value() draws each (sphere 3, circle 2, on-sphere 2, rotation 3).
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    static Quaternion rotation();

    // Test double; nullptr restores the built-in generator. The caller keeps ownership.
    static void SetSource(RandomSource* src);
    // Built-in generator, seed 0.
    static void Reset();
    static RandomSource& source();
};

// Test double: returns queued values and records every request.
// With an empty queue: Range(int) gives lo, Range(float) gives lo, value() gives 0.
// value() and Range(float) share the float queue; queued values are returned as-is, even outside the bounds.
class ScriptedRandom : public RandomSource {
public:
    struct Call {
        enum Kind { Int, Float, Value } kind;
        double lo, hi;
    };

    void QueueInt(int v) { ints_.push_back(v); }
    void QueueFloat(float v) { floats_.push_back(v); }
    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    int Range(int lo, int hi) override;
    float Range(float lo, float hi) override;
    float value() override;

private:
    std::deque<int> ints_;
    std::deque<float> floats_;
    std::vector<Call> calls_;
};

}  // namespace engine

/*
 * Supplies random numbers behind a replaceable source. The static Random calls go to the installed
 * RandomSource, or to a built-in generator when none is installed, and the sphere, circle and
 * rotation helpers build on value() alone. RandomGenerator steps a 64-bit state, so equal seeds
 * give equal sequences, while ScriptedRandom plays back queued answers and records the calls. The
 * number and order of draws matter, because changing them shifts the results that follow.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

RandomSource::~RandomSource() = default;

// ---------------------------------------------------------------------------------------------------------------
// RandomGenerator

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;  // odd: selects the stream
}  // namespace

// Starting from zero makes the state depend on the seed alone, so seeding again restarts the same
// sequence. The second step mixes the seed through the state before the first number is handed
// out.
void RandomGenerator::Seed(uint32_t seed) {
    state_ = 0;
    NextUInt();
    state_ += seed;
    NextUInt();
}

uint32_t RandomGenerator::NextUInt() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // Rotates right by the top five bits of the old state. The mask covers rot 0, where a shift by
    // 32 would be undefined for a 32-bit value.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int RandomGenerator::Range(int lo, int hi) {
    // Drawn before the range check, so an empty range still uses up one number and later results
    // do not shift.
    const uint32_t draw = NextUInt();
    if (hi <= lo) return lo;
    // Multiply-shift keeps it to one draw; the bias is below 2^-32 per value for any span.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - static_cast<int64_t>(lo));
    // The offset stays below span, so hi is never returned: for 10 to 14, a draw of 2^31 gives
    // offset 2 and result 12.
    const uint64_t offset = (static_cast<uint64_t>(draw) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(offset));
}

float RandomGenerator::value() {
    // 24 bits: every value is an exact float, and the top one divides to exactly 1.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomGenerator::Range(float lo, float hi) {
    const float v = value();
    // Written as a negation so that a NaN bound also ends here and returns lo.
    if (!(hi >= lo)) return lo;
    float r = lo + (hi - lo) * v;
    if (!std::isfinite(hi - lo)) r = lo * (1.0f - v) + hi * v;  // span overflows float
    return math::Clamp(r, lo, hi);
}

// ---------------------------------------------------------------------------------------------------------------
// Random facade

namespace {
RandomGenerator& builtIn() {
    static RandomGenerator generator(0);
    return generator;
}
RandomSource*& installed() {
    static RandomSource* src = nullptr;
    return src;
}
}  // namespace

RandomSource& Random::source() {
    RandomSource* src = installed();
    return src ? *src : builtIn();
}

// Seeds the built-in generator only; an installed source keeps its own state.
void Random::InitState(uint32_t seed) { builtIn().Seed(seed); }
int Random::Range(int lo, int hi) { return source().Range(lo, hi); }
float Random::Range(float lo, float hi) { return source().Range(lo, hi); }
float Random::value() { return source().value(); }

// The pointer is kept but not owned: src must stay alive until another SetSource or Reset replaces
// it. Null brings the built-in generator back.
void Random::SetSource(RandomSource* src) { installed() = src; }

void Random::Reset() {
    installed() = nullptr;
    builtIn().Seed(0);
}

Vector3 Random::onUnitSphere() {
    RandomSource& s = source();
    // Uniform height and longitude give a uniform point on the sphere (Archimedes).
    const float z = s.value() * 2.0f - 1.0f;
    const float phi = s.value() * 2.0f * math::PI;
    const float r = std::sqrt(math::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

Vector3 Random::insideUnitSphere() {
    const Vector3 dir = onUnitSphere();
    // Cube root spreads points evenly through the volume instead of bunching at the centre.
    return dir * std::cbrt(source().value());
}

Vector2 Random::insideUnitCircle() {
    RandomSource& s = source();
    const float angle = s.value() * 2.0f * math::PI;
    // Area grows with the square of the radius, so the root keeps the density even: a quarter of
    // the draws fall within radius 0.5, which holds a quarter of the disc.
    const float radius = std::sqrt(s.value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Quaternion Random::rotation() {
    RandomSource& s = source();
    // Uniform over all orientations from three uniforms.
    const float u1 = s.value(), u2 = s.value(), u3 = s.value();
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    const float t2 = 2.0f * math::PI * u2, t3 = 2.0f * math::PI * u3;
    return Quaternion{a * std::sin(t2), a * std::cos(t2), b * std::sin(t3), b * std::cos(t3)}.normalized();
}

// ---------------------------------------------------------------------------------------------------------------
// ScriptedRandom

int ScriptedRandom::Range(int lo, int hi) {
    calls_.push_back({Call::Int, static_cast<double>(lo), static_cast<double>(hi)});
    // The call is recorded even when the queue is empty and lo is the answer. Queued numbers are
    // returned as they are, without a check against lo and hi.
    if (ints_.empty()) return lo;
    const int v = ints_.front();
    ints_.pop_front();
    return v;
}

float ScriptedRandom::Range(float lo, float hi) {
    calls_.push_back({Call::Float, static_cast<double>(lo), static_cast<double>(hi)});
    if (floats_.empty()) return lo;
    const float v = floats_.front();
    floats_.pop_front();
    return v;
}

float ScriptedRandom::value() {
    calls_.push_back({Call::Value, 0.0, 1.0});
    // Shares its queue with the float Range, so queued floats are used up in the order the two are
    // called.
    if (floats_.empty()) return 0.0f;
    const float v = floats_.front();
    floats_.pop_front();
    return v;
}

}  // namespace engine

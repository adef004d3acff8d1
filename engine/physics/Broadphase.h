#pragma once
// The physics world's broadphase: which colliders can be near a box or a ray, without looking at the rest.
// Internal to engine/physics.
//
// A uniform grid of 4 m cubes over world space, kept in a hash table so that only the cells in use cost
// anything, however long the level. Each entry (the world's cached bounds of one collider) is listed in
// every cell its bounds touch, widened by a hair so that rounding never loses a touch at a cell's face.
// Why a grid and not a sort along x, though levels are long strips along x: most queries are rays (enemies'
// sight lines along the strip, ground checks, pointer rays), and a ray walked cell by cell from its origin
// stops at the first hit, where a sweep along x hands back everything the ray's x range covers; moving
// bodies only change cells when they cross a face. Entries too big for a few hundred cells (a level-wide
// floor) or out of range (not finite, thousands of kilometres out) are kept in a short list that every
// query looks at. When a query would visit more cells than there are entries, it says so and the caller
// looks at every collider instead, which gives the same answer.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine::detail {

class Broadphase {
public:
    static constexpr float kCell = 4.f;

    // Ids are the caller's small non-negative numbers. Set adds an entry or moves it to new bounds.
    void Set(int id, const Bounds& bounds);
    void Remove(int id);
    int size() const { return gridCount_ + static_cast<int>(large_.size()); }

    // Calls visit(id) once for each entry whose cells meet the box grown by margin on every side. Returns
    // false, having visited nothing, when that would take more cell visits than looking at everything.
    template <class Visit>
    bool Overlapping(const Bounds& box, float margin, Visit&& visit);

    // Calls visit(id) once for each entry whose cells come within radius of the ray (unit direction), cell
    // by cell from the origin, and stops before the first cell that starts beyond limit; visit may lower
    // limit (the nearest hit so far). Returns false, having visited nothing, when the ray or radius is not
    // finite or the walk would be longer than looking at everything.
    template <class Visit>
    bool AlongRay(const Vector3& origin, const Vector3& dir, float radius, float& limit, Visit&& visit);

    // How far past limit a walk goes on, so that rounding between the walk and the shape tests never cuts
    // off a hit at the limit itself.
    static float Slack(float limit) { return 1e-3f + 1e-5f * std::fabs(limit); }

private:
    enum class Place : uint8_t { None, Grid, Large };
    struct Entry {
        Place place = Place::None;
        int lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};  // cell range, inclusive
        int largeIndex = -1;
    };
    static constexpr int kMaxCells = 256;              // per entry, beyond which it is large
    static constexpr double kMaxCoord = 4.0e6;         // metres; farther entries are large
    static constexpr int kBias = 1 << 20;              // cell indices stay within +-kBias

    static uint64_t Key(int x, int y, int z) {
        auto part = [](int v) { return static_cast<uint64_t>(static_cast<uint32_t>(v + kBias)) & 0x1FFFFFu; };
        return part(x) << 42 | part(y) << 21 | part(z);
    }
    // Where a key's probe starts: the top bits of a multiplicative hash, which every bit of the key reaches.
    size_t home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }
    bool rangeOf(const Bounds& b, int lo[3], int hi[3]) const;
    int findCell(uint64_t key) const;
    int addCell(uint64_t key);
    void growTable();
    void place(int id, Entry& e);
    void unplace(int id, Entry& e);
    void rebuild();
    uint32_t nextStamp();
    bool mark(int id) {
        uint32_t& m = marks_[static_cast<size_t>(id)];
        if (m == stamp_) return false;
        m = stamp_;
        return true;
    }
    template <class Visit>
    void visitCell(int x, int y, int z, Visit& visit);
    // Cell range of [lo, hi] along one axis, clamped to the occupied cells; false when empty or NaN.
    bool axisRange(double lo, double hi, int axis, bool halfOpen, int& outLo, int& outHi) const;

    std::vector<Entry> entries_;
    std::vector<uint32_t> marks_;
    uint32_t stamp_ = 0;
    std::vector<int> large_;
    // Open addressing: keys_[i] is a cell key or kEmpty, slots_[i] its index in cells_.
    static constexpr uint64_t kEmpty = ~0ull;
    std::vector<uint64_t> keys_;
    std::vector<int> slots_;
    int shift_ = 64;  // 64 - log2(table size)
    std::vector<std::vector<int>> cells_;
    int gridCount_ = 0;
    int emptyCells_ = 0;
    bool occupied_ = false;
    int occLo_[3] = {0, 0, 0}, occHi_[3] = {0, 0, 0};  // every cell ever used since the last rebuild
};

// ---- templates ----
template <class Visit>
void Broadphase::visitCell(int x, int y, int z, Visit& visit) {
    int cell = findCell(Key(x, y, z));
    if (cell < 0) return;
    const std::vector<int>& ids = cells_[static_cast<size_t>(cell)];
    for (size_t i = 0; i < ids.size(); ++i)
        if (mark(ids[i])) visit(ids[i]);
}

template <class Visit>
bool Broadphase::Overlapping(const Bounds& box, float margin, Visit&& visit) {
    Vector3 mn = box.min(), mx = box.max();
    int lo[3] = {0, 0, 0}, hi[3] = {-1, -1, -1};
    bool any = occupied_;
    double cells = 1;
    for (int a = 0; a < 3 && any; ++a) {
        if (std::isnan(mn[a]) || std::isnan(mx[a])) return false;
        any = axisRange(static_cast<double>(mn[a]) - margin, static_cast<double>(mx[a]) + margin, a, false, lo[a], hi[a]);
        cells *= hi[a] - lo[a] + 1;
    }
    if (any && cells > gridCount_ + 16) return false;
    nextStamp();
    for (size_t i = 0; i < large_.size(); ++i)
        if (mark(large_[i])) visit(large_[i]);
    if (!any) return true;
    for (int x = lo[0]; x <= hi[0]; ++x)
        for (int y = lo[1]; y <= hi[1]; ++y)
            for (int z = lo[2]; z <= hi[2]; ++z) visitCell(x, y, z, visit);
    return true;
}

template <class Visit>
bool Broadphase::AlongRay(const Vector3& o, const Vector3& d, float radius, float& limit, Visit&& visit) {
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(o[a]) || !std::isfinite(d[a])) return false;
    if (!std::isfinite(radius) || !(radius >= 0) || std::isnan(limit)) return false;
    const double s = kCell;
    // The stretch of the ray that can come near an occupied cell: the occupied box grown by the radius.
    double t0 = 0, t1 = limit;
    bool walk = occupied_;
    if (walk) {
        double grow = radius + Slack(radius) + 1e-3;
        for (int a = 0; a < 3 && walk; ++a) {
            double lo = occLo_[a] * s - grow, hi = (occHi_[a] + 1) * s + grow;
            if (d[a] == 0.f) {
                walk = o[a] >= lo && o[a] <= hi;
                continue;
            }
            double ta = (lo - o[a]) / d[a], tb = (hi - o[a]) / d[a];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            walk = t0 <= t1;
        }
    }
    if (walk) {
        // Cells the walk will look up: one a step along a ray, a slab around each step for a sphere.
        double steps = 1, across = std::ceil(radius / s) * 2 + 1;
        for (int a = 0; a < 3; ++a)
            steps += std::fabs(std::floor((o[a] + d[a] * t1) / s) - std::floor((o[a] + d[a] * t0) / s));
        if (radius > 0) steps *= across * across;
        if (steps > gridCount_ + 64) return false;
    }
    nextStamp();
    for (size_t i = 0; i < large_.size(); ++i)
        if (mark(large_[i])) visit(large_[i]);
    if (!walk) return true;

    // Amanatides-Woo: step into whichever face the ray crosses next. Each crossing is measured from the
    // origin afresh, so a long walk does not drift.
    int c[3], step[3];
    double next[3];
    for (int a = 0; a < 3; ++a) {
        c[a] = static_cast<int>(std::floor((o[a] + d[a] * t0) / s));
        step[a] = d[a] > 0 ? 1 : (d[a] < 0 ? -1 : 0);
    }
    auto crossing = [&](int a) {
        if (step[a] == 0) return static_cast<double>(INFINITY);
        double face = (step[a] > 0 ? c[a] + 1 : c[a]) * s;
        return (face - o[a]) / d[a];
    };
    for (int a = 0; a < 3; ++a) next[a] = crossing(a);
    double enter = t0;
    for (int guard = 0; guard < 1 << 22; ++guard) {
        int a = next[0] <= next[1] ? (next[0] <= next[2] ? 0 : 2) : (next[1] <= next[2] ? 1 : 2);
        double exit = next[a];
        if (radius == 0) {
            visitCell(c[0], c[1], c[2], visit);
        } else {
            double end = std::min(exit, t1);
            int lo[3], hi[3];
            bool any = true;
            for (int k = 0; k < 3 && any; ++k) {
                double p = o[k] + d[k] * enter, q = o[k] + d[k] * end;
                any = axisRange(std::min(p, q) - radius, std::max(p, q) + radius, k, true, lo[k], hi[k]);
            }
            if (any)
                for (int x = lo[0]; x <= hi[0]; ++x)
                    for (int y = lo[1]; y <= hi[1]; ++y)
                        for (int z = lo[2]; z <= hi[2]; ++z) visitCell(x, y, z, visit);
        }
        double stop = std::min(t1, static_cast<double>(limit) + Slack(limit));
        if (exit > stop) break;
        c[a] += step[a];
        enter = exit;
        next[a] = crossing(a);
    }
    return true;
}

}  // namespace engine::detail

/*
 * Keeps entries in a hashed grid of cells so that queries look only at nearby ones. Set turns
 * bounds into a cell range and lists the id either in each cell of that range or, when the range
 * is too big or invalid, in large_. Cells are never removed singly: unplace leaves them empty, and
 * rebuild drops them all once too many pile up. The header's queries read the same table, the
 * occupied box and the stamps.
 */
#include "engine/physics/Broadphase.h"

#include <algorithm>

namespace engine::detail {
namespace {
// Bounds are listed in the cells within this much of them: more than any rounding between the bounds and
// the shape tests, far less than a cell.
float Pad(float v) { return 1e-3f + 1e-6f * std::fabs(v); }
}  // namespace

// Padded bounds from 1 to 9 on an axis give floor(0.999 / 4) = 0 and floor(9.001 / 4) = 2, so
// three cells. The coordinate limit is tested before the casts: 4e6 / 4 is 1e6, which fits an int
// and stays below kBias. On false, lo and hi may be partly written.
bool Broadphase::rangeOf(const Bounds& b, int lo[3], int hi[3]) const {
    Vector3 mn = b.min(), mx = b.max();
    double cells = 1;
    for (int a = 0; a < 3; ++a) {
        double l = static_cast<double>(mn[a]) - Pad(mn[a]), h = static_cast<double>(mx[a]) + Pad(mx[a]);
        if (!(l >= -kMaxCoord && h <= kMaxCoord && l <= h)) return false;  // NaN fails here too
        lo[a] = static_cast<int>(std::floor(l / kCell));
        hi[a] = static_cast<int>(std::floor(h / kCell));
        cells *= hi[a] - lo[a] + 1;
    }
    return cells <= kMaxCells;
}

bool Broadphase::axisRange(double lo, double hi, int axis, bool halfOpen, int& outLo, int& outHi) const {
    if (std::isnan(lo) || std::isnan(hi)) return false;
    double l = std::floor(lo / kCell);
    // With halfOpen, an end exactly on a face leaves out the cell beyond it: 8 gives ceil(2) - 1 =
    // 1 where the closed form gives 2. The max keeps one cell when lo and hi are both 8.
    double h = halfOpen ? std::max(l, std::ceil(hi / kCell) - 1) : std::floor(hi / kCell);
    // Clamping while still in double brings huge or infinite ends into int range before the casts.
    l = std::max(l, static_cast<double>(occLo_[axis]));
    h = std::min(h, static_cast<double>(occHi_[axis]));
    if (l > h) return false;
    outLo = static_cast<int>(l);
    outHi = static_cast<int>(h);
    return true;
}

int Broadphase::findCell(uint64_t key) const {
    if (keys_.empty()) return -1;
    size_t mask = keys_.size() - 1;
    // The probe ends because addCell keeps the table at most half full, so a kEmpty slot is always
    // reached. The mask works as a modulo only for power-of-two sizes.
    for (size_t i = home(key);; i = (i + 1) & mask) {
        if (keys_[i] == key) return slots_[i];
        if (keys_[i] == kEmpty) return -1;
    }
}

void Broadphase::growTable() {
    std::vector<uint64_t> oldKeys = std::move(keys_);
    std::vector<int> oldSlots = std::move(slots_);
    size_t size = oldKeys.empty() ? 1024 : oldKeys.size() * 2;
    keys_.assign(size, kEmpty);
    slots_.assign(size, -1);
    shift_ = 64;
    // Leaves shift_ at 64 - log2(size), 54 for 1024 slots, so that home yields an index within the
    // table. It must be set before the keys are put back.
    for (size_t n = size; n > 1; n >>= 1) --shift_;
    size_t mask = size - 1;
    for (size_t k = 0; k < oldKeys.size(); ++k) {
        if (oldKeys[k] == kEmpty) continue;
        size_t i = home(oldKeys[k]);
        while (keys_[i] != kEmpty) i = (i + 1) & mask;
        keys_[i] = oldKeys[k];
        slots_[i] = oldSlots[k];
    }
}

int Broadphase::addCell(uint64_t key) {
    // At 1024 slots the 513th cell triggers the growth. Growing comes before probing, since it
    // moves every key.
    if ((cells_.size() + 1) * 2 > keys_.size()) growTable();
    size_t mask = keys_.size() - 1;
    for (size_t i = home(key);; i = (i + 1) & mask) {
        if (keys_[i] == key) return slots_[i];
        if (keys_[i] == kEmpty) {
            keys_[i] = key;
            slots_[i] = static_cast<int>(cells_.size());
            cells_.emplace_back();
            // A new cell counts as empty until place adds the first id and takes the count back.
            ++emptyCells_;
            return slots_[i];
        }
    }
}

void Broadphase::place(int id, Entry& e) {
    for (int x = e.lo[0]; x <= e.hi[0]; ++x)
        for (int y = e.lo[1]; y <= e.hi[1]; ++y)
            for (int z = e.lo[2]; z <= e.hi[2]; ++z) {
                std::vector<int>& cell = cells_[static_cast<size_t>(addCell(Key(x, y, z)))];
                if (cell.empty()) --emptyCells_;
                cell.push_back(id);
            }
    if (!occupied_) {
        occupied_ = true;
        std::copy(e.lo, e.lo + 3, occLo_);
        std::copy(e.hi, e.hi + 3, occHi_);
    } else {
        for (int a = 0; a < 3; ++a) {
            occLo_[a] = std::min(occLo_[a], e.lo[a]);
            occHi_[a] = std::max(occHi_[a], e.hi[a]);
        }
    }
    ++gridCount_;
}

// Keys stay in the table even when their cell empties, because clearing one would break probe
// chains that run through it. The occupied box is not shrunk either.
void Broadphase::unplace(int id, Entry& e) {
    if (e.place == Place::Grid) {
        for (int x = e.lo[0]; x <= e.hi[0]; ++x)
            for (int y = e.lo[1]; y <= e.hi[1]; ++y)
                for (int z = e.lo[2]; z <= e.hi[2]; ++z) {
                    int c = findCell(Key(x, y, z));
                    if (c < 0) continue;
                    std::vector<int>& cell = cells_[static_cast<size_t>(c)];
                    auto it = std::find(cell.begin(), cell.end(), id);
                    if (it == cell.end()) continue;
                    *it = cell.back();
                    cell.pop_back();
                    if (cell.empty()) ++emptyCells_;
                }
        --gridCount_;
    } else if (e.place == Place::Large) {
        auto at = static_cast<size_t>(e.largeIndex);
        // The last id fills the gap and its largeIndex follows. If the entry is itself the last,
        // the reset to -1 below still wins.
        int moved = large_.back();
        large_[at] = moved;
        entries_[static_cast<size_t>(moved)].largeIndex = e.largeIndex;
        large_.pop_back();
        e.largeIndex = -1;
    }
    e.place = Place::None;
}

void Broadphase::Set(int id, const Bounds& bounds) {
    if (id < 0) return;
    auto at = static_cast<size_t>(id);
    if (at >= entries_.size()) {
        entries_.resize(at + 1);
        marks_.resize(at + 1, 0u);
    }
    Entry& e = entries_[at];
    int lo[3], hi[3];
    bool fits = rangeOf(bounds, lo, hi);
    // An entry moving within the same cells costs nothing here, as only its cell range is stored,
    // not its bounds.
    if (fits && e.place == Place::Grid && std::equal(lo, lo + 3, e.lo) && std::equal(hi, hi + 3, e.hi)) return;
    if (!fits && e.place == Place::Large) return;
    unplace(id, e);
    if (fits) {
        std::copy(lo, lo + 3, e.lo);
        std::copy(hi, hi + 3, e.hi);
        e.place = Place::Grid;
        place(id, e);
    } else {
        e.place = Place::Large;
        e.largeIndex = static_cast<int>(large_.size());
        large_.push_back(id);
    }
    // Bodies that travel leave empty cells behind; past a point it is cheaper to start the table afresh.
    if (emptyCells_ > 4096 && emptyCells_ * 2 > static_cast<int>(cells_.size())) rebuild();
}

void Broadphase::Remove(int id) {
    if (id < 0 || static_cast<size_t>(id) >= entries_.size()) return;
    unplace(id, entries_[static_cast<size_t>(id)]);
}

// Only grid entries are placed again; place recounts them and regrows the occupied box, so the
// counters must start from zero.
void Broadphase::rebuild() {
    keys_.clear();
    slots_.clear();
    cells_.clear();
    emptyCells_ = 0;
    gridCount_ = 0;
    occupied_ = false;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].place == Place::Grid) place(static_cast<int>(i), entries_[i]);
}

uint32_t Broadphase::nextStamp() {
    if (++stamp_ == 0) {
        // After four billion queries the marks start again from a clean slate.
        std::fill(marks_.begin(), marks_.end(), 0u);
        // Zero is skipped because new marks start at 0 and would otherwise look already visited.
        stamp_ = 1;
    }
    return stamp_;
}

}  // namespace engine::detail

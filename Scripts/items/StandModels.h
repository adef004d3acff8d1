#pragma once
// What the two stands share: the best few of one kind in the stock, and the still model put on a place.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "Scripts/items/Item.h"

namespace stands {

// The N highest IDs among the stock's items of the type, highest first, in one pass; an equal ID does not
// push out the one already kept. Empty slots are none.
template <size_t N>
std::array<Item*, N> HighestIDs(const std::vector<engine::Ref<Item>>& stock, ItemType type) {
    std::array<Item*, N> best{};
    for (const auto& ref : stock) {
        Item* item = ref.get();
        if (!item || item->type != type) continue;
        for (size_t i = 0; i < N; ++i) {
            if (best[i] && item->ID <= best[i]->ID) continue;
            for (size_t j = N - 1; j > i; --j) best[j] = best[j - 1];
            best[i] = item;
            break;
        }
    }
    return best;
}

// A copy of the item's catalogue object at the place, its Item off, under the stand, turned as the place.
// None (with a warning naming the stand) when the place is missing.
engine::SceneObject* PlaceModel(const Item& item, engine::Transform* place, engine::Transform& stand,
                                const std::string& placeName);

}  // namespace stands

#pragma once
// A buffered list that also hands its items to a callback as one array.
#include <functional>
#include <memory>
#include <vector>

#include "packages/core/BufferedList.h"

namespace zorv {

template <class T>
class VaryingList : public BufferedList<T> {
public:
    using ArrayAction = std::function<void(std::shared_ptr<std::vector<T>>)>;

    using BufferedList<T>::BufferedList;

    // The live buffer itself, whatever its capacity and Length (none without a buffer); `length` only decides
    // whether the call happens.
    void AsArrayOfLength(int length, const ArrayAction& action) {
        if (length > 0 && action) action(this->Buffer);
    }

    // A copy of exactly the items; the list is unchanged.
    void TrimBuffer(const ArrayAction& action) {
        if (!action) return;
        action(std::make_shared<std::vector<T>>(this->ToArrayExact()));
    }
};

}  // namespace zorv

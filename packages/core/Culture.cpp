/*
 * Keeps the current culture in one function-local static that SetCurrent and ResetStatics
 * overwrite in place, so a reference from Current shows later changes.
 */
#include "packages/core/Culture.h"

namespace zorv {

namespace {
Culture& current() {
    static Culture c;
    return c;
}
}  // namespace

const Culture& Culture::Invariant() {
    static const Culture invariant;
    return invariant;
}

const Culture& Culture::Current() { return current(); }
void Culture::SetCurrent(const Culture& culture) { current() = culture; }
void Culture::ResetStatics() { current() = Culture(); }

}  // namespace zorv

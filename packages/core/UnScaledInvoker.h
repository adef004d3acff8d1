#pragma once
#include "packages/core/BaseInvoker.h"

namespace zorv {

// The queue on unscaled time.
class UnScaledInvoker : public BaseInvoker {
public:
    explicit UnScaledInvoker(RoutineHandler* handler) : BaseInvoker(handler) {}
};

}  // namespace zorv

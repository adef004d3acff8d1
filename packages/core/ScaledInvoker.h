#pragma once
#include "packages/core/BaseInvoker.h"

namespace zorv {

// The queue on scaled game time: it stands still while the time scale is 0.
class ScaledInvoker : public BaseInvoker {
public:
    explicit ScaledInvoker(RoutineHandler* handler) : BaseInvoker(handler) {}
    float currentTime() const override;
    engine::Routine InvokeEnumerator(float delay) override;

protected:
    float frameTime() const override;
};

}  // namespace zorv

/*
 * Supplies the non-template base of the singletons, with a hook run once the instance is stored,
 * and an interface for pre-warming without knowing the type.
 */
#pragma once
#include "packages/core/BaseBehaviour.h"

namespace zorv {

class ZorvSingletonBehaviour : public BaseBehaviour {
public:
    static constexpr const char* TypeName = "ZorvSingletonBehaviour";
    static constexpr const char* FullTypeName = "Zorv.Core.ZorvSingletonBehaviour";
    virtual void OnSingletonInitComplete() {}
    static void Describe(engine::TypeTable<ZorvSingletonBehaviour>&) {}
};

class ISingleton {
public:
    virtual ~ISingleton() = default;
    virtual void PreWarm() = 0;
};

}  // namespace zorv

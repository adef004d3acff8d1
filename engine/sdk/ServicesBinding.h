#pragma once
// Field codec for small binding records ({"target": path, ...}) whose target must follow a copy: a copied
// template's binding points at the copy's own object, not at the template's.
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace engine::detail {

template <class R>
struct TargetBindingCodec {
    static constexpr bool hasRefs = true;
    static void read(const Json& v, R& out, LoadContext& ctx) { ReadRecord(TypeOf<R>(), &out, v, ctx); }
    static Json write(const R& v) { return WriteRecord(TypeOf<R>(), &v); }
    static void copy(const R& s, R& d) { d = s; }
    static void remap(R& r, const RefMapper& map) { FieldCodec<Ref<SceneObject>>::remap(r.target, map); }
};

}  // namespace engine::detail

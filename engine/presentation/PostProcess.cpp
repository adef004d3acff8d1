/*
 * Turns "volumeprofile" JSON into effect profiles and gives a volume a private copy of its shared
 * profile when asked. ReadProfile, registered as the loader for that kind, adds an effect to the
 * profile and fills it in place, so keys left out keep the defaults of the effect class.
 * PostProcessVolume::profile() clones the shared profile through CopyFrom on its first successful
 * call and returns that same copy afterwards, so edits made through it don't reach other users of
 * the asset.
 */
#include "engine/presentation/PostProcess.h"

#include "engine/core/Reflection.h"
#include "engine/core/Json.h"

namespace engine {
namespace {
// A missing key leaves the default in place. The two accepted forms differ in the override flag:
// "aperture": 5.6 sets the value and turns the override on, while {"value": 5.6} sets the value
// and leaves the flag as it was, off by default.
void ReadParameter(const Json& v, const char* key, VolumeParameter<float>& out, LoadContext& ctx) {
    if (!v.contains(key)) return;
    // The path is extended on a copy, so an error names the nested key, such as
    // "depthOfField.aperture", while the caller's context stays usable for the next parameter.
    LoadContext sub = ctx;
    sub.key = ctx.key + "." + key;
    const Json& p = v[key];
    if (p.is_number()) {  // a bare number is an override
        out.Override(static_cast<float>(p.get<double>()));
        return;
    }
    if (!p.is_object()) sub.Fail("expected a number or {\"value\", \"override\"}");
    CheckKeys(p, sub, {"value", "override"});
    if (p.contains("value")) FieldCodec<float>::read(p["value"], out.value, sub);
    if (p.contains("override")) FieldCodec<bool>::read(p["override"], out.overrideState, sub);
}

std::unique_ptr<Object> ReadProfile(const Json& v, LoadContext& ctx) {
    if (!v.is_object()) ctx.Fail(std::string("expected an object, found ") + detail::JsonKindName(v));
    auto profile = std::make_unique<VolumeProfile>();
    CheckKeys(v, ctx, {"depthOfField"}, "unknown effect");
    // Each entry is read as depth of field whatever its key, which relies on the key check above.
    // A second effect kind needs its own branch here as well as a name in that check.
    for (auto it = v.begin(); it != v.end(); ++it) {
        LoadContext sub = ctx;
        sub.key = it.key();
        const Json& d = it.value();
        if (!d.is_object()) sub.Fail("expected an object");
        CheckKeys(d, sub, {"active", "mode", "focusDistance", "aperture", "focalLength"});
        auto* dof = profile->Add<DepthOfField>();
        if (d.contains("active")) FieldCodec<bool>::read(d["active"], dof->active, sub);
        if (d.contains("mode")) FieldCodec<int>::read(d["mode"], dof->mode, sub);
        ReadParameter(d, "focusDistance", dof->focusDistance, sub);
        ReadParameter(d, "aperture", dof->aperture, sub);
        ReadParameter(d, "focalLength", dof->focalLength, sub);
    }
    return profile;
}
}  // namespace

// The effects are owned through unique_ptr, so they are cloned one by one. Effect pointers taken
// from this profile earlier dangle once the list is cleared.
void VolumeProfile::CopyFrom(const VolumeProfile& other) {
    effects.clear();
    for (auto& e : other.effects) effects.push_back(e->Clone());
}

void PostProcessVolume::Describe(TypeTable<PostProcessVolume>& t) {
    t.Field("isGlobal", &PostProcessVolume::isGlobal)
        .Field("weight", &PostProcessVolume::weight)
        .Field("priority", &PostProcessVolume::priority)
        .Field("blendDistance", &PostProcessVolume::blendDistance)
        .Field("sharedProfile", &PostProcessVolume::sharedProfile);
}

// After the copy exists sharedProfile is no longer consulted, so assigning another shared profile
// later doesn't change what this returns. The volume owns the result.
VolumeProfile* PostProcessVolume::profile() {
    if (instance_) return instance_.get();
    VolumeProfile* shared = sharedProfile.get();
    if (!shared) return nullptr;
    instance_ = std::make_unique<VolumeProfile>();
    instance_->setName(shared->name() + " (Instance)");
    instance_->CopyFrom(*shared);
    return instance_.get();
}

void RegisterPostProcess(Runtime&) {
    Resources::RegisterKind("volumeprofile", ReadProfile);
    TypeRegistry::Add<PostProcessVolume>();
}

}  // namespace engine

#pragma once
// Post-processing volumes without pixels: a volume (weight, global flag, active through its object) holds a
// profile of effect settings the game reads and overrides.
//
// content/Resources/<path>.json:
//   {"volumeprofile": {"depthOfField": {"active": true, "mode": 0,
//                                        "focusDistance": {"value": 10, "override": true},
//                                        "aperture": {"value": 5.6}, "focalLength": {"value": 50}}}}
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/content/Resources.h"

namespace engine {

template <class T>
struct VolumeParameter {
    T value{};
    bool overrideState = false;
    void Override(T v) {
        value = v;
        overrideState = true;
    }
};

class VolumeEffect {
public:
    virtual ~VolumeEffect() = default;
    virtual std::unique_ptr<VolumeEffect> Clone() const = 0;
    bool active = true;
};

class DepthOfField : public VolumeEffect {
public:
    int mode = 0;  // 0 off, 1 gaussian, 2 bokeh
    VolumeParameter<float> focusDistance{10, false};
    VolumeParameter<float> aperture{5.6f, false};
    VolumeParameter<float> focalLength{50, false};
    std::unique_ptr<VolumeEffect> Clone() const override { return std::make_unique<DepthOfField>(*this); }
};

class VolumeProfile : public Asset {
public:
    std::vector<std::unique_ptr<VolumeEffect>> effects;

    template <class T>
    T* TryGet() const {
        for (auto& e : effects)
            if (auto* t = dynamic_cast<T*>(e.get())) return t;
        return nullptr;
    }
    template <class T>
    bool TryGet(T*& out) const {
        out = TryGet<T>();
        return out != nullptr;
    }
    template <class T>
    T* Add() {
        effects.push_back(std::make_unique<T>());
        return static_cast<T*>(effects.back().get());
    }
    void CopyFrom(const VolumeProfile& other);
};

class PostProcessVolume : public Behaviour {
public:
    static constexpr const char* TypeName = "PostProcessVolume";

    bool isGlobal = true;
    float weight = 1;
    float priority = 0;
    float blendDistance = 0;
    Ref<VolumeProfile> sharedProfile;

    static void Describe(TypeTable<PostProcessVolume>& t);

    // This volume's own copy of the shared profile, made on first use (edits stay on this volume); none
    // without a shared profile.
    VolumeProfile* profile();
    bool HasInstantiatedProfile() const { return static_cast<bool>(instance_); }

private:
    std::unique_ptr<VolumeProfile> instance_;
};

// The "volumeprofile" resource kind and the volume type.
void RegisterPostProcess(Runtime& runtime);

}  // namespace engine

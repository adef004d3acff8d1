#include "engine/core/FieldCodec.h"

#include "engine/core/Layers.h"

namespace engine {

namespace detail {
bool IsJsonString(const Json& v) { return v.is_string(); }

int64_t ReadEnumName(const Json& v, EnumNameList names, LoadContext& ctx) {
    const std::string& name = v.get_ref<const std::string&>();
    std::string known;
    for (const EnumName& n : names) {
        if (name == n.name) return n.value;
        known += known.empty() ? n.name : std::string(", ") + n.name;
    }
    ctx.Fail("unknown name '" + name + "' (expected one of " + known + ", or a number)");
}
}  // namespace detail

namespace {
int LayerOfName(const Json& v, LoadContext& ctx) {
    if (!v.is_string()) ctx.Fail(std::string("expected a layer name, found ") + detail::JsonKindName(v));
    const std::string& name = v.get_ref<const std::string&>();
    int layer = Layers::NameToLayer(name);
    if (layer < 0) ctx.Fail("unknown layer '" + name + "'");
    return layer;
}
}  // namespace

void FieldCodec<LayerMask>::read(const Json& v, LayerMask& out, LoadContext& ctx) {
    if (v.is_string()) {
        out.value = Layers::Mask(LayerOfName(v, ctx));
    } else if (v.is_array()) {
        int mask = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            LoadContext at = ctx;
            at.key = ctx.key + "[" + std::to_string(i) + "]";
            mask |= Layers::Mask(LayerOfName(v[i], at));
        }
        out.value = mask;
    } else {
        int i = 0;
        FieldCodec<int>::read(v, i, ctx);
        out.value = i;
    }
}
Json FieldCodec<LayerMask>::write(const LayerMask& v) { return Json(v.value); }

void FieldCodec<Color32>::read(const Json& v, Color32& out, LoadContext& ctx) {
    if (!v.is_array() || v.size() < 3 || v.size() > 4)
        ctx.Fail("expected an array of 3 to 4 channels of 0 to 255, found " +
                 (v.is_array() ? std::to_string(v.size()) + " elements" : std::string(detail::JsonKindName(v))));
    uint8_t c[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < v.size(); ++i) {
        LoadContext at = ctx;
        at.key = ctx.key + "[" + std::to_string(i) + "]";
        FieldCodec<uint8_t>::read(v[i], c[i], at);
    }
    out = Color32(c[0], c[1], c[2], c[3]);
}
Json FieldCodec<Color32>::write(const Color32& v) { return Json::array({v.r, v.g, v.b, v.a}); }

void FieldCodec<Bounds>::read(const Json& v, Bounds& out, LoadContext& ctx) {
    CheckKeys(v, ctx, {"center", "size"});
    Vector3 center, size;
    if (auto it = v.find("center"); it != v.end()) {
        LoadContext at = At(ctx, "center");
        FieldCodec<Vector3>::read(*it, center, at);
    }
    if (auto it = v.find("size"); it != v.end()) {
        LoadContext at = At(ctx, "size");
        FieldCodec<Vector3>::read(*it, size, at);
    }
    out = Bounds(center, size);
}
Json FieldCodec<Bounds>::write(const Bounds& v) {
    Json o = Json::object();
    o["center"] = FieldCodec<Vector3>::write(v.center);
    o["size"] = FieldCodec<Vector3>::write(v.size());
    return o;
}

void FieldCodec<AnimationCurve>::read(const Json& v, AnimationCurve& out, LoadContext& ctx) {
    if (!v.is_array()) ctx.Fail(std::string("expected an array of keys, found ") + detail::JsonKindName(v));
    std::vector<Keyframe> keys(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        LoadContext at = ctx;
        at.key = ctx.key + "[" + std::to_string(i) + "]";
        const Json& k = v[i];
        Keyframe& key = keys[i];
        if (k.is_array()) {
            float f[4] = {0, 0, 0, 0};
            size_t n = 0;
            detail::ReadFloats(k, f, 2, 4, at, &n);
            if (n == 3) at.Fail("expected [time, value] or [time, value, inTangent, outTangent], found 3 numbers");
            key = Keyframe{f[0], f[1], f[2], f[3]};
            continue;
        }
        CheckKeys(k, at, {"time", "value", "inTangent", "outTangent"});
        if (!k.contains("time") || !k.contains("value")) at.Fail("a key needs \"time\" and \"value\"");
        const std::pair<const char*, float*> parts[] = {
            {"time", &key.time}, {"value", &key.value}, {"inTangent", &key.inTangent}, {"outTangent", &key.outTangent}};
        for (const auto& [name, slot] : parts)
            if (auto it = k.find(name); it != k.end()) {
                LoadContext part = At(at, name);
                FieldCodec<float>::read(*it, *slot, part);
            }
    }
    out = AnimationCurve(std::move(keys));
}
Json FieldCodec<AnimationCurve>::write(const AnimationCurve& v) {
    Json a = Json::array();
    for (const Keyframe& k : v.keys) {
        Json o = Json::object();
        o["time"] = FieldCodec<float>::write(k.time);
        o["value"] = FieldCodec<float>::write(k.value);
        o["inTangent"] = FieldCodec<float>::write(k.inTangent);
        o["outTangent"] = FieldCodec<float>::write(k.outTangent);
        a.push_back(std::move(o));
    }
    return a;
}

}  // namespace engine

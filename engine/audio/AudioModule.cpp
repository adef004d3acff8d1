/*
 * Turns JSON descriptions of clips and mixers into audio objects and makes the audio types known
 * to the engine. RegisterAudio adds the types to the registry, ties each reader to its resource
 * kind and asks the runtime for its AudioSystem, while the readers report bad input through the
 * context's Fail.
 */
#include "engine/audio/AudioModule.h"

#include <cmath>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Resources.h"
#include "engine/core/Json.h"

namespace engine {
namespace {
std::unique_ptr<Object> ReadClip(const Json& v, LoadContext& ctx) {
    CheckKeys(v, ctx, {"length"});
    LoadContext c = At(ctx, "length");
    if (!v.contains("length")) c.Fail("a clip needs its length in seconds");
    float length = 0;
    FieldCodec<float>::read(v["length"], length, c);
    // Written as a negated >= so that NaN, which fails every comparison, is refused too; infinity
    // needs the second test. A length of 0 passes.
    if (!(length >= 0) || !std::isfinite(length)) c.Fail("expected a length of 0 seconds or more");
    auto clip = std::make_unique<AudioClip>();
    clip->setLength(length);
    return clip;
}

std::unique_ptr<Object> ReadMixer(const Json& v, LoadContext& ctx) {
    CheckKeys(v, ctx, {"groups", "parameters"});
    auto mixer = std::make_unique<AudioMixer>();
    if (v.contains("groups")) {
        LoadContext c = At(ctx, "groups");
        FieldCodec<std::vector<std::string>>::read(v["groups"], mixer->groups, c);
    }
    if (v.contains("parameters")) {
        LoadContext pc = At(ctx, "parameters");
        const Json& params = v["parameters"];
        if (!params.is_object()) pc.Fail(std::string("expected an object of name: start value, found ") + detail::JsonKindName(params));
        // An empty object exposes nothing; {"volume": 0.5} exposes one parameter, volume, that
        // starts at 0.5.
        for (auto it = params.begin(); it != params.end(); ++it) {
            LoadContext c = At(pc, it.key());
            float start = 0;
            FieldCodec<float>::read(it.value(), start, c);
            mixer->Expose(it.key(), start);
        }
    }
    return mixer;
}
}  // namespace

void RegisterAudio(Runtime& runtime) {
    TypeRegistry::Add<AudioSource>();
    TypeRegistry::Add<AudioListener>();
    TypeRegistry::Add<AudioClip>();
    TypeRegistry::Add<AudioMixer>();
    Resources::RegisterKind("audioclip", ReadClip);
    Resources::RegisterKind("audiomixer", ReadMixer);
    runtime.system<AudioSystem>();
}

}  // namespace engine

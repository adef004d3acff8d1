#pragma once
// Internal: the audio facility of one runtime: live sources and listeners, temporary one-shot objects,
// clips made in code, and the record of every sound. Game code uses Audio.h.
#include <deque>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/loop/Runtime.h"

namespace engine {

class AudioSystem : public RuntimeSystem {
public:
    std::vector<Ref<AudioSource>> sources;
    std::vector<Ref<AudioListener>> listeners;
    std::vector<Ref<AudioSource>> temporary;  // made by PlayClipAtPoint; destroyed when silent
    std::deque<SoundRecord> records;
    std::vector<std::unique_ptr<AudioClip>> clips;
    int enabledListeners = 0;

    void Record(SoundRecord r);
    // Settles every source against the clock, retires finished temporary sources, checks the listeners.
    void OnRender() override;
};

// The system of the current runtime (made on first use unless create is false), or none outside any runtime.
AudioSystem* CurrentAudioSystem(bool create = true);

}  // namespace engine

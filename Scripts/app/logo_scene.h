#pragma once
// The logo scene's controller: shows the animated logo while analytics start, consent is gathered, the ad
// service starts and the progress record loads; then hands the chosen scene to the intro.
#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"

class OnlineIntroManager;

class logo_scene : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "logo_scene";
    static constexpr int TUTORIAL_END_INDEX = 8;

    float logo_time = 3;
    engine::Ref<engine::SceneObject> glow_KAVRI;
    engine::Ref<engine::SceneObject> sparks_KAVRI;
    engine::Ref<engine::SceneObject> glow_Vessik;
    engine::Ref<engine::SceneObject> sparks_Vessik;
    engine::Ref<OnlineIntroManager> IntroManager;
    float logoPausedDuration = 0;

    void Start() override;
    engine::Routine LoadScene(int sceneID);
    void KavriEffects();
    void VessikEffects();

    // A developer start: the scene loaded once the start-up is done, in place of the one it chooses; -1 none.
    static inline int developerStartScene = -1;
    static void ResetStatics() { developerStartScene = -1; }

    // The scene chosen by the start-up, for tests; -1 until chosen.
    int chosenScene() const { return chosenScene_; }

    static void Describe(engine::TypeTable<logo_scene>& t);

private:
    engine::Routine StartUp();
    int chosenScene_ = -1;
};

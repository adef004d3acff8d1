// The hero's animator content and what it reaches: every parameter, layer and state the code names, every
// relay event fired from the shipped clips landing on its operation, and the two state hooks.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "HeroTestSupport.h"
#include "Scripts/items/Equip.h"
#include "Scripts/player/ChangeWeaponStateBehaviour.h"
#include "Scripts/player/EndOfAttackBehaviour.h"
#include "Scripts/player/playerAudio.h"
#include "Scripts/player/player_controller_helper.h"
#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using namespace engine;
using test::HeroTest;
using test::kFramesPerSecond;

namespace {

// Checks the shipped animator content against the names the code uses, then fires clip events and
// runs states to see which operation each one reaches. BuildRecordingHero assembles a bare player
// whose overrides note their calls instead of acting; other tests enter the level with the real
// hero. An event goes from the Animator to the relay on the model, and from there to the hero or
// his Equip. kRelay is the table that both the content check and the firing tests go by. In the
// recording rig time moves only through anim->Update, so a test knows exactly how far into a clip
// it is.
const char* const kSets[] = {"Animators/Kavri_Unarmed", "Animators/Kavri_Axe", "Animators/Kavri_Underwater",
                             "Animators/Kavri_Crossbow", "Animators/Kavri_Underwater_Crossbow"};

// The relay's events and the operation each lands on.
const std::map<std::string, std::string> kRelay = {
    {"EndIdleVariant", "EndIdleVariant"},
    {"AttackStart", "AttackStart"},
    {"Attack", "Attack"},
    {"AttackEnd", "AttackEnd"},
    {"SetWeaponSlashOn", "SetWeaponSlashOn"},
    {"SetWeaponSlashOff", "SetWeaponSlashOff"},
    {"CameraShake", "CameraShake"},
    {"StoneHit", "StoneHit"},
    {"IntroAnimsFinished", "IntroAnimsFinished"},
    {"PlayTriggerObjectAnimation", "PlayTriggerObjectAnimation"},
    {"ToolRotationBack", "ToolRotationBack"},
    {"UseToolEnd", "UseToolEnd"},
    {"OpenEndGate", "OpenEndGate"},
    {"DamageOff", "DamageOff"},
    {"Left_Foot_Effect", "Left_Foot_Effect"},
    {"Right_Foot_Effect", "Right_Foot_Effect"},
    {"DefendStepBack", "DefendStepBack"},
    {"DefendStepBackEnd", "DefendStepBackEnd"},
    {"LoopingOff", "LoopingOff"},
    {"SetWeapon", "Equip.SetWeapon"},
    {"FireCrossbowArrow", "FireCrossbowArrow"},
    {"PickupAttach", "PickupAttach"},
    {"PickupFinish", "PickupFinish"},
};

// A hero that writes down which of his operations were called, in order.
class RecordingHero : public playerController {
public:
    // Nothing in this class empties the lists. A test clears them before the step it wants to look
    // at.
    std::vector<std::string> calls;
    // Kept apart because calls holds names alone; it lets a test compare the index with the
    // event's integer parameter.
    std::vector<int> slashIndices;
    // None of the overrides calls the base class, so a recorded event leaves the hero's state as
    // it was. AttackEnd, for example, does not touch attacking here; tests of real effects use the
    // level's hero.
    void EndIdleVariant() override { calls.push_back("EndIdleVariant"); }
    void AttackStart() override { calls.push_back("AttackStart"); }
    void Attack() override { calls.push_back("Attack"); }
    void AttackEnd() override { calls.push_back("AttackEnd"); }
    void SetWeaponSlashOn(int index) override {
        calls.push_back("SetWeaponSlashOn");
        slashIndices.push_back(index);
    }
    void SetWeaponSlashOff() override { calls.push_back("SetWeaponSlashOff"); }
    void CameraShake() override { calls.push_back("CameraShake"); }
    void StoneHit() override { calls.push_back("StoneHit"); }
    void IntroAnimsFinished() override { calls.push_back("IntroAnimsFinished"); }
    void PlayTriggerObjectAnimation() override { calls.push_back("PlayTriggerObjectAnimation"); }
    void ToolRotationBack() override { calls.push_back("ToolRotationBack"); }
    void UseToolEnd() override { calls.push_back("UseToolEnd"); }
    void OpenEndGate() override { calls.push_back("OpenEndGate"); }
    void DamageOff() override { calls.push_back("DamageOff"); }
    void Left_Foot_Effect() override { calls.push_back("Left_Foot_Effect"); }
    void Right_Foot_Effect() override { calls.push_back("Right_Foot_Effect"); }
    void DefendStepBack() override { calls.push_back("DefendStepBack"); }
    void DefendStepBackEnd() override { calls.push_back("DefendStepBackEnd"); }
    void LoopingOff() override { calls.push_back("LoopingOff"); }
    void FireCrossbowArrow() override { calls.push_back("FireCrossbowArrow"); }
    void PickupAttach() override { calls.push_back("PickupAttach"); }
    void PickupFinish() override { calls.push_back("PickupFinish"); }
};

// Nothing is built in advance: each test chooses the recording rig, a loose model, plain content
// or the entered level. The Refs below are filled by BuildRecordingHero and mean nothing in tests
// that don't call it. A test that builds the rig in a loop ends each pass with Leave.
class HeroAnimation : public HeroTest {
protected:
    // The recording hero with his equipment, and a model child carrying the shipped controller, the relay and
    // the player sounds.
    void BuildRecordingHero() {
        rt = test::MakeRuntime(test::ShippedContent());
        SceneObject* player = CreateObject("Player");
        recorder = player->AddComponent<RecordingHero>();
        equip = player->AddComponent<Equip>();
        SceneObject* model = CreateObject("Kavri_Model");
        // The model is placed under the player before the relay is added. In this arrangement the
        // relay ends up linked to this hero and his Equip, whereas the loose model in
        // TheRelayWithoutAHeroDropsItsEvents gets no hero.
        model->transform().SetParent(&player->transform());
        anim = model->AddComponent<Animator>();
        anim->setRuntimeAnimatorController(Resources::Load<RuntimeAnimatorController>("Animators/Kavri"));
        relay = model->AddComponent<player_controller_helper>();
        auto* effects = model->AddComponent<AudioSource>();
        // Keeps the source from starting a sound by itself, which would upset the count of plays
        // around each fired event.
        effects->playOnAwake = false;
        audio = model->AddComponent<playerAudio>();
        audio->audioPlayer = effects;
        // A failed ASSERT in a helper leaves only the helper, so the calling test would still run
        // on after it.
        ASSERT_TRUE(anim->hasController());
    }
    // Every clip that plays in any of the hero's animation sets.
    static std::vector<AnimationClip*> ShippedClips() {
        // A clip shared by several sets is listed once, so its events are fired and counted once.
        // The order is that of first sight, with the base controller's clips ahead of the sets'.
        std::vector<AnimationClip*> all;
        auto add = [&](RuntimeAnimatorController* c) {
            for (AnimationClip* clip : c->animationClips())
                if (std::find(all.begin(), all.end(), clip) == all.end()) all.push_back(clip);
        };
        add(Resources::Load<RuntimeAnimatorController>("Animators/Kavri"));
        for (const char* set : kSets) add(Resources::Load<RuntimeAnimatorController>(set));
        return all;
    }

    Ref<RecordingHero> recorder;
    Ref<Equip> equip;
    Ref<Animator> anim;
    Ref<player_controller_helper> relay;
    Ref<playerAudio> audio;
};

}  // namespace

// ---------------------------------------------------------------- the controller's content

TEST_F(HeroAnimation, EveryParameterTheHeroNamesExists) {
    // The runtime with its content is enough here; no hero or level is needed to look into a
    // controller.
    rt = test::MakeRuntime(test::ShippedContent());
    auto* base = Resources::Load<AnimatorController>("Animators/Kavri");
    ASSERT_NE(base, nullptr);
    const std::map<std::string, AnimatorParameterType> wanted = {
        {"speed", AnimatorParameterType::Float},         {"RandomAttack", AnimatorParameterType::Float},
        {"idle_Index", AnimatorParameterType::Float},    {"ChangeWeaponSpeed", AnimatorParameterType::Float},
        {"IsAttack", AnimatorParameterType::Bool},       {"IsDead", AnimatorParameterType::Bool},
        {"isMoving", AnimatorParameterType::Bool},       {"isfalling", AnimatorParameterType::Bool},
        {"islooping", AnimatorParameterType::Bool},      {"IsAttack2", AnimatorParameterType::Trigger},
        {"Kick", AnimatorParameterType::Trigger},        {"Loop", AnimatorParameterType::Trigger},
        {"DefendHit", AnimatorParameterType::Trigger},   {"DefendStepBack", AnimatorParameterType::Trigger},
        {"IsDamage", AnimatorParameterType::Trigger},    {"Respawn", AnimatorParameterType::Trigger},
        {"Drink", AnimatorParameterType::Trigger},       {"CrossbowReload", AnimatorParameterType::Trigger},
        {"ChangeWeapon", AnimatorParameterType::Trigger}, {"UsingTool", AnimatorParameterType::Trigger},
        {"UsingKey", AnimatorParameterType::Trigger},    {"UsingValve", AnimatorParameterType::Trigger},
        {"Pickup", AnimatorParameterType::Trigger},      {"Activate_Teleport", AnimatorParameterType::Trigger},
        {"JumpInWater", AnimatorParameterType::Trigger}, {"RotateLeft", AnimatorParameterType::Trigger},
        {"RotateRight", AnimatorParameterType::Trigger},
    };
    for (const auto& [name, type] : wanted) {
        // A missing name gives a negative index. The ASSERT has to stop the test there, since -1
        // cast to size_t would index far beyond the parameters.
        int i = base->FindParameter(name);
        ASSERT_GE(i, 0) << name;
        EXPECT_EQ(base->parameters[static_cast<size_t>(i)].type, type) << name;
    }
    // These defaults matter beyond this test: 2 is where the idle variation starts from, and 1 is
    // the speed that the weapon change hook puts back when its state is left.
    EXPECT_FLOAT_EQ(base->parameters[static_cast<size_t>(base->FindParameter("idle_Index"))].defaultFloat, 2) << "the plain idle";
    EXPECT_FLOAT_EQ(base->parameters[static_cast<size_t>(base->FindParameter("ChangeWeaponSpeed"))].defaultFloat, 1);
}

TEST_F(HeroAnimation, LayersStatesAndHooksWhereTheCodeExpectsThem) {
    rt = test::MakeRuntime(test::ShippedContent());
    auto* base = Resources::Load<AnimatorController>("Animators/Kavri");
    ASSERT_NE(base, nullptr);
    // An ASSERT, because the loop below indexes all eight entries. The order counts as much as the
    // names: the tests here address layers by number, such as 2 for Pain and 7 for Change_Weapon.
    ASSERT_EQ(base->layers.size(), 8u) << "base, then layers 1 to 7";
    const char* layerNames[] = {"Base Layer", "Defend", "Pain", "Idle_Variations", "Drink", "Crossbow_Hold", "Crossbow_Aim",
                                "Change_Weapon"};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(base->layers[i].name, layerNames[i]);
    for (const char* state : {"Idle", "laying_idle", "stand_up_intro", "CrossbowReload"})
        EXPECT_GE(base->layers[0].FindState(state), 0) << state;
    // The melee attack states carry the attack-end hook; the weapon change its hook.
    for (const AnimatorState& s : base->layers[0].states) {
        // The comparison works in both directions: a state whose name starts with "Attack_" must
        // have the hook as its first behaviour, and no other state may. Special_Attack does not
        // start with that prefix, so it is expected to go without.
        bool melee = s.name.rfind("Attack_", 0) == 0;
        bool hooked = !s.behaviours.empty() && dynamic_cast<EndOfAttackBehaviour*>(s.behaviours[0].get());
        EXPECT_EQ(hooked, melee) << s.name;
    }
    int change = base->layers[7].FindState("ChangeWeapon");
    ASSERT_GE(change, 0);
    const AnimatorState& cw = base->layers[7].states[static_cast<size_t>(change)];
    ASSERT_EQ(cw.behaviours.size(), 1u);
    EXPECT_NE(dynamic_cast<ChangeWeaponStateBehaviour*>(cw.behaviours[0].get()), nullptr);
    // speedParameter is an index into the controller's parameters, so it is compared with the
    // looked-up index. This ties the pace of the change to the float that the hook resets on exit.
    EXPECT_EQ(cw.speedParameter, base->FindParameter("ChangeWeaponSpeed"));
    // Every set overrides the same state machine and plays a "crossbow_reload" clip.
    for (const char* set : kSets) {
        auto* o = Resources::Load<AnimatorOverrideController>(set);
        ASSERT_NE(o, nullptr) << set;
        // Compared by pointer: each set has to refer to the very controller loaded above. Only
        // then do the parameter, layer and state checks in this test and the one before hold for
        // all five sets.
        EXPECT_EQ(o->baseController(), base) << set;
        EXPECT_NE(o->FindClip("crossbow_reload"), nullptr) << set;
        EXPECT_GT(o->overridesCount(), 0) << set;
    }
    // Read last, so that errors raised while loading the sets are counted too.
    EXPECT_EQ(rt->contentErrors(), 0);
}

TEST_F(HeroAnimation, EachTriggerLeadsToItsState) {
    struct Case {
        const char* trigger;
        int layer;
        const char* state;
    };
    const Case cases[] = {
        {"Kick", 0, "Kick"},           {"Loop", 0, "Roll"},
        {"UsingTool", 0, "Using_Tool"}, {"UsingKey", 0, "Using_Key"},
        {"UsingValve", 0, "Using_Valve"}, {"Pickup", 0, "Pickup"},
        {"Activate_Teleport", 0, "Activate_Teleport"}, {"JumpInWater", 0, "Jump_In_Water"},
        {"RotateLeft", 0, "Rotate_Left"}, {"RotateRight", 0, "Rotate_Right"},
        {"CrossbowReload", 0, "CrossbowReload"}, {"Respawn", 0, "Respawn"},
        {"DefendHit", 1, "Defend_Hit"}, {"DefendStepBack", 1, "Defend_Step_Back"},
        {"IsDamage", 2, "Hurt"},        {"Drink", 4, "Drinking"},
        {"ChangeWeapon", 7, "ChangeWeapon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        // Each trigger gets a fresh rig, because a state entered by the previous one would change
        // where the next transition starts.
        BuildRecordingHero();
        // A step of zero length lets the machine settle in its first states before the trigger is
        // set.
        anim->Update(0);
        anim->SetTrigger(c.trigger);
        anim->Update(0.05f);
        AnimatorStateInfo next = anim->GetNextAnimatorStateInfo(c.layer);
        AnimatorStateInfo now = anim->GetCurrentAnimatorStateInfo(c.layer);
        // After 0.05 s a short blend may be over while a longer one still runs, so the state may
        // show up as the current or as the next one.
        EXPECT_TRUE(next.IsName(c.state) || now.IsName(c.state)) << now.name << " / " << next.name;
        Leave();
    }
}

TEST_F(HeroAnimation, RandomAttackPicksTheBlow) {
    struct Case {
        float randomAttack;
        const char* state;
    };
    // The numbers sit 0.1 above the drawn index, as the hero writes them: a draw of 2 becomes 2.1
    // and picks Attack_Fast_2. Only the first entry has to name Case, which gives the whole list
    // its type.
    for (Case c : {Case{1.1f, "Attack_Fast_1"}, {2.1f, "Attack_Fast_2"}, {5.1f, "Attack_Medium_1"}, {6.1f, "Attack_Medium_2"},
                   {9.1f, "Attack_Large"}, {11, "Special_Attack"}}) {
        SCOPED_TRACE(c.state);
        BuildRecordingHero();
        anim->Update(0);
        // The float is set ahead of the trigger, so the transition taken in the next update
        // already sees the chosen blow.
        anim->SetFloat("RandomAttack", c.randomAttack);
        anim->SetTrigger("IsAttack2");
        anim->Update(0.05f);
        // Stricter than the trigger test above: only the next state is looked at, so the blend
        // into the blow must still be running after 0.05 s.
        EXPECT_TRUE(anim->GetNextAnimatorStateInfo(0).IsName(c.state)) << anim->GetNextAnimatorStateInfo(0).name;
        Leave();
    }
}

// ---------------------------------------------------------------- the relay

TEST_F(HeroAnimation, TheClipsCarryEveryRelayEventButTheBoltsOwn) {
    rt = test::MakeRuntime(test::ShippedContent());
    // A set, since the same event name occurs on many clips and only its presence matters here.
    std::set<std::string> carried;
    for (AnimationClip* clip : ShippedClips())
        for (const auto& e : clip->events) carried.insert(e->functionName);
    for (const auto& [event, op] : kRelay) {
        // This entry stays in kRelay although no clip carries it, because the relay must still
        // accept it by name.
        if (event == "FireCrossbowArrow") {
            EXPECT_FALSE(carried.count(event)) << "the aim's end fires the bolt";
        } else {
            EXPECT_TRUE(carried.count(event)) << event << " is on no clip";
        }
    }
    // Nothing else on the clips but the player sounds' own.
    for (const std::string& name : carried) EXPECT_TRUE(kRelay.count(name) || name == "PlaySound") << name;
}

TEST_F(HeroAnimation, EveryRelayEventFromTheShippedClipsReachesItsOperation) {
    LogCapture log;
    BuildRecordingHero();
    ASSERT_EQ(relay->playerController.get(), recorder.get());
    ASSERT_EQ(relay->equip.get(), equip.get());
    std::set<std::string> reached;
    int events = 0;
    for (AnimationClip* clip : ShippedClips()) {
        for (const auto& e : clip->events) {
            SCOPED_TRACE(clip->name() + ": " + e->functionName);
            ++events;
            recorder->calls.clear();
            recorder->slashIndices.clear();
            // Raised before every event, so that a SetWeapon event has something to take. Equip is
            // the real component and records nothing, so the flag going down is the evidence.
            equip->setWeaponPending = true;
            size_t plays = Audio::plays().size();
            // Fired straight from the clip's data without playing the clip. Every single event is
            // tried, not just one per name, because the parameters can differ from clip to clip.
            anim->FireEvent(*e);
            if (e->functionName == "PlaySound") {
                ASSERT_EQ(Audio::plays().size(), plays + 1) << "the player sounds play it";
                EXPECT_NE(Audio::plays().back().clip, "");
                // The sounds are no part of the relay table, so they must not go on to the lookup
                // or be counted in reached.
                continue;
            }
            auto it = kRelay.find(e->functionName);
            ASSERT_NE(it, kRelay.end());
            if (it->second == "Equip.SetWeapon") {
                EXPECT_FALSE(equip->setWeaponPending) << "the equipment took the change";
                EXPECT_TRUE(recorder->calls.empty());
            } else {
                // Exactly one call: zero would mean a dropped event, two that it reached the hero
                // by more than one way.
                ASSERT_EQ(recorder->calls.size(), 1u);
                EXPECT_EQ(recorder->calls[0], it->second);
                if (it->second == "SetWeaponSlashOn") {
                    EXPECT_EQ(recorder->slashIndices, std::vector<int>{e->intParameter});
                }
            }
            reached.insert(e->functionName);
        }
    }
    // Guards against a pass without content: with no clips loaded, the loops above would check
    // nothing and still succeed.
    EXPECT_GT(events, 40);
    // The table has 23 entries, so 22 distinct events must have been reached.
    EXPECT_EQ(reached.size(), kRelay.size() - 1) << "all but the bolt";
    for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(HeroAnimation, TheRelayWithoutAHeroDropsItsEvents) {
    rt = test::MakeRuntime(test::ShippedContent());
    SceneObject* model = CreateObject("Loose_Model");
    auto* helper = model->AddComponent<player_controller_helper>();
    EXPECT_EQ(helper->playerController.get(), nullptr);
    // InvokeMethod must find the method and return true even though there is no hero to pass the
    // event on to. The same integer argument is offered to every method, whether it takes one or
    // not.
    for (const auto& [event, op] : kRelay) EXPECT_TRUE(InvokeMethod(*helper, event, MessageArg{1})) << event;
}

// ---------------------------------------------------------------- the state hooks

TEST_F(HeroAnimation, AttackEndsOncePerEntryAt70PercentAndNotWhenLeftEarlier) {
    BuildRecordingHero();
    anim->Update(0);
    const float length = 0.6f;  // Attack_Fast_1
    // A fresh entry into the state, played on to the given fraction of it in steps of 0.01 s.
    auto play = [&](float until) {
        // Passing through Idle makes the following Play a real new entry, which is what arms the
        // hook again.
        anim->Play("Idle", 0, 0);
        anim->Update(0.01f);
        // Cleared only after the Idle step, so anything called while the previous attack was being
        // left does not count for this entry.
        recorder->calls.clear();
        anim->Play("Attack_Fast_1", 0, 0);
        anim->Update(0);
        // The cast cuts off: 0.69 * 0.6 / 0.01 is 41.4, so 41 steps are played and the clip stands
        // at 0.41 s, or 0.683. The small addend keeps a product that lands just under a whole
        // number, such as 47.9999, from losing a step.
        int steps = static_cast<int>(until * length / 0.01f + 1e-3f);
        for (int i = 0; i < steps; ++i) anim->Update(0.01f);
        // Returned as a copy, so clearing the recorder later leaves the caller's list alone.
        return recorder->calls;
    };
    // Through 0.69: the clip's own events, no end yet.
    EXPECT_EQ(play(0.69f), (std::vector<std::string>{"AttackStart", "SetWeaponSlashOn", "Attack", "SetWeaponSlashOff"}));
    // On to 0.9 in the same pass: the hook ends it once, then nothing more before the clip's own end.
    recorder->calls.clear();
    // 41 steps plus these 13 make 0.54 s, which is 0.9 of the clip. The hook's point at 0.7, or
    // 0.42 s, lies in between.
    for (int i = 0; i < 13; ++i) anim->Update(0.01f);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"AttackEnd", "SetWeaponSlashOff"}));
    recorder->calls.clear();
    // Now at 0.58 s, beyond the clip's event at 0.57 s. One full blow therefore calls AttackEnd
    // twice, and the hero's version has to bear the second call.
    anim->Update(0.04f);  // past 0.95: the clip's own end event
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"AttackEnd"}));
    // A new entry ends once more.
    std::vector<std::string> again = play(0.8f);
    // 0.8 is 0.48 s, short of the clip's own end event, so the single AttackEnd is the hook's.
    EXPECT_EQ(std::count(again.begin(), again.end(), "AttackEnd"), 1);
    // Left at half way: nothing ends it.
    std::vector<std::string> early = play(0.5f);
    anim->Play("Idle", 0, 0);
    // Half a second would have carried the attack from 0.3 s past its 0.42 s mark, had the state
    // still been running.
    for (int i = 0; i < 50; ++i) anim->Update(0.01f);
    EXPECT_EQ(std::count(early.begin(), early.end(), "AttackEnd"), 0);
    EXPECT_EQ(std::count(recorder->calls.begin(), recorder->calls.end(), "AttackEnd"), 0);
}

TEST_F(HeroAnimation, TheHookEndsTheRealHerosAttack) {
    Store(Record());
    Enter();
    Settle();
    Animator* a = hero->myAnim.get();
    // The flag, the animator bool and the slash effect are set by hand, as no real blow is
    // started. Each must be undone by the time the state has passed 0.7.
    hero->attacking = true;
    a->SetBool("IsAttack", true);
    hero->weaponSlashVFX[0]->SetActive(true);
    a->Play("Attack_Medium_1", 0, 0.65f);  // past its own slash-off, before 0.7
    Frames(1);
    ASSERT_TRUE(hero->attacking);
    Frames(kFramesPerSecond / 8);
    EXPECT_FALSE(hero->attacking);
    EXPECT_FALSE(a->GetBool("IsAttack"));
    EXPECT_FALSE(hero->weaponSlashVFX[0]->activeSelf());
}

TEST_F(HeroAnimation, WeaponChangeExitWithAndWithoutAPendingWeapon) {
    for (bool pending : {true, false}) {
        SCOPED_TRACE(pending ? "pending" : "not pending");
        BuildRecordingHero();
        anim->Update(0);
        const int layer = 7;
        anim->SetLayerWeight(layer, 1);
        // Weight 1 and speed 2 both differ from the values expected after the exit, so the checks
        // below can't pass on untouched defaults.
        anim->SetFloat("ChangeWeaponSpeed", 2);
        anim->SetTrigger("ChangeWeapon");
        anim->Update(0.01f);
        auto hooks = anim->GetBehaviours(layer, "ChangeWeapon");
        ASSERT_EQ(hooks.size(), 1u);
        auto* hook = dynamic_cast<ChangeWeaponStateBehaviour*>(hooks[0]);
        ASSERT_NE(hook, nullptr);
        EXPECT_EQ(hook->_equip.get(), equip.get()) << "found on entry";
        // The clip's own swap event has passed by the time the state is left; what waits then is the case.
        for (int i = 0; i < 30; ++i) anim->Update(0.01f);
        ASSERT_TRUE(anim->GetCurrentAnimatorStateInfo(layer).IsName("ChangeWeapon"));
        // Set only after the clip's SetWeapon event has gone by, so it is the exit from the state
        // that has to clear it. In the other case nothing waits and the flag simply stays down.
        equip->setWeaponPending = pending;
        // The bound keeps a state that never ends from hanging the test; the ASSERT that follows
        // then reports it.
        for (int i = 0; i < 100 && anim->GetCurrentAnimatorStateInfo(layer).IsName("ChangeWeapon"); ++i) anim->Update(0.01f);
        ASSERT_FALSE(anim->GetCurrentAnimatorStateInfo(layer).IsName("ChangeWeapon"));
        EXPECT_FLOAT_EQ(anim->GetLayerWeight(layer), 0);
        EXPECT_FLOAT_EQ(anim->GetFloat("ChangeWeaponSpeed"), 1);
        EXPECT_FALSE(equip->setWeaponPending) << "a waiting change is built on the way out";
        Leave();
    }
}

TEST_F(HeroAnimation, WeaponChangeWithoutEquipmentOnlyResetsTheLayer) {
    rt = test::MakeRuntime(test::ShippedContent());
    SceneObject* model = CreateObject("Model");
    auto* a = model->AddComponent<Animator>();
    a->setRuntimeAnimatorController(Resources::Load<RuntimeAnimatorController>("Animators/Kavri"));
    a->Update(0);
    a->SetLayerWeight(7, 1);
    a->SetFloat("ChangeWeaponSpeed", 2);
    a->SetTrigger("ChangeWeapon");
    // Two seconds, enough to enter and leave the state. With no Equip above the model, the hook
    // has to do without it and still reset the weight and speed.
    for (int i = 0; i < 200; ++i) a->Update(0.01f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(7), 0);
    EXPECT_FLOAT_EQ(a->GetFloat("ChangeWeaponSpeed"), 1);
}

// ---------------------------------------------------------------- the relay on the real hero

TEST_F(HeroAnimation, RelayEventsInTheHerosOwnScopeTakeEffect) {
    Store(Record());
    Enter();
    Settle();
    Animator* a = hero->myAnim.get();
    // Builds an event by hand, so the effect on the real hero is tested apart from what the clips
    // carry.
    auto fire = [&](const char* name, int i = 0) {
        AnimationEvent e;
        e.functionName = name;
        e.intParameter = i;
        a->FireEvent(e);
    };
    fire("SetWeaponSlashOn", 1);
    EXPECT_TRUE(hero->weaponSlashVFX[1]->activeSelf());
    fire("SetWeaponSlashOff", 1);
    EXPECT_FALSE(hero->weaponSlashVFX[1]->activeSelf());
    hero->attacking = true;
    fire("AttackEnd");
    EXPECT_FALSE(hero->attacking);
    auto footsteps = [&] {
        int n = 0;
        // Counts living objects by clone name, because the list may still hold objects that have
        // been destroyed.
        for (const auto& o : rt->allObjects())
            if (o->alive() && o->name() == "Footstep_Effect(Clone)") ++n;
        return n;
    };
    fire("Left_Foot_Effect");
    fire("Right_Foot_Effect");
    EXPECT_EQ(footsteps(), 2);
    Frames(kFramesPerSecond);
    EXPECT_EQ(footsteps(), 2);
    // Together with the second before, this is two frames past 2 s, which leaves room for the
    // removal itself.
    Frames(kFramesPerSecond + 2);
    EXPECT_EQ(footsteps(), 0) << "gone after 2 s";
    ScriptedRandom pick;
    // The queued 0 fixes which variation is drawn, so the blend from 2 has a known goal.
    pick.QueueInt(0);
    Random::SetSource(&pick);
    a->SetFloat("idle_Index", 2);
    fire("EndIdleVariant");
    Frames(kFramesPerSecond);
    // pick is a local object and Random holds a pointer to it, so the source must be replaced
    // before the test returns.
    Random::Reset();
    EXPECT_FLOAT_EQ(a->GetFloat("idle_Index"), 0) << "an idle variation toward the index drawn";
}

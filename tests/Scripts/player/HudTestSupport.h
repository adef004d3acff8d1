#pragma once
// The HUD of the shipped stand-in level: the placed Canvas template in scene 3, entered from a stored record.
#include <string>

#include "HeroTestSupport.h"
#include "Scripts/player/GUIMover.h"
#include "Scripts/player/GUIcontroller.h"
#include "engine/ui/UIRect.h"

namespace test {

class HudTest : public HeroTest {
protected:
    void Enter(bool loadRecord = true) {
        HeroTest::Enter(loadRecord);
        engine::SceneObject* canvas = engine::FindObject("Canvas");
        ASSERT_NE(canvas, nullptr);
        gui = canvas->GetComponent<GUIcontroller>();
        ASSERT_NE(gui.get(), nullptr);
    }
    void TearDown() override {
        gui = nullptr;
        playerController::controlType = ControlType::Player;
        HeroTest::TearDown();
    }
    // An object of the HUD by its path under "Canvas".
    static engine::SceneObject* Hud(const std::string& path) {
        engine::SceneObject* canvas = engine::FindObject("Canvas");
        engine::Transform* t = canvas ? canvas->transform().Find(path) : nullptr;
        EXPECT_NE(t, nullptr) << "Canvas/" << path;
        return t ? &t->sceneObject() : nullptr;
    }
    static GUIMover* MoverOf(engine::RectTransform* r) { return r ? r->GetComponent<GUIMover>() : nullptr; }
    static bool Active(engine::RectTransform* r) { return r && r->sceneObject().activeSelf(); }
    // The slide last sent to the panel: "GuiHide", "GuiUnHide", or "none" since the last Rest (or its
    // creation, for a panel not placed at the origin). A slide that arrived at once still counts.
    static std::string Sliding(engine::RectTransform* r) {
        GUIMover* m = MoverOf(r);
        if (!m) return "none";
        if (m->hiding) return "GuiHide";
        return m->destination == m->StartPosition ? "GuiUnHide" : "none";
    }
    // Marks the panel's slide as stopped where it is, so the next call can be seen.
    static void Rest(engine::RectTransform* r) {
        if (GUIMover* m = MoverOf(r)) {
            m->ismoving = m->hiding = false;
            m->destination = kRested;
        }
    }
    static constexpr engine::Vector2 kRested{-99999, -99999};

    // Frames until the context-panel slide is over, and the one after, which holds the panel in place.
    void SlideOver() {
        for (int i = 0; i < 6 * kFramesPerSecond && gui->ChestOpenPanelMoving; ++i) Frames(1);
        ASSERT_FALSE(gui->ChestOpenPanelMoving) << "the slide did not end";
        Frames(1);
    }

    engine::Ref<GUIcontroller> gui;
};

}  // namespace test

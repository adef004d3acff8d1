#pragma once
// The slide of one UI panel between where it was placed and a second position set in the editor. GuiHide
// goes to the second position (for pop-ups that is on screen), GuiUnHide back. Slides run on unscaled time,
// and only while the panel's object is active.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UIRect.h"

class GUIMover : public engine::Behaviour {
public:
    static constexpr const char* TypeName = "GUIMover";
    using Vector2 = engine::Vector2;

    float StartPosition_X = 0;
    float StartPosition_Y = 0;
    Vector2 yVelocity;  // both axes, despite the name
    Vector2 StartPosition;
    Vector2 HidePosition;
    engine::Ref<engine::RectTransform> rectTrans;
    float HidePosition_X = 0;
    float HidePosition_Y = 0;
    float MoveTime = 0;
    bool freezeTime = false;  // stop time when a GuiHide slide arrives
    Vector2 destination;
    bool ismoving = false;
    bool hiding = false;

    class UIAnchorCheck {
    public:
        // Whether the rectangle's centre lies inside its parent's rectangle; false when the parent is no UI
        // rectangle.
        static bool IsCenterInsideParent(const engine::RectTransform* rect);
    };

    void GuiHide();
    void GuiUnHide();

    void Awake() override;
    void Update() override;

    static void Describe(engine::TypeTable<GUIMover>& t) {
        t.Field("HidePosition_X", &GUIMover::HidePosition_X)
            .Field("HidePosition_Y", &GUIMover::HidePosition_Y)
            .Field("MoveTime", &GUIMover::MoveTime)
            .Field("freezeTime", &GUIMover::freezeTime)
            .Field("ismoving", &GUIMover::ismoving)
            .Field("hiding", &GUIMover::hiding)
            .Message("GuiHide", &GUIMover::GuiHide)
            .Message("GuiUnHide", &GUIMover::GuiUnHide);
    }
};

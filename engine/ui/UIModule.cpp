#include "engine/ui/UIModule.h"

#include "engine/content/Content.h"
#include "engine/input/InputState.h"
#include "engine/rendering/RenderSystem.h"
#include "engine/content/Resources.h"
#include "engine/rendering/Screen.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIEvents.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScroll.h"
#include "engine/ui/UIText.h"
#include "engine/core/Json.h"

namespace engine {

void RegisterUI(Runtime& runtime) {
    TypeRegistry::Add<RectTransform>();
    TypeRegistry::Add<Canvas>();
    TypeRegistry::Add<CanvasScaler>();
    TypeRegistry::Add<CanvasGroup>();
    TypeRegistry::Add<Sprite>();
    TypeRegistry::Add<Graphic>();
    TypeRegistry::Add<Image>();
    TypeRegistry::Add<RawImage>();
    TypeRegistry::Add<Mask>();
    TypeRegistry::Add<RectMask2D>();
    TypeRegistry::Add<Text>();
    TypeRegistry::Add<LegacyText>();
    TypeRegistry::Add<Selectable>();
    TypeRegistry::Add<Button>();
    TypeRegistry::Add<PointerBindings>();
    TypeRegistry::Add<Toggle>();
    TypeRegistry::Add<ToggleGroup>();
    TypeRegistry::Add<Slider>();
    TypeRegistry::Add<InputField>();
    TypeRegistry::Add<ScrollView>();
    TypeRegistry::Add<LayoutElement>();
    TypeRegistry::Add<HorizontalLayoutGroup>();
    TypeRegistry::Add<VerticalLayoutGroup>();
    TypeRegistry::Add<GridLayoutGroup>();
    TypeRegistry::Add<ContentSizeFitter>();

    Resources::RegisterKind("sprite", [](const Json& value, LoadContext& ctx) -> std::unique_ptr<Object> {
        auto s = std::make_unique<Sprite>();
        s->setTypeInfo(&TypeOf<Sprite>());
        content::ReadFields(*s, value, ctx);
        return s;
    });

    // Made now, not on first use: systems must exist before the frame loop walks them. Input samples first.
    InputSystem& input = runtime.system<InputSystem>();
    runtime.system<UIEventSystem>();
    UISystem& ui = runtime.system<UISystem>();
    ui.attach(runtime);
    // The UI lays out against the rendering's screen; reading it never creates the render system here,
    // since the UI pass runs while the frame walks the systems.
    ui.screenSizeSource = [] {
        if (RenderSystem* rs = CurrentRenderSystem(false))
            return Vector2(static_cast<float>(rs->state.screen.width), static_cast<float>(rs->state.screen.height));
        return Vector2(static_cast<float>(Screen::kDefaultWidth), static_cast<float>(Screen::kDefaultHeight));
    };
    // A script's click runs with the frame's other game calls, not inside the input sampling.
    input.clickHandler = [](const std::string& path) {
        Runtime::current().Post([path] { ClickButtonAtPath(path); });
    };
}

}  // namespace engine

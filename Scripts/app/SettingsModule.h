#pragma once
namespace engine {
class Runtime;
}

// The options panel's types and the font-fallback start-up hook.
void RegisterSettings(engine::Runtime& runtime);

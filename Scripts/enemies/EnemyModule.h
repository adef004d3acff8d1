#pragma once
namespace engine {
class Runtime;
}
// The enemies' types: components, state hooks.
void RegisterEnemies(engine::Runtime& runtime);

#pragma once
namespace engine {
class Runtime;
}
// The main menu, its map buttons and camera, and the developer tools.
void RegisterMenu(engine::Runtime& runtime);

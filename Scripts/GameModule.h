#pragma once
// The game's registration list: every type that content or messages may reach, and the start-up hooks.
#include <string>

#include "engine/loop/Runtime.h"

// Registers the engine's, the library packages' and the game's types and hooks on a new runtime.
void RegisterGame(engine::Runtime& runtime);
// The runner's closing line: scene, quest, gold, locale, save file.
std::string GameSummary();
// Options for a runtime that runs the game from the given content folder. A start scene (a build index, for
// developers) is loaded once the start-up is done, in place of the scene the start-up chooses; 0 or -1 for none.
engine::Runtime::Options GameRuntimeOptions(const std::string& contentDir, int startScene = -1);

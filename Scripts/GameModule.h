#pragma once
// The game's registration list: every type that content or messages may reach, and the start-up hooks.
#include <string>

#include "engine/loop/Runtime.h"

// Registers the engine's, the library packages' and the game's types and hooks on a new runtime.
void RegisterGame(engine::Runtime& runtime);
// The runner's closing line: scene, quest, gold, locale, save file.
std::string GameSummary();
// Options for a runtime that runs the game from the given content folder.
engine::Runtime::Options GameRuntimeOptions(const std::string& contentDir);

#pragma once

// The surface under the hero, which picks his footstep clip.
enum class FootstepSoundType { Stone = 0, Gravel = 1, Wood = 2, Metal = 3, Water = 4 };

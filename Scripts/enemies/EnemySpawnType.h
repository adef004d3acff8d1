#pragma once
// How enemies enter at a spawn marker.
enum class EnemySpawnType { Floor = 0, Jump_in = 1, Climb = 2, Vuvaduded = 3 };

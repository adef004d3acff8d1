/*
 * Names three auto-potion states, 0 to 2, and their hand-kept count.
 */
#pragma once

enum class AutoPotionStatus { Locked = 0, Active = 1, InActive = 2 };

constexpr int AutoPotionStatusCount = 3;

#pragma once

// The melee attack chosen by the charge of the attack button.
enum class AttackType { Fast = 0, Medium = 1, Large = 2 };

#pragma once

// Which axes the on-screen stick keeps.
enum class JoyStickDirection { Horizontal = 0, Vertical = 1, Both = 2 };

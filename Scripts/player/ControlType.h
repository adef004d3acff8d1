#pragma once

// Which character the controls drive.
enum class ControlType { Player = 0, Sentry = 1 };

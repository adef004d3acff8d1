/*
 * Tells the kinds of quest marker apart by fixed numbers.
 */
#pragma once

enum class ExclamationType { Sprite = 0, UI_Image = 1, Teleports_Button = 2 };

/*
 * Numbers three languages from 0, so a zero value means English.
 */
#pragma once

enum class GameLanguage { English = 0, Hungarian = 1, German = 2 };

/*
 * Numbers the kinds that GenerateRandomQuest picks by remainder, so they must run unbroken from 0
 * to RandomQuestTypeCount - 1.
 */
#pragma once

enum class RandomQuestType {
    KillEnemy = 0,
    KillBoss = 1,
    FindFood = 2,
    Defend_Throne_Room = 3,
    Get_Gold = 4,
    Get_Skill_Level = 5,
    Open_Chest = 6,
    ReachLevel = 7
};

constexpr int RandomQuestTypeCount = 8;

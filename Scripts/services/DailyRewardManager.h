#pragma once
// The daily reward. Nothing to claim until the store and its rewards arrive, so the menu's daily button
// stays hidden; a test can make it answer yes.
class DailyRewardManager {
public:
    static bool HasClaimableReward() { return claimableForTests(); }
    static bool& claimableForTests() {
        static bool claimable = false;
        return claimable;
    }
    static void ResetStatics() { claimableForTests() = false; }
};

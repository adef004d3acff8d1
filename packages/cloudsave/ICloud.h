#pragma once
// The small static facade through which the keeper reaches the cloud saved-games service.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/Task.h"

namespace zorv {

class ICloud {
public:
    // Signs the player in, once per run; the first answer stands for the run.
    static engine::Task<bool> Init();
    static engine::Task<std::optional<std::vector<uint8_t>>> GetProgressFromCloud(std::string saveFileName);
    // Returns the saved game's description, or none when nothing was written.
    static engine::Task<std::optional<std::string>> SaveProgressToCloud(std::vector<uint8_t> progress,
                                                                        std::optional<std::string> metadataUpdate,
                                                                        std::string saveFileName);
    static engine::Task<bool> DeleteProgressFromCloud(std::string saveFileName);
    static void ResetStatics();
};

}  // namespace zorv

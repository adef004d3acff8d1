#pragma once
// What one build was: machine, time, release type, version, output file and pipeline, filled from the
// command line that build tooling passes. Nothing in the game makes one or reads the command line.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"

namespace zorv {

class BuildInformationData {
public:
    static constexpr const char* FILE_NAME = "buildinfo.txt";
    static constexpr const char* KEY_PIPELINE_NUMER = "-pipelineNumber";
    static constexpr const char* KEY_RELEASETYPE = "-releaseType";
    static constexpr const char* KEY_APPEND = "-append";
    static constexpr const char* KEY_OUTPUT_FILE = "-outputFile";
    static constexpr const char* KEY_VERSION = "-versionNumber";
    static constexpr const char* KEY_BUILD_PIPELINE = "-buildPipeline";
    // The build time is UTC plus this fixed offset (no time-zone look-up).
    static constexpr int BUILD_TIME_OFFSET_HOURS = 2;

    std::string OSVersion;
    std::string MachineName;
    int64_t Tick = 0;
    std::string Time;
    std::optional<std::string> ReleaseType;
    std::optional<std::string> Version;
    std::optional<std::string> OutputFile;
    std::optional<std::string> PipelineNumber;
    std::optional<std::string> BuildPipeline;
    bool Append = false;

    // The record of the running build; none until something sets it.
    inline static std::shared_ptr<BuildInformationData> Current;

    // Machine and time filled at creation.
    BuildInformationData();

    void ParseCommandLine();
    static std::shared_ptr<BuildInformationData> CreateFromCommandLine();
    // Current when set, else a new record (not stored in Current).
    static std::shared_ptr<BuildInformationData> GetCurrent();
    static bool TryGetBuildPipeline(std::optional<std::string>& name);

    // The current culture's long date, a blank and its long time.
    static std::string FormatBuildTime(const engine::DateTime& time);

    static void ResetStatics() { Current.reset(); }
};

}  // namespace zorv

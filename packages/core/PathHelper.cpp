/*
 * Builds folder paths from the engine's locations. The three cached ones form a chain, each made
 * from the one before on first request, and an empty string marks one not yet worked out.
 */
#include "packages/core/PathHelper.h"

#include <algorithm>
#include <filesystem>

#include "engine/content/FileSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace zorv {

std::string PathHelper::Documents() {
    const engine::FileResult made = engine::Files().CreateDirectory("Documents");
    // A failure is only logged; the path is returned either way, so getting one does not prove the
    // folder exists.
    if (!made) engine::Log::Error("PathHelper.Documents: the Documents folder could not be made: " + made.error);
    return engine::Application::persistentDataPath() + "/Documents/";
}

std::string PathHelper::StreamingAssetsFolder() { return engine::Application::streamingAssetsPath(); }

std::string PathHelper::AssetFolder() { return engine::Application::dataPath(); }

std::string PathHelper::ProjectDir() {
    if (projectDir.empty()) {
        std::string parent = std::filesystem::path(AssetFolder()).parent_path().string();
        std::replace(parent.begin(), parent.end(), '\\', '/');
        projectDir = parent + "/";
    }
    return projectDir;
}

std::string PathHelper::LibraryDir() {
    if (libraryDir.empty()) libraryDir = ProjectDir() + "Library";
    return libraryDir;
}

std::string PathHelper::LibraryZorvDir() {
    if (libraryZorvDir.empty()) {
        libraryZorvDir = LibraryDir() + "/Zorv";
        std::filesystem::create_directories(libraryZorvDir);
    }
    return libraryZorvDir;
}

void PathHelper::ResetStatics() {
    // All three go together, since a later link left filled would keep the old project folder.
    projectDir.clear();
    libraryDir.clear();
    libraryZorvDir.clear();
}

}  // namespace zorv

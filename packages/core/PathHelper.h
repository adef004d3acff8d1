#pragma once
// The app's standard folders, as text with '/' separators.
#include <string>

namespace zorv {

class PathHelper {
public:
    // The persistent data folder + "/Documents/"; the folder is made (through the data folder's file layer)
    // on every call.
    static std::string Documents();
    static std::string StreamingAssetsFolder();
    static std::string AssetFolder();
    // The parent of the data folder + "/", no backslash; worked out once.
    static std::string ProjectDir();
    // ProjectDir + "Library"; worked out once.
    static std::string LibraryDir();
    // LibraryDir + "/Zorv"; the folder is made on the first call.
    static std::string LibraryZorvDir();

    // Tests: forget the three cached paths.
    static void ResetStatics();

private:
    inline static std::string projectDir;
    inline static std::string libraryDir;
    inline static std::string libraryZorvDir;
};

}  // namespace zorv

#pragma once
// Folders on any path: create or delete on condition, emptiness, a recursive copy and a mirrored delete that
// skip one extension, and recursive file lists by wildcard. Errors of the file system pass through
// (std::filesystem::filesystem_error); a missing source folder is DirectoryNotFoundException.
#include <optional>
#include <string>
#include <vector>

namespace zorv {

class DirectoryHelper {
public:
    // True when it made the folder (with any missing parents).
    static bool CreateIfNotExists(const std::string& dir);
    // True when the folder existed; it is gone with its content.
    static bool DeleteIfExists(const std::string& dir);
    // No file directly inside (subfolders and their files do not count).
    static bool IsEmpty(const std::string& dir);

    // Copies the source's files (but those whose extension, dot included, is excludeExtension) into the
    // target, overwriting, and with copySubDirs its subfolders the same way. The folders to copy are listed
    // before anything is made, no folder link is followed, and a target that is the source or lies inside it
    // is the argument error with nothing written.
    static void Copy(const std::string& sourceDirName, const std::string& destDirName, bool copySubDirs,
                     const std::string& excludeExtension = "");
    // Deletes from the target each file named like a file of the source (the same extension rule), with
    // deleteSubDirs in the matching subfolders too. The source is not changed and no folder is made.
    static void Delete(const std::string& sourceDirName, const std::string& destDirName, bool deleteSubDirs,
                       const std::string& excludeExtension = "");
    // Does nothing.
    static void RemoveFilesByExtension(const std::string& path, const std::string& extension);
    // Every file under the folder, its subfolders included, whose name matches the wildcard; sorted.
    static std::vector<std::string> GetFiles(const std::string& path, const std::string& filter);
    static std::vector<std::string> GetFiles(const std::string& path);
    // No path.
    static std::optional<std::string> GetActiveFolderPath();

    // The part of a file name from its last dot, dot included; none for no dot or a dot at the end.
    static std::string Extension(const std::string& fileName);
};

}  // namespace zorv

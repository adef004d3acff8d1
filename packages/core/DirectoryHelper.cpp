/*
 * Runs folder operations on std::filesystem: conditional create and delete, a tree copy, a delete
 * driven by another tree, and sorted file searches. Copy and Delete check the source through
 * RequireSource, then hand over to CopyTree and DeleteTree, which take one level at a time from
 * List and call themselves for subfolders. Both skip files through Excluded, so one extension rule
 * serves both. A file system error midway leaves the steps already done in place.
 */
#include "packages/core/DirectoryHelper.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "packages/core/Errors.h"

namespace zorv {

namespace fs = std::filesystem;

namespace {

void RequireSource(const std::string& sourceDirName) {
    if (!fs::is_directory(sourceDirName))
        throw DirectoryNotFoundException("Source directory does not exist or could not be found: " + sourceDirName);
}

bool Excluded(const fs::path& file, const std::string& excludeExtension) {
    // The compare is exact and includes the dot: ".meta" excludes "a.png.meta", while "meta" does
    // not. Without the test for empty, an empty extension would match the files that have none.
    return !excludeExtension.empty() && DirectoryHelper::Extension(file.filename().string()) == excludeExtension;
}

struct Listing {
    std::vector<fs::path> files;
    std::vector<fs::path> folders;  // real folders only: links to folders are not followed
};

Listing List(const fs::path& dir) {
    Listing l;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        // is_directory follows links, so without this skip a link to a parent folder would send
        // the recursion round in circles. A link to a file is still listed as a file.
        if (e.is_symlink() && fs::is_directory(e.path())) continue;
        if (e.is_directory()) l.folders.push_back(e.path());
        else if (e.is_regular_file()) l.files.push_back(e.path());
    }
    std::sort(l.files.begin(), l.files.end());
    std::sort(l.folders.begin(), l.folders.end());
    return l;
}

// The target is the source or lies somewhere inside it.
bool Inside(const fs::path& target, const fs::path& source) {
    // weakly_canonical accepts a target that does not exist yet. Comparing whole components keeps
    // "/a/bc" out of "/a/b", which a text prefix test would let in.
    const fs::path s = fs::weakly_canonical(source), t = fs::weakly_canonical(target);
    auto si = s.begin(), ti = t.begin();
    for (; si != s.end(); ++si, ++ti) {
        if (si->empty()) continue;  // a trailing separator
        if (ti == t.end() || *si != *ti) return false;
    }
    return true;
}

void CopyTree(const fs::path& source, const fs::path& target, bool copySubDirs, const std::string& excludeExtension) {
    const Listing l = List(source);  // before the target exists, so a target inside it is never listed
    fs::create_directories(target);
    for (const fs::path& f : l.files)
        if (!Excluded(f, excludeExtension)) fs::copy_file(f, target / f.filename(), fs::copy_options::overwrite_existing);
    if (!copySubDirs) return;
    for (const fs::path& d : l.folders) CopyTree(d, target / d.filename(), true, excludeExtension);
}

// Walks the source, not the target, so files found only in the target stay, and so do target
// folders that end up empty.
void DeleteTree(const fs::path& source, const fs::path& target, bool deleteSubDirs, const std::string& excludeExtension) {
    const Listing l = List(source);
    for (const fs::path& f : l.files) {
        if (Excluded(f, excludeExtension)) continue;
        const fs::path victim = target / f.filename();
        // symlink_status looks at the link itself, so the link is removed and what it points to
        // stays. A folder with the file's name is left alone.
        if (fs::is_regular_file(fs::symlink_status(victim)) || fs::is_symlink(fs::symlink_status(victim))) fs::remove(victim);
    }
    if (!deleteSubDirs) return;
    for (const fs::path& d : l.folders) DeleteTree(d, target / d.filename(), true, excludeExtension);
}

}  // namespace

bool DirectoryHelper::CreateIfNotExists(const std::string& dir) {
    if (fs::exists(dir)) return false;
    fs::create_directories(dir);
    return true;
}

bool DirectoryHelper::DeleteIfExists(const std::string& dir) {
    if (!fs::exists(dir)) return false;
    fs::remove_all(dir);
    return true;
}

bool DirectoryHelper::IsEmpty(const std::string& dir) {
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) return false;
    return true;
}

void DirectoryHelper::Copy(const std::string& sourceDirName, const std::string& destDirName, bool copySubDirs,
                           const std::string& excludeExtension) {
    RequireSource(sourceDirName);
    if (Inside(destDirName, sourceDirName))
        throw std::invalid_argument("Copy: the target " + destDirName + " is inside the source " + sourceDirName + ".");
    CopyTree(sourceDirName, destDirName, copySubDirs, excludeExtension);
}

void DirectoryHelper::Delete(const std::string& sourceDirName, const std::string& destDirName, bool deleteSubDirs,
                             const std::string& excludeExtension) {
    RequireSource(sourceDirName);
    DeleteTree(sourceDirName, destDirName, deleteSubDirs, excludeExtension);
}

void DirectoryHelper::RemoveFilesByExtension(const std::string&, const std::string&) {}

std::vector<std::string> DirectoryHelper::GetFiles(const std::string& path, const std::string& filter) {
    std::vector<std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(path)) {
        if (!e.is_regular_file()) continue;
        // fnmatch returns 0 for a match. The pattern is tested on the file name, not the path, and
        // with flags 0 "*" also matches a leading dot.
        if (fnmatch(filter.c_str(), e.path().filename().c_str(), 0) == 0) files.push_back(e.path().generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> DirectoryHelper::GetFiles(const std::string& path) { return GetFiles(path, "*"); }

std::optional<std::string> DirectoryHelper::GetActiveFolderPath() { return std::nullopt; }

// "a.tar.gz" gives ".gz", and ".profile" gives the whole name.
std::string DirectoryHelper::Extension(const std::string& fileName) {
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot + 1 == fileName.size()) return {};
    return fileName.substr(dot);
}

}  // namespace zorv

/*
 * Implements the validity rules that look inside lists, the clean-up of the build path, and the
 * registration of the settings types. The list rules share one shape: an empty list is invalid,
 * and one blank required entry makes the whole setting invalid.
 */
#include "packages/buildconfig/BuildConfigSettings.h"

#include <cctype>

#include "packages/core/DirectoryHelper.h"
#include "packages/core/ListExtension.h"
#include "packages/core/PathHelper.h"

namespace zorv {

namespace {
// Copies the text between matches and the replacement into a new string. The search resumes after
// the match in the original text, so inserted text is not searched again and a replacement
// containing the searched text cannot loop.
std::string ReplaceAll(const std::string& text, const std::string& what, const std::string& with) {
    std::string out;
    size_t from = 0;
    for (size_t at; (at = text.find(what, from)) != std::string::npos; from = at + what.size()) {
        out.append(text, from, at - from);
        out += with;
    }
    // The tail after the last match, or the whole text when nothing matched.
    out.append(text, from, std::string::npos);
    return out;
}
}  // namespace

std::string BuildPathSettings::ResolvedBuildPath() const {
    // Backslashes are turned before the slash pass, so doubled backslashes collapse too. With
    // project folder "/p", "{ProjectPath}\Out//x" becomes "/p/Out/x".
    std::string path = ReplaceAll(BuildPath, "{ProjectPath}", PathHelper::ProjectDir());
    for (char& c : path)
        if (c == '\\') c = '/';
    return ReplaceAll(path, "//", "/");  // one left-to-right pass: "///" becomes "//"
}

bool EnableDirectorySetting::IsValid() const {
    return !Directories.empty() && ListExtension::All<std::string>(Directories, [](const std::string& d) { return !d.empty(); });
}

bool EnableFileSetting::IsValid() const {
    return !Files.empty() && ListExtension::All<FileEntry>(Files, [](const FileEntry& f) { return !f.FileGuid.empty(); });
}

bool FileCopySetting::IsValid() const {
    return !Files.empty() && ListExtension::All<FileMapping>(Files, [](const FileMapping& f) { return !f.SourcePath.empty(); });
}

bool FileCopySetting::IsGuid(const std::string& value) {
    if (value.size() != 32) return false;
    // The unsigned type matters: isxdigit is undefined for negative values, which a plain char can
    // hold.
    for (unsigned char c : value)
        if (!std::isxdigit(c)) return false;
    return true;
}

void FileCopySetting::CopyDirectory(const std::string& source, const std::string& destination) {
    // A copy into its own subfolder would copy itself without end: refused before anything is written.
    DirectoryHelper::Copy(source, destination, true);
}

void RegisterBuildConfigSettings() {
    using engine::TypeRegistry;
    TypeRegistry::Add<AddPackageSetting>();
    TypeRegistry::Add<BuildPathSettings>();
    TypeRegistry::Add<DefineSetting>();
    TypeRegistry::Add<EnableDirectorySetting>();
    TypeRegistry::Add<EnableFileSetting>();
    TypeRegistry::Add<FileCopySetting>();
    TypeRegistry::Add<NativeCodeBuildSetting>();
    TypeRegistry::Add<PhysicsLayerGeneratorSettings>();
    TypeRegistry::Add<ReleaseTypeSetting>();
    TypeRegistry::Add<StoreApplicationIdentifierSetting>();
    TypeRegistry::Add<StoreIdSetting>();
    TypeRegistry::Add<StoreVersionSetting>();
}

}  // namespace zorv

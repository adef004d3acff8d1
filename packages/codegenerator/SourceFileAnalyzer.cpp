/*
 * Lists the script files once, then answers substring questions about their text, reading a file
 * only when a search reaches it.
 */
#include "packages/codegenerator/SourceFileAnalyzer.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "packages/core/FileHelper.h"

namespace zorv {

const std::string& SourceFileAnalyzer::FileDescriptor::FileContent() {
    if (!s_FileContent) s_FileContent = FileHelper::ReadAllText(FilePath);
    return *s_FileContent;
}

const SourceFileAnalyzer::Files& SourceFileAnalyzer::SourceFiles() {
    if (s_SourceFiles) return *s_SourceFiles;
    s_SourceFiles = std::make_unique<Files>();
    namespace fs = std::filesystem;
    // Subfolders are walked too, in an order the library leaves unspecified. Paths are stored with
    // forward slashes, so an excludeFile has to be written that way to match.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(engine::Application::dataPath()))
        if (e.is_regular_file() && e.path().extension() == SOURCE_FILE_EXTENSION)
            s_SourceFiles->push_back(std::make_shared<FileDescriptor>(e.path().generic_string()));
    return *s_SourceFiles;
}

bool SourceFileAnalyzer::IsStringUsedInFile(const Files& files, const std::string& findMe, const std::string& excludeFile) {
    for (const auto& f : files) {
        // An empty excludeFile is found in every path, so it skips every file and the answer is
        // false.
        if (f->FilePath.find(excludeFile) != std::string::npos) continue;
        if (f->FileContent().find(findMe) != std::string::npos) return true;
    }
    return false;
}

}  // namespace zorv

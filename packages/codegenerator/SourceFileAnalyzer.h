#pragma once
// The project's script source files for the code generators: every file with the source extension under the
// application's data folder, listed on first use and kept for the run; each file's text read once, on first
// ask, and kept (a file changed later is seen as it was). Text tests are ordinal substring searches.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorv {

class SourceFileAnalyzer {
public:
    // The script source files' extension.
    static constexpr const char* SOURCE_FILE_EXTENSION = ".cpp";

    class FileDescriptor {
    public:
        explicit FileDescriptor(std::string path) : FilePath(std::move(path)) {}
        std::string FilePath;
        // FileHelper::ReadAllText on first use; an unreadable file is the file layer's error.
        const std::string& FileContent();

    private:
        std::optional<std::string> s_FileContent;
    };
    using Files = std::vector<std::shared_ptr<FileDescriptor>>;

    // Stored before the walk: an error during it reaches the caller, and later calls keep what was found.
    static const Files& SourceFiles();
    // A file of the list whose path does not hold excludeFile has text holding findMe.
    static bool IsStringUsedInFile(const Files& files, const std::string& findMe, const std::string& excludeFile);

    // Tests: list and read afresh on next use.
    static void ResetStatics() { s_SourceFiles.reset(); }

private:
    inline static std::unique_ptr<Files> s_SourceFiles;
};

}  // namespace zorv

// File, directory and path helpers on a temporary folder: byte-order marks and line ends, the writes that
// answer false, the lazy line sequence, the copy that skips one extension (and refuses its own subfolder), the
// mirrored delete, wildcards, and the app's folders.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/FileSystem.h"
#include "engine/core/Application.h"
#include "packages/core/DirectoryHelper.h"
#include "packages/core/Errors.h"
#include "packages/core/FileHelper.h"
#include "packages/core/PathHelper.h"

namespace fs = std::filesystem;
using zorv::DirectoryHelper;
using zorv::FileHelper;
using Lines = std::vector<std::string>;

namespace {

// Gives each test a folder of its own. Put and Bytes go through plain binary streams rather than
// the helpers under test, so a fault in FileHelper can't hide itself by being applied both on
// writing and on reading back.
class TempFolder : public testing::Test {
protected:
    void SetUp() override {
        // The counter lives across tests, so two tests in one process get different folders, while
        // the process id keeps parallel runs apart.
        static int counter = 0;
        root = fs::temp_directory_path() /
               ("kavri-library-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A folder can be left over when an earlier process with the same id ended before
        // TearDown. Removing a path that doesn't exist is no error.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    std::string At(const std::string& name) const { return (root / name).string(); }
    void Put(const std::string& name, const std::string& bytes) const {
        // Creating the parents first lets a test put "src/sub/b.png" straight away. The stream
        // itself creates no folders.
        fs::create_directories((root / name).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the next call can read the file. Binary mode keeps "\r\n" and the marks as given.
        std::ofstream(At(name), std::ios::binary) << bytes;
    }
    std::string Bytes(const std::string& name) const {
        // A file that can't be opened reads as an empty string here, so a comparison with "" would
        // not prove that the file exists.
        std::ifstream in(At(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path root;
};

// ---------------------------------------------------------------- files

TEST_F(TempFolder, ReadingHonoursEveryByteOrderMarkAndEveryLineEnd) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The wide rows pass an explicit length because they contain zero bytes, at which a plain C
    // string would end. The UTF-32 little-endian mark begins with the UTF-16 one (FF FE), so the
    // longer mark has to be tried first. The UTF-8 literal is split because the hex escape would
    // otherwise swallow the letter a.
    const Case cases[] = {
        {"plain", "a\nb"},
        {"utf8", "\xEF\xBB\xBF" "a\nb"},
        {"utf16le", std::string("\xFF\xFE" "a\0\n\0b\0", 8)},
        {"utf16be", std::string("\xFE\xFF\0a\0\n\0b", 8)},
        {"utf32le", std::string("\xFF\xFE\0\0" "a\0\0\0\n\0\0\0b\0\0\0", 16)},
        {"utf32be", std::string("\0\0\xFE\xFF\0\0\0a\0\0\0\n\0\0\0b", 16)},
    };
    for (const Case& c : cases) {
        Put(c.name, c.bytes);
        EXPECT_EQ(FileHelper::ReadAllText(At(c.name)), "a\nb") << c.name;
        EXPECT_EQ(FileHelper::ReadAllLines(At(c.name)), (Lines{"a", "b"})) << c.name;
    }
    // "\r\n" counts as one end and a lone "\r" as another. The empty line between "three" and
    // "five" is kept, while the end after "five" adds no sixth line.
    Put("ends", "one\r\ntwo\rthree\n\nfive\n");
    EXPECT_EQ(FileHelper::GetLinesFromFile(At("ends")), (Lines{"one", "two", "three", "", "five"}));
    // The bytes AC 20 in little-endian order are the code unit 20AC, the euro sign, which takes
    // the three bytes E2 82 AC in UTF-8.
    Put("euro16", std::string("\xFF\xFE\xAC\x20", 4));
    EXPECT_EQ(FileHelper::ReadAllText(At("euro16")), "\xE2\x82\xAC");
}

TEST_F(TempFolder, WritesAreUtf8WithoutAMarkAndLineListsHaveNoLastEnd) {
    FileHelper::WriteLinesToFile({"a", "b"}, At("lines"));
    EXPECT_EQ(Bytes("lines"), "a\nb");
    // The two writers take path and lines in opposite order, and this one also ends the last line.
    FileHelper::WriteAllLines(At("all"), Lines{"a", "b"});
    EXPECT_EQ(Bytes("all"), "a\nb\n");
    FileHelper::WriteAllText(At("text"), "\xE2\x82\xAC");
    EXPECT_EQ(Bytes("text"), "\xE2\x82\xAC");
    // The first append creates the file. Each call puts a line end after its text, so the second
    // text starts on a new line.
    FileHelper::AppendText(At("log"), "first");
    FileHelper::AppendText(At("log"), "second");
    EXPECT_EQ(Bytes("log"), "first\nsecond\n");
    // The count comes before the offset: two bytes starting at index 1 are 2 and 3.
    FileHelper::WriteAllBytes(At("bytes"), {1, 2, 3, 4, 5}, 2, 1);
    EXPECT_EQ(FileHelper::ReadAllBytes(At("bytes")), (std::vector<uint8_t>{2, 3}));
    // Offset 1 plus count 2 reaches 3, past the two bytes given. The range has to be checked
    // before the file is opened for writing, or the old content would already be cut off.
    EXPECT_THROW(FileHelper::WriteAllBytes(At("bytes"), {1, 2}, 2, 1), std::out_of_range);
    EXPECT_EQ(FileHelper::ReadAllBytes(At("bytes")), (std::vector<uint8_t>{2, 3}));  // untouched
}

TEST_F(TempFolder, TheTryFormsAnswerFalseAndThePlainOnesPassTheErrorOn) {
    EXPECT_FALSE(FileHelper::TryWriteAllText(At("missing/folder/file"), "x"));
    EXPECT_FALSE(FileHelper::TryWriteAllBytes(At("missing/file"), {1}));
    // A count past the data also comes back as false, so the Try form covers bad ranges as well as
    // file errors.
    EXPECT_FALSE(FileHelper::TryWriteAllBytes(At("ok"), {1}, 5));
    EXPECT_TRUE(FileHelper::TryWriteAllBytes(At("ok"), {1, 2}, 1, 1));
    EXPECT_TRUE(FileHelper::TryWriteAllText(At("ok2"), "x"));
    EXPECT_THROW(FileHelper::WriteAllText(At("missing/folder/file"), "x"), fs::filesystem_error);
    EXPECT_THROW(FileHelper::ReadAllText(At("nothing")), fs::filesystem_error);
    EXPECT_THROW(FileHelper::ReadAllText(root.string()), fs::filesystem_error);  // a folder is not a file
}

TEST_F(TempFolder, ContainsStringAndTheLazyLines) {
    Put("empty", "");
    Put("some", "alpha\r\nbeta\ngamma");
    EXPECT_FALSE(FileHelper::ContainsString(At("empty"), "a"));
    EXPECT_TRUE(FileHelper::ContainsString(At("some"), "eta"));
    EXPECT_FALSE(FileHelper::ContainsString(At("some"), "alphabeta"));  // lines are searched one by one
    // One match from the list is enough, here "amm" in "gamma". An empty list therefore matches
    // nothing.
    EXPECT_TRUE(FileHelper::ContainsString(At("some"), Lines{"zzz", "amm"}));
    EXPECT_FALSE(FileHelper::ContainsString(At("some"), Lines{}));

    auto lines = FileHelper::GetFileByLines(At("some"));
    EXPECT_FALSE(lines.IsOpen());  // nothing is opened before the first step
    Lines seen;
    for (const std::string& line : lines) {
        seen.push_back(line);
        // The last line has no line end, so reading it may already reach the end of the file. The
        // third step accepts either state, while the first two require an open file.
        EXPECT_TRUE(lines.IsOpen() || seen.size() == 3);
    }
    EXPECT_EQ(seen, (Lines{"alpha", "beta", "gamma"}));
    EXPECT_FALSE(lines.IsOpen());  // closed when the lines ran out
    // The sequence can be walked once. A second begin throws instead of starting again or giving
    // an empty range.
    EXPECT_THROW(lines.begin(), zorv::NotSupportedException);

    {
        auto early = FileHelper::GetFileByLines(At("some"));
        auto it = early.begin();
        EXPECT_EQ(*it, "alpha");
        EXPECT_TRUE(early.IsOpen());
    }  // ended early: the file closes with the sequence
    // Making the sequence for a missing file succeeds. The error appears at begin, where the file
    // is first opened.
    auto missing = FileHelper::GetFileByLines(At("nothing"));
    EXPECT_THROW(missing.begin(), fs::filesystem_error);
}

// ---------------------------------------------------------------- folders

TEST_F(TempFolder, CopySkipsTheExcludedExtensionInEverySubfolder) {
    Put("src/a.txt", "a");
    Put("src/a.txt.meta", "m");
    Put("src/sub/b.png", "b");
    Put("src/sub/b.png.meta", "m");
    Put("src/sub/deep/c.META", "c");  // the extension is compared exactly
    DirectoryHelper::Copy(At("src"), At("all"), true);
    EXPECT_EQ(DirectoryHelper::GetFiles(At("all")).size(), 5u);

    // Only the last extension decides: "a.txt.meta" is skipped while "a.txt" is copied.
    DirectoryHelper::Copy(At("src"), At("dst"), true, ".meta");
    EXPECT_TRUE(fs::exists(At("dst/a.txt")));
    EXPECT_FALSE(fs::exists(At("dst/a.txt.meta")));
    EXPECT_TRUE(fs::exists(At("dst/sub/b.png")));
    EXPECT_FALSE(fs::exists(At("dst/sub/b.png.meta")));
    EXPECT_TRUE(fs::exists(At("dst/sub/deep/c.META")));

    // Without recursion the subfolder isn't even created empty.
    DirectoryHelper::Copy(At("src"), At("flat"), false);
    EXPECT_TRUE(fs::exists(At("flat/a.txt")));
    EXPECT_FALSE(fs::exists(At("flat/sub")));
    Put("src/a.txt", "changed");
    DirectoryHelper::Copy(At("src"), At("flat"), false);
    EXPECT_EQ(Bytes("flat/a.txt"), "changed");  // overwritten
}

TEST_F(TempFolder, CopyOfAMissingSourceFailsWithItsMessageAndMakesNothing) {
    try {
        DirectoryHelper::Copy(At("nope"), At("target"), true);
        // Without this line a copy that throws nothing would pass the test, since the message
        // check sits in the catch block.
        ADD_FAILURE() << "no error";
    } catch (const zorv::DirectoryNotFoundException& e) {
        EXPECT_EQ(std::string(e.what()), "Source directory does not exist or could not be found: " + At("nope"));
    }
    // The source is checked before the target folder is made, so a failed copy leaves no empty
    // folder behind.
    EXPECT_FALSE(fs::exists(At("target")));
    EXPECT_THROW(DirectoryHelper::Delete(At("nope"), At("target"), true), zorv::DirectoryNotFoundException);
}

TEST_F(TempFolder, ACopyIntoItsOwnSubfolderIsRefusedWithNothingWritten) {
    Put("src/a.txt", "a");
    Put("src/sub/b.txt", "b");
    // A target inside the source would become part of what is being copied. The refusal covers a
    // deeper folder, the source itself, and a path with ".." that resolves to "src/new".
    EXPECT_THROW(DirectoryHelper::Copy(At("src"), At("src/sub/copy"), true), std::invalid_argument);
    EXPECT_THROW(DirectoryHelper::Copy(At("src"), At("src"), true), std::invalid_argument);
    EXPECT_THROW(DirectoryHelper::Copy(At("src"), At("src/../src/new"), true), std::invalid_argument);
    EXPECT_FALSE(fs::exists(At("src/sub/copy")));
    EXPECT_FALSE(fs::exists(At("src/new")));
    EXPECT_EQ(DirectoryHelper::GetFiles(At("src")).size(), 2u);
    // "src" is a text prefix of "src-copy" but not a parent folder, so the check has to compare
    // whole path parts.
    DirectoryHelper::Copy(At("src"), At("src-copy"), true);  // a sibling whose name starts the same is fine
    EXPECT_EQ(DirectoryHelper::GetFiles(At("src-copy")).size(), 2u);
}

TEST_F(TempFolder, CopyFollowsNoFolderLinks) {
    Put("src/a.txt", "a");
    Put("outside/big.txt", "b");
    fs::create_directory_symlink(root / "outside", root / "src" / "link");
    // This link leads back to its own parent, so a copy that followed it would descend into the
    // same folder again and again.
    fs::create_directory_symlink(root / "src", root / "src" / "loop");
    DirectoryHelper::Copy(At("src"), At("dst"), true);
    EXPECT_EQ(DirectoryHelper::GetFiles(At("dst")), (Lines{(root / "dst" / "a.txt").generic_string()}));
}

TEST_F(TempFolder, DeleteMirrorsTheSourcesNamesInTheTarget) {
    Put("src/a.txt", "");
    Put("src/keep.meta", "");
    Put("src/sub/b.txt", "");
    Put("dst/a.txt", "");
    Put("dst/keep.meta", "");
    Put("dst/other.txt", "");
    Put("dst/sub/b.txt", "");
    // The source only supplies names. "other.txt" stays because the source has no such file, and
    // "keep.meta" stays because its extension is excluded.
    DirectoryHelper::Delete(At("src"), At("dst"), true, ".meta");
    EXPECT_FALSE(fs::exists(At("dst/a.txt")));
    EXPECT_TRUE(fs::exists(At("dst/keep.meta")));
    EXPECT_TRUE(fs::exists(At("dst/other.txt")));
    EXPECT_FALSE(fs::exists(At("dst/sub/b.txt")));
    EXPECT_TRUE(fs::exists(At("src/a.txt")));
    // A missing target is no error, unlike a missing source, and it isn't created either.
    DirectoryHelper::Delete(At("src"), At("absent"), true);
    EXPECT_FALSE(fs::exists(At("absent")));
}

TEST_F(TempFolder, CreateDeleteEmptinessAndWildcards) {
    // Both levels, x and y, are made in one call. The answer tells whether the folder was created,
    // not whether it exists.
    EXPECT_TRUE(DirectoryHelper::CreateIfNotExists(At("x/y")));
    EXPECT_FALSE(DirectoryHelper::CreateIfNotExists(At("x/y")));
    Put("x/y/z/file.cs", "");
    EXPECT_TRUE(DirectoryHelper::IsEmpty(At("x/y")));  // only a subfolder with files
    Put("x/y/top.cs", "");
    EXPECT_FALSE(DirectoryHelper::IsEmpty(At("x/y")));
    Put("x/y/readme.md", "");
    EXPECT_EQ(DirectoryHelper::GetFiles(At("x"), "*.cs"),
              (Lines{(root / "x/y/top.cs").generic_string(), (root / "x/y/z/file.cs").generic_string()}));
    // The question mark stands for one character, the a of "readme". The search goes into
    // subfolders without being asked to.
    EXPECT_EQ(DirectoryHelper::GetFiles(At("x"), "re?dme.*").size(), 1u);
    EXPECT_EQ(DirectoryHelper::GetFiles(At("x")).size(), 3u);
    // The whole tree goes, files included. The second call finds nothing and answers false.
    EXPECT_TRUE(DirectoryHelper::DeleteIfExists(At("x")));
    EXPECT_FALSE(DirectoryHelper::DeleteIfExists(At("x")));
    EXPECT_EQ(DirectoryHelper::GetActiveFolderPath(), std::nullopt);
    // The text from the last dot on counts. This differs from std::filesystem, which gives no
    // extension for ".meta" and "." for "file.".
    EXPECT_EQ(DirectoryHelper::Extension("a.tar.gz"), ".gz");
    EXPECT_EQ(DirectoryHelper::Extension(".meta"), ".meta");
    EXPECT_EQ(DirectoryHelper::Extension("file."), "");
    EXPECT_EQ(DirectoryHelper::Extension("noext"), "");
}

// ---------------------------------------------------------------- the app's folders

class AppFolders : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        // PathHelper keeps worked-out folders in statics, so a folder from an earlier test would
        // otherwise be returned here.
        zorv::PathHelper::ResetStatics();
        previous = &engine::Files();
        disk = std::make_unique<engine::DiskFileSystem>(At("data"));
        engine::SetFiles(disk.get());
    }
    void TearDown() override {
        // SetFiles was given a raw pointer to an object this fixture owns. The previous file
        // system must be back in place before disk is destroyed with the fixture.
        engine::SetFiles(previous);
        engine::Application::setDataPath("");
        zorv::PathHelper::ResetStatics();
        TempFolder::TearDown();
    }
    std::unique_ptr<engine::DiskFileSystem> disk;
    engine::IFileSystem* previous = nullptr;
};

TEST_F(AppFolders, DocumentsProjectAndLibraryFolders) {
    using zorv::PathHelper;
    // Asking for the path also creates the folder, and the result ends with a slash.
    const std::string documents = PathHelper::Documents();
    EXPECT_EQ(documents, At("data") + "/Documents/");
    EXPECT_TRUE(fs::is_directory(At("data/Documents")));

    // The data path ends with a slash, which AssetFolder drops. ProjectDir, its parent, puts one
    // at the end, so the folder names below can be appended directly.
    engine::Application::setDataPath(At("project/Assets/"));
    EXPECT_EQ(PathHelper::AssetFolder(), (root / "project/Assets").generic_string());
    EXPECT_EQ(PathHelper::StreamingAssetsFolder(), (root / "project/Assets/StreamingAssets").generic_string());
    const std::string project = PathHelper::ProjectDir();
    EXPECT_EQ(project, (root / "project").generic_string() + "/");
    EXPECT_EQ(project.find('\\'), std::string::npos);
    engine::Application::setDataPath(At("elsewhere/Assets"));
    EXPECT_EQ(PathHelper::ProjectDir(), project);  // worked out once
    // The library folders build on the remembered project folder, so they ignore the changed data
    // path too.
    EXPECT_EQ(PathHelper::LibraryDir(), project + "Library");
    EXPECT_EQ(PathHelper::LibraryZorvDir(), project + "Library/Zorv");
    EXPECT_TRUE(fs::is_directory(project + "Library/Zorv"));
}

}  // namespace

/*
 * Holds the disk and the in-memory file system to one contract, then tests what is particular to
 * each: links, pipes and size limits on disk, numbered steps and planned faults in memory. The
 * contract tests run twice through a bool parameter, so a rule added there must hold for both.
 * Results come back as a FileResult that is false on failure and carries an error text, and many
 * checks look for the file name or the reason in it. Disk tests work in a temporary folder and
 * often look at it with host calls, so the code under test does not vouch for itself.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/content/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/content/MemoryFileSystem.h"

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using engine::DiskFileSystem;
using engine::FileResult;
using engine::FileWriter;
using engine::IFileSystem;
using engine::MemoryFileSystem;
namespace fsys = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    // mkdtemp fills in the name in place, which the writable buffer from data() allows. If it
    // fails, path_ stays empty, and the tests that need the folder assert on that.
    TempDir() {
        std::string tmpl = (fsys::temp_directory_path() / "kavri-files-XXXXXX").string();
        if (char* made = ::mkdtemp(tmpl.data())) path_ = made;
    }
    // Uses the error_code form because an exception leaving a destructor would end the whole test
    // program. An empty path means no folder was made, so there is nothing to remove.
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fsys::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Reads past the file system under test to see what is really on the disk. A missing file and an
// empty one both give "", so where that matters a test also checks that the file exists. Links are
// followed.
std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A failed read is recorded as a test failure here and then returns "", so a caller comparing with
// "" cannot mistake an error for an empty file.
std::string ReadText(IFileSystem& fs, const std::string& name) {
    std::string out;
    FileResult r = fs.ReadAllText(name, out);
    EXPECT_TRUE(r) << name << ": " << r.error;
    return out;
}

// ---- The contract both implementations keep -------------------------------------------------------------

class FileSystemContract : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            ASSERT_FALSE(temp_.path().empty()) << "mkdtemp failed";
            // The root lies one level below the temporary folder, so a name such as
            // "../escape.txt" would land in a place the test can inspect and that is still cleaned
            // up.
            fs_ = std::make_unique<DiskFileSystem>(temp_.path() + "/data");
        } else {
            fs_ = std::make_unique<MemoryFileSystem>();
        }
    }
    IFileSystem& fs() { return *fs_; }

    // Declared before fs_ because members are destroyed in reverse order: the file system goes
    // first, then the folder it works in.
    TempDir temp_;
    std::unique_ptr<IFileSystem> fs_;
};

TEST_P(FileSystemContract, TextAndBytesRoundTrip) {
    ASSERT_TRUE(fs().WriteAllText("playerdata.json", "{\"coins\": 12}\n"));
    EXPECT_TRUE(fs().Exists("playerdata.json"));
    EXPECT_EQ(ReadText(fs(), "playerdata.json"), "{\"coins\": 12}\n");

    // Rewriting with something shorter must not leave the old tail behind.
    ASSERT_TRUE(fs().WriteAllText("playerdata.json", "{}"));
    EXPECT_EQ(ReadText(fs(), "playerdata.json"), "{}");

    ASSERT_TRUE(fs().WriteAllText("empty.txt", ""));
    EXPECT_TRUE(fs().Exists("empty.txt"));
    EXPECT_EQ(ReadText(fs(), "empty.txt"), "");

    // Runs through the 256 byte values, including zero and both line-ending characters, so cutting
    // off at a NUL or translating line ends would be noticed.
    std::vector<uint8_t> every;
    for (int i = 0; i < 256; ++i) every.push_back(static_cast<uint8_t>(i));
    ASSERT_TRUE(fs().WriteAllBytes("blob.bin", every));
    std::vector<uint8_t> back;
    ASSERT_TRUE(fs().ReadAllBytes("blob.bin", back));
    EXPECT_EQ(back, every);

    EXPECT_FALSE(fs().Exists("never-written.txt"));
}

// Drives a writer through its steps by hand, then calls each of its methods again after Close.
// Each late call, a second Close included, must fail, name the file and leave the content alone.
TEST_P(FileSystemContract, WriterStepsBuildTheFileAndRefuseUseAfterClose) {
    FileResult r;
    std::unique_ptr<FileWriter> w = fs().CreateExclusive("save.json", r);
    ASSERT_TRUE(w) << r.error;
    EXPECT_TRUE(w->Write("ab"));
    EXPECT_TRUE(w->Write("cd\xC3\xA9"));
    EXPECT_TRUE(w->Flush());
    EXPECT_EQ(ReadText(fs(), "save.json"), "abcd\xC3\xA9");  // flushed text is visible before close
    EXPECT_TRUE(w->FlushToDevice());
    EXPECT_TRUE(w->Close());
    EXPECT_EQ(ReadText(fs(), "save.json"), "abcd\xC3\xA9");

    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing; the
        // writer is passed in.
        FileResult (*call)(FileWriter&);
    };
    const Case afterClose[] = {
        {"Write", [](FileWriter& fw) { return fw.Write("x"); }},
        {"Flush", [](FileWriter& fw) { return fw.Flush(); }},
        {"FlushToDevice", [](FileWriter& fw) { return fw.FlushToDevice(); }},
        {"Close", [](FileWriter& fw) { return fw.Close(); }},
    };
    for (const Case& c : afterClose) {
        FileResult after = c.call(*w);
        EXPECT_FALSE(after) << c.what;
        EXPECT_NE(after.error.find("save.json"), std::string::npos) << c.what << ": " << after.error;
    }
    EXPECT_EQ(ReadText(fs(), "save.json"), "abcd\xC3\xA9");
}

// Creating a file empties it at once, before the first write, and holds it until the writer is
// closed. A second create in that time gives no writer and an error naming the file.
TEST_P(FileSystemContract, CreateTruncatesAndIsExclusiveWhileOpen) {
    ASSERT_TRUE(fs().WriteAllText("slot.json", "old content that is long"));
    FileResult r;
    std::unique_ptr<FileWriter> first = fs().CreateExclusive("slot.json", r);
    ASSERT_TRUE(first) << r.error;
    EXPECT_EQ(ReadText(fs(), "slot.json"), "");

    FileResult second;
    EXPECT_EQ(fs().CreateExclusive("slot.json", second), nullptr);
    EXPECT_FALSE(second);
    EXPECT_NE(second.error.find("slot.json"), std::string::npos) << second.error;

    ASSERT_TRUE(first->Write("new"));
    ASSERT_TRUE(first->Close());
    // The writer returned here is a temporary, so it is dropped again at the end of the statement.
    EXPECT_TRUE(fs().CreateExclusive("slot.json", second)) << second.error;  // free again once closed
}

TEST_P(FileSystemContract, DroppedWriterReleasesTheFile) {
    FileResult r;
    // Destroys the writer without calling Close. If the hold on the name were given up in Close
    // alone, the next create would be refused for good.
    fs().CreateExclusive("slot.json", r).reset();
    ASSERT_TRUE(r) << r.error;
    EXPECT_TRUE(fs().CreateExclusive("slot.json", r)) << r.error;
}

// Writing never makes missing folders, while CreateDirectory makes the whole chain: asking for
// "saves/backup" also creates "saves". Deleting or reading a folder as if it were a file is an
// error.
TEST_P(FileSystemContract, FoldersHoldFiles) {
    FileResult noFolder = fs().WriteAllText("saves/slot1.json", "x");
    EXPECT_FALSE(noFolder);
    EXPECT_NE(noFolder.error.find("saves/slot1.json"), std::string::npos) << noFolder.error;

    ASSERT_TRUE(fs().CreateDirectory("saves/backup"));
    EXPECT_TRUE(fs().Exists("saves"));
    EXPECT_TRUE(fs().Exists("saves/backup"));
    EXPECT_TRUE(fs().CreateDirectory("saves/backup"));  // already there is fine
    ASSERT_TRUE(fs().WriteAllText("saves/backup/slot1.json", "deep"));
    EXPECT_EQ(ReadText(fs(), "saves/backup/slot1.json"), "deep");

    EXPECT_FALSE(fs().CreateDirectory("saves/backup/slot1.json/inner"));  // a file is in the way
    EXPECT_FALSE(fs().Delete("saves/backup"));                             // Delete is for files
    EXPECT_TRUE(fs().Exists("saves/backup/slot1.json"));
    std::string out;
    EXPECT_FALSE(fs().ReadAllText("saves", out));
}

// Feeds each bad name to the calls of the interface, as source and as target, and expects the same
// reason each time. A new operation that takes a name belongs in the list of results below.
TEST_P(FileSystemContract, NamesThatCouldLeaveTheFolderAreRefused) {
    // Points into the test's own folder when there is one, so a stray write would be found by the
    // last check and removed with the folder.
    const std::string outsideAbs = temp_.path().empty() ? "/tmp/kavri-abs-probe.txt" : temp_.path() + "/abs.txt";
    struct Bad {
        std::string name;
        const char* reason;  // a word the error must contain
    };
    // The last name is built with an explicit length, 5 + 1 + 5 = 11, because a constructor taking
    // a C string would stop at the NUL and test the harmless name "prefs".
    const Bad bad[] = {
        {"", "empty"},
        {outsideAbs, "absolute"},
        {"/etc/passwd", "absolute"},
        {"..", ".."},
        {"../escape.txt", ".."},
        {"saves/../../escape.txt", ".."},
        {"saves/..", ".."},
        {"..\\escape.txt", "backslash"},
        {"C:/escape.txt", "':'"},
        {"./prefs.json", "'.'"},
        {"saves//slot.json", "empty segments"},
        {"saves/", "empty segments"},
        {std::string("prefs\0.json", 11), "NUL"},
    };
    ASSERT_TRUE(fs().WriteAllText("good.txt", "good"));
    for (const Bad& b : bad) {
        SCOPED_TRACE("name '" + b.name + "'");
        std::string text;
        std::vector<uint8_t> bytes;
        FileResult created;
        EXPECT_EQ(fs().CreateExclusive(b.name, created), nullptr);
        // A braced list is evaluated from left to right, so the calls run in the written order.
        // The create call has to come before the list, because its result is copied in as the
        // first entry.
        const FileResult results[] = {
            created,
            fs().WriteAllText(b.name, "x"),
            fs().WriteAllBytes(b.name, {1, 2}),
            fs().ReadAllText(b.name, text),
            fs().ReadAllBytes(b.name, bytes),
            fs().Copy("good.txt", b.name, true),
            fs().Copy(b.name, "copied.txt", true),
            fs().Move(b.name, "moved.txt"),
            fs().Move("good.txt", b.name),
            fs().Delete(b.name),
            fs().CreateDirectory(b.name),
        };
        for (const FileResult& r : results) {
            EXPECT_FALSE(r);
            EXPECT_NE(r.error.find(b.reason), std::string::npos) << r.error;
        }
        EXPECT_FALSE(fs().Exists(b.name));
    }
    // The good file was source or target partner in several refused calls. A Move that removed its
    // source before checking the target name would have lost it.
    EXPECT_EQ(ReadText(fs(), "good.txt"), "good");
    EXPECT_FALSE(fs().Exists("copied.txt"));
    EXPECT_FALSE(fs().Exists("moved.txt"));
    if (GetParam()) {
        // Both "../escape.txt" and "saves/../../escape.txt" would end up at this path, one level
        // above the data folder.
        EXPECT_FALSE(fsys::exists(temp_.path() + "/escape.txt"));
        EXPECT_FALSE(fsys::exists(outsideAbs));
    }
}

// Without the replace flag an existing target is an error and stays as it was; with it, the
// content is exchanged. A missing source fails without leaving an empty target behind.
TEST_P(FileSystemContract, CopyKeepsOrReplacesTheTarget) {
    ASSERT_TRUE(fs().WriteAllText("a.txt", "alpha"));
    ASSERT_TRUE(fs().WriteAllText("b.txt", "beta"));

    ASSERT_TRUE(fs().Copy("a.txt", "c.txt", false));
    EXPECT_EQ(ReadText(fs(), "c.txt"), "alpha");
    EXPECT_EQ(ReadText(fs(), "a.txt"), "alpha");

    FileResult kept = fs().Copy("a.txt", "b.txt", false);
    EXPECT_FALSE(kept);
    EXPECT_NE(kept.error.find("exists"), std::string::npos) << kept.error;
    EXPECT_EQ(ReadText(fs(), "b.txt"), "beta");

    ASSERT_TRUE(fs().Copy("a.txt", "b.txt", true));
    EXPECT_EQ(ReadText(fs(), "b.txt"), "alpha");

    EXPECT_FALSE(fs().Copy("missing.txt", "d.txt", true));
    EXPECT_FALSE(fs().Exists("d.txt"));

    // Copying onto itself with overwrite would truncate the source first.
    EXPECT_FALSE(fs().Copy("a.txt", "a.txt", true));
    EXPECT_EQ(ReadText(fs(), "a.txt"), "alpha");
}

// Puts a folder where a backup file is expected and tries each operation that could hit it. The
// errors must name the blocked path, and both the main file and the folder must survive.
TEST_P(FileSystemContract, FolderInTheWayIsAClearErrorAndChangesNothing) {
    ASSERT_TRUE(fs().WriteAllText("playerdata.json", "main"));
    ASSERT_TRUE(fs().CreateDirectory("playerdata.json.bak"));
    FileResult created;
    std::string out;
    // The calls run in order while the table is built. For the create row the comma operator first
    // makes the call, which fills created, and then yields created as the row's result.
    const std::pair<const char*, FileResult> cases[] = {
        {"copy onto it", fs().Copy("playerdata.json", "playerdata.json.bak", true)},
        {"copy onto it, no replace", fs().Copy("playerdata.json", "playerdata.json.bak", false)},
        {"create it", (fs().CreateExclusive("playerdata.json.bak", created), created)},
        {"write it", fs().WriteAllText("playerdata.json.bak", "x")},
        {"read it", fs().ReadAllText("playerdata.json.bak", out)},
        {"delete it", fs().Delete("playerdata.json.bak")},
        {"move onto it", fs().Move("playerdata.json", "playerdata.json.bak")},
    };
    for (auto& [what, r] : cases) {
        EXPECT_FALSE(r) << what;
        EXPECT_NE(r.error.find("playerdata.json.bak"), std::string::npos) << what << ": " << r.error;
    }
    EXPECT_EQ(ReadText(fs(), "playerdata.json"), "main");
    EXPECT_TRUE(fs().Exists("playerdata.json.bak"));
    // The ".part" name is where an unfinished copy would remain, so its absence shows that the
    // refused copies cleaned up or never began.
    EXPECT_FALSE(fs().Exists("playerdata.json.bak.part"));
}

// Deleting a file that is not there counts as success, so a caller can clear leftovers without
// asking first and may repeat the call.
TEST_P(FileSystemContract, DeleteRemovesAndToleratesMissing) {
    EXPECT_TRUE(fs().Delete("never-there.txt"));
    ASSERT_TRUE(fs().WriteAllText("a.txt", "x"));
    EXPECT_TRUE(fs().Delete("a.txt"));
    EXPECT_FALSE(fs().Exists("a.txt"));
    EXPECT_TRUE(fs().Delete("a.txt"));
}

// Move has no replace flag: an existing target always refuses it and both files keep their
// content. To swap in a new file, a caller first deletes or moves away the old one.
TEST_P(FileSystemContract, MoveNeverReplacesAnExistingTarget) {
    ASSERT_TRUE(fs().WriteAllText("new.tmp", "new"));
    ASSERT_TRUE(fs().WriteAllText("current.json", "current"));

    FileResult refused = fs().Move("new.tmp", "current.json");
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("exists"), std::string::npos) << refused.error;
    EXPECT_EQ(ReadText(fs(), "new.tmp"), "new");
    EXPECT_EQ(ReadText(fs(), "current.json"), "current");

    ASSERT_TRUE(fs().Move("new.tmp", "fresh.json"));
    EXPECT_FALSE(fs().Exists("new.tmp"));
    EXPECT_EQ(ReadText(fs(), "fresh.json"), "new");

    EXPECT_FALSE(fs().Move("gone.tmp", "other.json"));
    EXPECT_FALSE(fs().Exists("other.json"));
    // A missing target folder is an error, not a reason to create it, and the source must still be
    // in place afterwards.
    EXPECT_FALSE(fs().Move("fresh.json", "no-folder/fresh.json"));
    EXPECT_EQ(ReadText(fs(), "fresh.json"), "new");

    ASSERT_TRUE(fs().CreateDirectory("saves"));
    ASSERT_TRUE(fs().Move("fresh.json", "saves/fresh.json"));
    EXPECT_EQ(ReadText(fs(), "saves/fresh.json"), "new");
}

// Reading as text drops one UTF-8 byte order mark (EF BB BF) at the very start, while reading as
// bytes returns the stored data unchanged.
TEST_P(FileSystemContract, ReadDropsOnlyALeadingBom) {
    struct Case {
        std::string stored;
        std::string text;
    };
    // With two marks in front just the first goes; a mark at the end or an incomplete one stays.
    // When adding rows, mind that a hex escape runs on through hex digits: "\xBFx" ends at the x,
    // but a letter from a to f there would be taken into the escape.
    const Case cases[] = {
        {"\xEF\xBB\xBF{\"a\":1}", "{\"a\":1}"},
        {"\xEF\xBB\xBF", ""},
        {"\xEF\xBB\xBF\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
        {"x\xEF\xBB\xBF", "x\xEF\xBB\xBF"},
        {"\xEF\xBBx", "\xEF\xBBx"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::vector<uint8_t> raw(c.stored.begin(), c.stored.end());
        ASSERT_TRUE(fs().WriteAllBytes("bom.txt", raw));
        EXPECT_EQ(ReadText(fs(), "bom.txt"), c.text);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(fs().ReadAllBytes("bom.txt", bytes));
        EXPECT_EQ(bytes, raw);  // bytes are bytes
    }
}

// A failed read leaves the output string as it was, so a caller can fill in a default beforehand.
TEST_P(FileSystemContract, ReadingAMissingFileNamesIt) {
    std::string out = "untouched";
    FileResult r = fs().ReadAllText("playerdata.json", out);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("playerdata.json"), std::string::npos) << r.error;
    EXPECT_EQ(out, "untouched");
}

// True selects the disk and false the memory version, matching GetParam() in SetUp. The lambda
// gives the runs readable names, which must consist of characters that are valid in a test name.
INSTANTIATE_TEST_SUITE_P(FileSystem, FileSystemContract, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Disk" : "Memory");
                         });

// ---- Disk only --------------------------------------------------------------------------------------------

TEST(FileSystemDisk, CreatesItsRootAndWritesInsideIt) {
    TempDir temp;
    ASSERT_FALSE(temp.path().empty());
    const std::string root = temp.path() + "/a/b/kavri-data";
    // Three folder levels are missing here and have to be created, and the trailing slash has to
    // be dropped, or the path compared on the next line would not match.
    DiskFileSystem fs(root + "/");
    EXPECT_EQ(fs.persistentDataPath(), root);
    EXPECT_TRUE(fsys::is_directory(root));

    ASSERT_TRUE(fs.CreateDirectory("saves"));
    ASSERT_TRUE(fs.WriteAllText("saves/slot.json", "on disk"));
    EXPECT_EQ(ReadHostFile(root + "/saves/slot.json"), "on disk");
    ASSERT_TRUE(fs.Move("saves/slot.json", "slot.json"));
    EXPECT_EQ(ReadHostFile(root + "/slot.json"), "on disk");
    EXPECT_FALSE(fsys::exists(root + "/saves/slot.json"));
}

// The constructor cannot return a result, so a root that cannot be made is logged, and later calls
// fail with an ordinary error. A game without a usable data folder can thus keep running.
TEST(FileSystemDisk, UnusableRootIsReportedNotFatal) {
    TempDir temp;
    ASSERT_FALSE(temp.path().empty());
    { std::ofstream(temp.path() + "/blocker") << "a file where the folder should be"; }
    engine::LogCapture capture;
    // The parent in this path is a regular file, so no folder can be created below it, whatever
    // rights the test runs with. The capture is already in place because the message comes from
    // inside the constructor.
    DiskFileSystem fs(temp.path() + "/blocker/data");
    EXPECT_TRUE(capture.contains("blocker"));
    FileResult r = fs.WriteAllText("prefs.json", "{}");
    EXPECT_FALSE(r);
    EXPECT_FALSE(r.error.empty());
}

// A data folder with things planted around it: a file and a folder outside it, and links to them inside.
class FileSystemLinks : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.path().empty()) << "mkdtemp failed";
        data_ = temp_.path() + "/data";
        outsideFile_ = temp_.path() + "/outside.txt";
        outsideDir_ = temp_.path() + "/outside-dir";
        { std::ofstream(outsideFile_) << "not the game's"; }
        fsys::create_directory(outsideDir_);
        // Creating the file system also creates the data folder, so this has to come before a test
        // plants links in it. The record written next is the source for later copies and moves.
        fs_ = std::make_unique<DiskFileSystem>(data_);
        ASSERT_TRUE(fs_->WriteAllText("playerdata.json", "the record"));
    }
    // Uses the host's call, since the links stand for something placed from outside. A target that
    // does not exist is fine: the link is then dangling.
    void Link(const std::string& target, const std::string& name) {
        fsys::create_symlink(target, data_ + "/" + name);
    }
    // symlink_status looks at the name itself. Plain status would follow the link and describe its
    // target, so a link to a file would seem to be a regular file.
    bool IsLink(const std::string& name) const { return fsys::is_symlink(fsys::symlink_status(data_ + "/" + name)); }
    // Nothing outside the data folder changed or appeared.
    void ExpectOutsideUntouched() const {
        EXPECT_EQ(ReadHostFile(outsideFile_), "not the game's");
        EXPECT_TRUE(fsys::is_empty(outsideDir_));
        // The dangling links point here. Writing through one of them would create this file, so
        // its absence shows that none was followed.
        EXPECT_FALSE(fsys::exists(temp_.path() + "/nowhere.txt"));
    }

    TempDir temp_;
    std::string data_, outsideFile_, outsideDir_;
    std::unique_ptr<DiskFileSystem> fs_;
};

// Goes through the ways to write a name that is occupied by a link. Afterwards the name must be a
// regular file with the new content, and the file the link pointed at must be unchanged.
TEST_F(FileSystemLinks, ALinkAtTheNameIsReplacedNeverWrittenThrough) {
    struct Case {
        const char* what;
        bool dangling;  // the link points at a file that does not exist
        FileResult (*act)(IFileSystem&);
        const char* expected;  // the name's content afterwards
    };
    const Case cases[] = {
        {"backup copy", false, [](IFileSystem& f) { return f.Copy("playerdata.json", "planted", true); }, "the record"},
        {"backup copy, dangling", true, [](IFileSystem& f) { return f.Copy("playerdata.json", "planted", true); },
         "the record"},
        {"whole write", false, [](IFileSystem& f) { return f.WriteAllText("planted", "written"); }, "written"},
        {"whole write, dangling", true, [](IFileSystem& f) { return f.WriteAllText("planted", "written"); }, "written"},
        {"bytes", false, [](IFileSystem& f) { return f.WriteAllBytes("planted", {'o', 'k'}); }, "ok"},
        {"writer", false,
         [](IFileSystem& f) {
             FileResult r;
             auto w = f.CreateExclusive("planted", r);
             // Without a writer, r already holds the reason, so it is returned and shown by the
             // ASSERT in the loop.
             if (!w) return r;
             if (!(r = w->Write("streamed"))) return r;
             return w->Close();
         },
         "streamed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left under the name; it removes a link itself and not its
        // target. In the first round nothing is there, which is no error.
        fsys::remove(data_ + "/planted");
        Link(c.dangling ? temp_.path() + "/nowhere.txt" : outsideFile_, "planted");
        FileResult r = c.act(*fs_);
        ASSERT_TRUE(r) << r.error;
        EXPECT_FALSE(IsLink("planted")) << "the link itself was replaced";
        EXPECT_TRUE(fsys::is_regular_file(data_ + "/planted"));
        EXPECT_EQ(ReadHostFile(data_ + "/planted"), c.expected);
        ExpectOutsideUntouched();
    }
}

// A link at the target name blocks a Move and a Copy without replace like a real file, even when
// it is dangling. Delete takes away the link and leaves the file behind it alone.
TEST_F(FileSystemLinks, ALinkCountsAsAnExistingTargetAndDeleteRemovesOnlyTheLink) {
    Link(outsideFile_, "planted");
    EXPECT_TRUE(fs_->Exists("planted"));
    FileResult noReplace = fs_->Copy("playerdata.json", "planted", false);
    EXPECT_FALSE(noReplace);
    EXPECT_NE(noReplace.error.find("exists"), std::string::npos) << noReplace.error;
    FileResult moved = fs_->Move("playerdata.json", "planted");
    EXPECT_FALSE(moved);
    EXPECT_NE(moved.error.find("exists"), std::string::npos) << moved.error;
    EXPECT_TRUE(IsLink("planted"));

    // Reads follow the link: reading hands nothing out of the folder that a write could change.
    std::string text;
    ASSERT_TRUE(fs_->ReadAllText("planted", text));
    EXPECT_EQ(text, "not the game's");

    ASSERT_TRUE(fs_->Delete("planted"));
    // Asks about the name itself. Following the link here would answer for the outside file, which
    // must still exist.
    EXPECT_FALSE(fsys::exists(fsys::symlink_status(data_ + "/planted")));
    EXPECT_TRUE(fs_->Exists("playerdata.json"));
    ExpectOutsideUntouched();

    Link(temp_.path() + "/nowhere.txt", "dangling");
    EXPECT_TRUE(fs_->Exists("dangling")) << "a dangling link is still in the way of a move";
}

// Here the link is a folder on the way to the file and not the last part of the name. That is
// refused for reading too, unlike a link at the file name, which reads follow.
TEST_F(FileSystemLinks, ALinkedFolderIsRefusedForEveryCall) {
    Link(outsideDir_, "saves");
    std::string text;
    std::vector<uint8_t> bytes;
    FileResult created;
    EXPECT_EQ(fs_->CreateExclusive("saves/slot.json", created), nullptr);
    const FileResult results[] = {
        created,
        fs_->WriteAllText("saves/slot.json", "x"),
        fs_->WriteAllBytes("saves/slot.json", {1}),
        fs_->Copy("playerdata.json", "saves/slot.json", true),
        fs_->Copy("playerdata.json", "saves/slot.json", false),
        fs_->Move("playerdata.json", "saves/slot.json"),
        fs_->CreateDirectory("saves/inner"),
        fs_->CreateDirectory("saves"),
        fs_->ReadAllText("saves/slot.json", text),
        fs_->ReadAllBytes("saves/slot.json", bytes),
        fs_->Delete("saves/slot.json"),
    };
    for (const FileResult& r : results) {
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find("symbolic link"), std::string::npos) << r.error;
    }
    EXPECT_FALSE(fs_->Exists("saves/slot.json"));
    EXPECT_TRUE(fs_->Exists("playerdata.json"));
    ExpectOutsideUntouched();
}

// Opening a pipe for reading normally waits until somebody opens the other end, so a missing check
// would hang the test run instead of failing it. The error must come from noticing the file type.
TEST_F(FileSystemLinks, APipeAtTheNameIsAnErrorNotAWait) {
    ASSERT_EQ(::mkfifo((data_ + "/prefs.json").c_str(), 0644), 0);
    std::string text;
    FileResult read = fs_->ReadAllText("prefs.json", text);
    EXPECT_FALSE(read);
    EXPECT_NE(read.error.find("not a regular file"), std::string::npos) << read.error;
    FileResult written = fs_->WriteAllText("prefs.json", "{}");
    EXPECT_FALSE(written);
    EXPECT_NE(written.error.find("not a regular file"), std::string::npos) << written.error;
    FileResult copied = fs_->Copy("prefs.json", "prefs.json.bak", true);
    EXPECT_FALSE(copied);
    EXPECT_FALSE(fs_->Exists("prefs.json.bak"));
}

TEST_F(FileSystemLinks, ACopyThatFailsPartWayKeepsTheOldTarget) {
    // A file-size limit stands in for a full disk: the copy's write fails with it, as with no space left.
    ASSERT_TRUE(fs_->WriteAllText("playerdata.json.bak", "the older record"));
    // 64 KiB against a limit of 16 KiB means the copy gets about a quarter done before it fails,
    // so there really is a partial result to clean up.
    ASSERT_TRUE(fs_->WriteAllText("big.json", std::string(64 * 1024, 'x')));
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write returns an error that the copy can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Lowers just the soft limit. The hard limit stays, so the old value can be put back without
    // special rights.
    small.rlim_cur = 16 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // No check stands between this call and the restoring lines below: the limit holds for the
    // whole process, so it would also hit test output and other tests.
    FileResult r = fs_->Copy("big.json", "playerdata.json.bak", true);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("playerdata.json.bak"), std::string::npos) << r.error;
    EXPECT_EQ(ReadHostFile(data_ + "/playerdata.json.bak"), "the older record");
    EXPECT_FALSE(fsys::exists(data_ + "/playerdata.json.bak.part")) << "no half copy left behind";
}

// ---- Memory only: steps and faults ----------------------------------------------------------------------

TEST(FileSystemMemory, EveryDeviceCallIsOneNumberedStep) {
    // WriteAllText is five steps (create, write, flush, sync, close); the other five calls that
    // reach the device are one each, giving ten. The fault tests below rely on this numbering.
    MemoryFileSystem fs;
    ASSERT_TRUE(fs.WriteAllText("a.txt", "x"));
    ASSERT_TRUE(fs.CreateDirectory("dir"));
    ASSERT_TRUE(fs.Copy("a.txt", "b.txt", false));
    ASSERT_TRUE(fs.Move("b.txt", "dir/b.txt"));
    std::string out;
    ASSERT_TRUE(fs.ReadAllText("dir/b.txt", out));
    ASSERT_TRUE(fs.Delete("a.txt"));

    // Queries, refused names and set-up helpers never reach the device.
    EXPECT_TRUE(fs.Exists("dir/b.txt"));
    EXPECT_FALSE(fs.Delete("../x"));
    fs.Put("direct.txt", "d");
    EXPECT_TRUE(fs.Has("direct.txt"));

    const std::vector<std::string> expected = {
        "create a.txt", "write a.txt", "flush a.txt", "sync a.txt",    "close a.txt", "mkdir dir",
        "copy a.txt b.txt", "move b.txt dir/b.txt", "read dir/b.txt", "delete a.txt",
    };
    EXPECT_EQ(fs.log(), expected);
    EXPECT_EQ(fs.stepsTaken(), static_cast<int>(expected.size()));
    // The snapshot lists files with their content; the folder "dir" appears just as a part of a
    // file's name.
    EXPECT_EQ(fs.Snapshot(), (std::map<std::string, std::string>{{"dir/b.txt", "x"}, {"direct.txt", "d"}}));
}

// One script of nine steps; failing any one of them must change nothing for that step only.
struct ScriptRun {
    // Step numbers start at 1, as in FailStep. Several entries appear when one failure makes a
    // later step fail too.
    std::vector<int> failedSteps;
    // Differs from "", so a read that failed can be told from one that returned an empty file.
    std::string readBack = "unset";
    std::string error;
};

// Makes one device call per noted result, so the counter here matches the step number of the file
// system, and FailStep(6) hits the Copy. A call added in between shifts the numbers in the case
// table.
ScriptRun RunScript(MemoryFileSystem& fs) {
    ScriptRun run;
    int step = 0;
    auto note = [&](const FileResult& r) {
        ++step;
        if (!r) {
            run.failedSteps.push_back(step);
            // Keeps the first message alone, which is the injected one; a failure that follows
            // from it has a text of its own.
            if (run.error.empty()) run.error = r.error;
        }
    };
    FileResult created;
    std::unique_ptr<FileWriter> w = fs.CreateExclusive("new.txt", created);  // 1
    note(created);
    // The later steps need the writer, so a failed create ends the script. That is why the case
    // table starts at step 2 and FailedCreateGivesNoWriterAndNoFile covers step 1.
    if (!w) return run;
    note(w->Write("hello"));   // 2
    note(w->Flush());          // 3
    note(w->FlushToDevice());  // 4
    note(w->Close());          // 5
    note(fs.Copy("new.txt", "copy.txt", false));  // 6
    note(fs.Delete("old.txt"));                   // 7
    note(fs.Move("new.txt", "moved.txt"));        // 8
    std::string out = "unset";
    note(fs.ReadAllText("moved.txt", out));  // 9
    run.readBack = out;
    return run;
}

TEST(FileSystemMemory, FailStepChangesNothingForThatStep) {
    using Files = std::map<std::string, std::string>;
    struct Case {
        int step;
        std::vector<int> failed;  // later steps may fail because of the earlier one
        Files after;
        std::string readBack;
    };
    // In the row for step 2 the text is lost but the rest goes on, so an empty file is copied and
    // moved. In the row for step 8 the Move fails, new.txt stays, and step 9 then finds no
    // moved.txt to read.
    const Case cases[] = {
        {2, {2}, {{"copy.txt", ""}, {"moved.txt", ""}}, ""},
        {3, {3}, {{"copy.txt", "hello"}, {"moved.txt", "hello"}}, "hello"},
        {4, {4}, {{"copy.txt", "hello"}, {"moved.txt", "hello"}}, "hello"},
        {5, {5}, {{"copy.txt", "hello"}, {"moved.txt", "hello"}}, "hello"},
        {6, {6}, {{"moved.txt", "hello"}}, "hello"},
        {7, {7}, {{"old.txt", "old"}, {"copy.txt", "hello"}, {"moved.txt", "hello"}}, "hello"},
        {8, {8, 9}, {{"new.txt", "hello"}, {"copy.txt", "hello"}}, "unset"},
        {9, {9}, {{"copy.txt", "hello"}, {"moved.txt", "hello"}}, "unset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("failing step " + std::to_string(c.step));
        MemoryFileSystem fs;
        // Gives the Delete at step 7 something to remove. Put does not count as a step, so the
        // script still starts at 1.
        fs.Put("old.txt", "old");
        fs.FailStep(c.step, "boom");
        ScriptRun run = RunScript(fs);
        EXPECT_EQ(run.failedSteps, c.failed);
        EXPECT_EQ(run.error, "boom");
        EXPECT_EQ(fs.Snapshot(), c.after);
        EXPECT_EQ(run.readBack, c.readBack);
        // A failed step is counted like a successful one, so the total is nine in each case.
        EXPECT_EQ(fs.stepsTaken(), 9);
        EXPECT_FALSE(fs.crashed());
    }
}

// The planned failure is used up by the step it hits: the same name can be written right
// afterwards. Without a message of its own, the fault reports "injected failure".
TEST(FileSystemMemory, FailedCreateGivesNoWriterAndNoFile) {
    MemoryFileSystem fs;
    fs.FailStep(1);
    FileResult r;
    EXPECT_EQ(fs.CreateExclusive("a.txt", r), nullptr);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, "injected failure");
    EXPECT_FALSE(fs.Has("a.txt"));
    EXPECT_TRUE(fs.WriteAllText("a.txt", "second try"));
    EXPECT_EQ(fs.Get("a.txt"), "second try");
}

TEST(FileSystemMemory, FailOperationCountsCallsOfOneKindFromNow) {
    MemoryFileSystem fs;
    ASSERT_TRUE(fs.WriteAllText("a.txt", "1"));  // a write before the fault is planned does not count
    // Counting starts at this call, so the write to b.txt is the first and the one to c.txt is the
    // second, which fails. The one to d.txt works again.
    fs.FailOperation("write", 2);
    fs.FailOperation("move");
    EXPECT_TRUE(fs.WriteAllText("b.txt", "2"));
    EXPECT_FALSE(fs.WriteAllText("c.txt", "3"));
    EXPECT_TRUE(fs.WriteAllText("d.txt", "4"));
    EXPECT_EQ(fs.Get("c.txt"), "");
    EXPECT_EQ(fs.Get("d.txt"), "4");
    EXPECT_FALSE(fs.Move("a.txt", "e.txt"));
    EXPECT_TRUE(fs.Move("a.txt", "e.txt"));

    engine::LogCapture capture;
    // An unknown operation name and a count of zero are each logged and plan nothing, so the read
    // that follows succeeds.
    fs.FailOperation("rename");
    fs.FailOperation("read", 0);
    EXPECT_EQ(capture.count("FailOperation"), 2u);
    std::string out;
    EXPECT_TRUE(fs.ReadAllText("e.txt", out));
}

// After the given step the device keeps its state for good. The table shows why the order matters
// to callers: a crash after step 1 has already emptied save.txt, and the old text is gone before
// the new one arrives.
TEST(FileSystemMemory, CrashAfterStepFreezesTheDevice) {
    using Files = std::map<std::string, std::string>;
    struct Case {
        int crashAfter;
        Files frozen;
    };
    // Steps: 1-5 rewrite save.txt with "new", 6 moves it to other.txt.
    const Case cases[] = {
        {1, {{"save.txt", ""}}},
        {2, {{"save.txt", "new"}}},
        {5, {{"save.txt", "new"}}},
        {6, {{"other.txt", "new"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("crash after step " + std::to_string(c.crashAfter));
        MemoryFileSystem fs;
        fs.Put("save.txt", "old");
        fs.CrashAfterStep(c.crashAfter);
        FileResult written = fs.WriteAllText("save.txt", "new");
        FileResult moved = fs.Move("save.txt", "other.txt");
        // The write reports success just when its five steps were done before the crash, and the
        // move needs the sixth. After step 2 the new text is already stored although the caller is
        // told the write failed.
        EXPECT_EQ(static_cast<bool>(written), c.crashAfter >= 5);
        EXPECT_EQ(static_cast<bool>(moved), c.crashAfter >= 6);
        EXPECT_TRUE(fs.crashed());

        // Whatever comes next is lost.
        std::string out = "unset";
        const FileResult later[] = {fs.WriteAllText("late.txt", "x"), fs.Delete("save.txt"),
                                    fs.Delete("other.txt"), fs.Copy("save.txt", "c.txt", true),
                                    fs.ReadAllText("save.txt", out), fs.CreateDirectory("dir")};
        for (const FileResult& r : later) {
            EXPECT_FALSE(r);
            EXPECT_EQ(r.error, "crashed");
        }
        EXPECT_EQ(out, "unset");
        EXPECT_EQ(fs.Snapshot(), c.frozen);
        EXPECT_GT(fs.stepsTaken(), c.crashAfter);  // lost steps still count
    }
}

// With a limit of 3, "hello" is stored as "hel" and "wo" fits whole, which gives "helwo". The
// limit applies to each Write and not to the file, and the caller is not told about the loss.
TEST(FileSystemMemory, TornWritesKeepOnlyTheirStartAndStillReportSuccess) {
    MemoryFileSystem fs;
    fs.TearWrites(3);
    FileResult r;
    std::unique_ptr<FileWriter> w = fs.CreateExclusive("torn.json", r);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->Write("hello"));
    EXPECT_TRUE(w->Write("wo"));  // shorter than the limit: whole
    EXPECT_TRUE(w->Close());
    EXPECT_EQ(fs.Get("torn.json"), "helwo");
}

TEST(FileSystemMemory, TornWriteThenCrashLeavesThePartialText) {
    MemoryFileSystem fs;
    fs.Put("torn.json", "old");
    fs.TearWrites(4);
    fs.CrashAfterStep(2);  // create, write
    // The write is step 2 and leaves the first four characters of the text. The flush after it is
    // lost in the crash, which is why the whole call reports failure here while a torn write alone
    // does not.
    EXPECT_FALSE(fs.WriteAllText("torn.json", "{\"complete\":true}"));
    EXPECT_EQ(fs.Snapshot(), (std::map<std::string, std::string>{{"torn.json", "{\"co"}}));
}

// Copy has to read its source, so it fails as well and must not leave an empty target. Get is a
// test helper that looks past the mark and shows that the content is intact.
TEST(FileSystemMemory, UnreadableFilesExistButCannotBeReadOrCopied) {
    MemoryFileSystem fs;
    fs.Put("locked.json", "secret");
    fs.MakeUnreadable("locked.json");
    EXPECT_TRUE(fs.Exists("locked.json"));
    std::string out;
    FileResult read = fs.ReadAllText("locked.json", out);
    EXPECT_FALSE(read);
    EXPECT_NE(read.error.find("locked.json"), std::string::npos) << read.error;
    EXPECT_FALSE(fs.Copy("locked.json", "copy.json", true));
    EXPECT_FALSE(fs.Has("copy.json"));
    EXPECT_EQ(fs.Get("locked.json"), "secret");
}

TEST(FileSystemMemory, FullDiskKeepsWhatFitsAndNeverCostsACopysTarget) {
    MemoryFileSystem fs;
    fs.Put("playerdata.json", "0123456789");        // 10 bytes
    fs.Put("playerdata.json.bak", "older");         // 5 bytes
    // The two files use 10 + 5 = 15 bytes, so the capacity is 21 and 6 bytes are free. The first
    // write takes 4 of them, and the second can store just "ef" of its four characters.
    fs.SetCapacity(fs.bytesUsed() + 6);
    FileResult created;
    auto w = fs.CreateExclusive("playerdata.json.tmp", created);
    ASSERT_TRUE(w) << created.error;
    EXPECT_TRUE(w->Write("abcd"));
    FileResult full = w->Write("efgh");
    EXPECT_FALSE(full);
    EXPECT_NE(full.error.find("no space left on device"), std::string::npos) << full.error;
    EXPECT_NE(full.error.find("playerdata.json.tmp"), std::string::npos) << full.error;
    EXPECT_EQ(fs.Get("playerdata.json.tmp"), "abcdef") << "the write keeps what fits";
    EXPECT_TRUE(w->Close());

    // The copy needs 10 bytes and none are free. The old backup has to survive, so its bytes must
    // not be given up before the new content is complete.
    FileResult copied = fs.Copy("playerdata.json", "playerdata.json.bak", true);
    EXPECT_FALSE(copied);
    EXPECT_NE(copied.error.find("no space left on device"), std::string::npos) << copied.error;
    EXPECT_EQ(fs.Get("playerdata.json.bak"), "older");

    // Removing and renaming need no room, and free it.
    EXPECT_TRUE(fs.Delete("playerdata.json.bak"));
    EXPECT_TRUE(fs.Move("playerdata.json", "playerdata.json.bak"));
    // Deleting the backup freed 5 bytes and the rename freed none, so 10 bytes do not fit.
    // Removing the 6 bytes of the temporary file makes 11, and then the same copy works.
    EXPECT_FALSE(fs.Copy("playerdata.json.bak", "playerdata.json", true)) << "5 bytes free";
    EXPECT_TRUE(fs.Delete("playerdata.json.tmp"));
    EXPECT_TRUE(fs.Copy("playerdata.json.bak", "playerdata.json", true)) << "11 bytes free";
}

// Each changing call must fail with the read-only reason and leave both files as they are, while
// reading goes on. Deleting a missing file still succeeds because it would change nothing.
TEST(FileSystemMemory, ReadOnlyFolderRefusesEveryChangeButReads) {
    MemoryFileSystem fs;
    fs.Put("playerdata.json", "main");
    fs.Put("playerdata.json.tmp", "left over");
    fs.MakeReadOnly();
    FileResult created;
    EXPECT_EQ(fs.CreateExclusive("playerdata.json.tmp", created), nullptr);
    const FileResult results[] = {
        created,
        fs.WriteAllText("prefs.json", "{}"),
        fs.Copy("playerdata.json", "playerdata.json.bak", true),
        fs.Delete("playerdata.json.tmp"),
        fs.Move("playerdata.json.tmp", "other.json"),
        fs.CreateDirectory("saves"),
    };
    for (const FileResult& r : results) {
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find("read-only file system"), std::string::npos) << r.error;
    }
    EXPECT_EQ(fs.Snapshot(), (std::map<std::string, std::string>{{"playerdata.json", "main"},
                                                                  {"playerdata.json.tmp", "left over"}}));
    std::string out;
    EXPECT_TRUE(fs.ReadAllText("playerdata.json", out));
    EXPECT_EQ(out, "main");
    EXPECT_TRUE(fs.Delete("never-there.json")) << "nothing to remove is still fine";
    // The mark can be taken off again, and the delete that was refused before now goes through.
    fs.MakeReadOnly(false);
    EXPECT_TRUE(fs.Delete("playerdata.json.tmp"));
}

// The writer has to keep alive what it writes to, not reach back into the file system that made
// it, since a caller may still hold it after the file system is gone.
TEST(FileSystemMemory, WriterOutlivingTheFileSystemIsSafe) {
    auto fs = std::make_unique<MemoryFileSystem>();
    FileResult r;
    std::unique_ptr<FileWriter> w = fs->CreateExclusive("a.txt", r);
    ASSERT_TRUE(w);
    fs.reset();
    EXPECT_TRUE(w->Write("still fine"));
    EXPECT_TRUE(w->Close());
}

// ---- The process-wide file system ---------------------------------------------------------------------

TEST(FileSystemGlobal, SetFilesInstallsAndRestores) {
    // The default folder is relative: made here it would land in the working folder (the source tree
    // under ctest), so this test works in a folder of its own.
    TempDir temp;
    ASSERT_FALSE(temp.path().empty());
    const fsys::path before = fsys::current_path();
    fsys::current_path(temp.path());
    // Goes back to the old working folder however the test ends. It is declared after temp, so it
    // runs first, and the temporary folder is no longer the working folder when it is removed.
    struct Back {
        fsys::path to;
        ~Back() { fsys::current_path(to); }
    } back{before};
    MemoryFileSystem a, b;
    // SetFiles gets the address of a local object and must not delete it. The objects end with
    // this test, so the pointer has to be taken back with nullptr before then.
    engine::SetFiles(&a);
    EXPECT_EQ(&engine::Files(), &a);
    engine::SetFiles(&b);
    EXPECT_EQ(&engine::Files(), &b);
    engine::SetFiles(nullptr);
    // With nothing installed, Files() falls back to a disk file system in the default folder.
    // Asking twice must give the same object, so that different callers share one view of the
    // files.
    IFileSystem& fallback = engine::Files();
    EXPECT_NE(&fallback, &a);
    EXPECT_NE(&fallback, &b);
    EXPECT_EQ(fallback.persistentDataPath(), "./kavri-data");
    EXPECT_EQ(&engine::Files(), &fallback);  // one default for the process
    EXPECT_TRUE(fsys::is_directory(fsys::path(temp.path()) / "kavri-data"));
}

}  // namespace

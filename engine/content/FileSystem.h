#pragma once
// The persistent data folder. Every name is relative to the folder; anything that could point outside it
// (absolute paths, ".." segments, a folder part that is a symbolic link) is refused, so names built from
// outside input stay inside.
//
// Nothing is ever written through a symbolic link: a link planted at a name that is created or copied onto
// is replaced by the file itself (the link's target is never opened), and a link counts as an existing
// target for Move and for a no-replace Copy. Reads follow a link at the name. Only regular files are read
// or written: a folder, pipe or device at a name is an error, never a wait.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct FileResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
    static FileResult Fail(std::string e);
};

// Checks a data-folder name: non-empty, relative, '/'-separated, no "", "." or ".." segments, no backslash,
// no NUL. Both file systems use it so a name means the same thing on disk and in memory.
FileResult CheckDataName(const std::string& name);

class FileWriter;

class IFileSystem {
public:
    virtual ~IFileSystem();
    virtual std::string persistentDataPath() const = 0;  // the folder, for logs and joining
    virtual bool Exists(const std::string& name) = 0;     // file, folder or link (even a dangling one)
    // Create or truncate for exclusive writing; a second writer on the same name fails while the first is open.
    // The parent folder must exist. result holds the error when nullptr comes back.
    virtual std::unique_ptr<FileWriter> CreateExclusive(const std::string& name, FileResult& result) = 0;
    // A failed copy leaves the target as it was (a full disk never costs the old target).
    virtual FileResult Copy(const std::string& from, const std::string& to, bool overwrite) = 0;
    virtual FileResult Delete(const std::string& name) = 0;                       // files only; missing is fine
    virtual FileResult Move(const std::string& from, const std::string& to) = 0;  // target must not exist
    virtual FileResult ReadAllText(const std::string& name, std::string& out) = 0;  // a leading BOM is dropped
    // create + write + flush + sync + close; a failure part way can leave a partial file.
    virtual FileResult WriteAllText(const std::string& name, std::string_view text) = 0;
    virtual FileResult CreateDirectory(const std::string& name) = 0;  // with missing parents; existing is fine
    virtual FileResult WriteAllBytes(const std::string& name, const std::vector<uint8_t>& bytes) = 0;
    virtual FileResult ReadAllBytes(const std::string& name, std::vector<uint8_t>& out) = 0;

protected:
    // The WriteAll* path, one writer step at a time, so each implementation counts the same steps.
    static FileResult WriteThroughWriter(IFileSystem& fs, const std::string& name, std::string_view data);
};

// Writes text as given (UTF-8, no BOM added). After Close every call fails.
class FileWriter {
public:
    virtual ~FileWriter();
    virtual FileResult Write(std::string_view text) = 0;
    virtual FileResult Flush() = 0;          // hand buffered text to the OS
    virtual FileResult FlushToDevice() = 0;  // flush, then fsync
    virtual FileResult Close() = 0;          // flush and close; no fsync
};

// POSIX files under root. Move is a no-replace rename followed by an fsync of the folder. Copy with overwrite
// writes "<to>.part", syncs it and renames it onto the target.
class DiskFileSystem : public IFileSystem {
public:
    explicit DiskFileSystem(std::string root);  // creates root (and its parents) if missing

    std::string persistentDataPath() const override { return root_; }
    bool Exists(const std::string& name) override;
    std::unique_ptr<FileWriter> CreateExclusive(const std::string& name, FileResult& result) override;
    FileResult Copy(const std::string& from, const std::string& to, bool overwrite) override;
    FileResult Delete(const std::string& name) override;
    FileResult Move(const std::string& from, const std::string& to) override;
    FileResult ReadAllText(const std::string& name, std::string& out) override;
    FileResult WriteAllText(const std::string& name, std::string_view text) override;
    FileResult CreateDirectory(const std::string& name) override;
    FileResult WriteAllBytes(const std::string& name, const std::vector<uint8_t>& bytes) override;
    FileResult ReadAllBytes(const std::string& name, std::vector<uint8_t>& out) override;

private:
    std::string FullPath(const std::string& name) const;
    // CheckDataName, then no folder part of the name may be a link.
    FileResult CheckName(const std::string& name) const;
    FileResult ReadRaw(const std::string& name, std::string& out);

    std::string root_;
};

// The process-wide file system used by game code. Default: DiskFileSystem at "./kavri-data", made on first use.
IFileSystem& Files();
// nullptr restores the default; the caller keeps ownership. Returns the one installed before (nullptr: none),
// so a test can put back what it found.
IFileSystem* SetFiles(IFileSystem* fs);

}  // namespace engine

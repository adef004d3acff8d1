/*
 * Gives the game named data files below one root folder, using POSIX and Linux calls. CheckName
 * vets a caller's name, by its text and then for links among its parent folders, before an
 * operation acts on the path from FullPath. Small helpers wrap the system calls and turn errno
 * into a FileResult. Whole-file writes pass through CreateExclusive, whose DiskWriter holds the
 * descriptor and its lock until it is closed. Files returns the file system set by SetFiles, or a
 * disk-backed fallback when none is set.
 */
#include "engine/content/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {

// A default FileResult stands for success, so ok has to be cleared here; "return {}" elsewhere in
// this file reports success.
FileResult FileResult::Fail(std::string e) {
    FileResult r;
    r.ok = false;
    r.error = std::move(e);
    return r;
}

// Judges the text alone and never touches the disk. "saves/slot1" passes; "/saves", "saves/" and
// "a/../b" are refused.
FileResult CheckDataName(const std::string& name) {
    auto refuse = [&](const char* why) {
        return FileResult::Fail("file name '" + name + "' refused: " + why);
    };
    if (name.empty()) return FileResult::Fail("file name refused: it is empty");
    // System calls take C strings and would stop at the NUL, so the path they used would differ
    // from the name checked here.
    if (name.find('\0') != std::string::npos) return refuse("it contains a NUL character");
    if (name.front() == '/') return refuse("absolute paths are not allowed, use a name inside the data folder");
    // A backslash or a colon would mean a separator or a drive on other systems; keep names portable.
    if (name.find('\\') != std::string::npos) return refuse("backslashes are not allowed, use '/'");
    if (name.find(':') != std::string::npos) return refuse("':' is not allowed (drive or stream marker)");
    // Takes one segment per pass: "saves/slot1" gives saves from 0 to 5, then slot1 from 6 to the
    // end. Whole segments are compared, so a name like a..b is accepted.
    size_t start = 0;
    while (true) {
        size_t end = name.find('/', start);
        std::string_view seg(name.data() + start, (end == std::string::npos ? name.size() : end) - start);
        if (seg == "..") return refuse("'..' segments would leave the data folder");
        if (seg == ".") return refuse("'.' segments are not allowed");
        if (seg.empty()) return refuse("empty segments ('//' or a trailing '/') are not allowed");
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

IFileSystem::~IFileSystem() = default;
FileWriter::~FileWriter() = default;

// Stops at the first step that fails and returns its result; the writer's destructor then cleans
// up. The result of Close is returned too, because a write error may surface only there.
FileResult IFileSystem::WriteThroughWriter(IFileSystem& fs, const std::string& name, std::string_view data) {
    FileResult r;
    std::unique_ptr<FileWriter> w = fs.CreateExclusive(name, r);
    if (!w) return r;
    if (!(r = w->Write(data))) return r;
    if (!(r = w->Flush())) return r;
    if (!(r = w->FlushToDevice())) return r;
    return w->Close();
}

namespace {

// Takes the code as an argument so that callers can save errno before a close() or another call
// overwrites it.
FileResult Errno(const std::string& what, const std::string& name, int err) {
    return FileResult::Fail(what + " '" + name + "': " + std::strerror(err));
}

// "saves/a.txt" gives "saves", "a.txt" gives "." and "/a.txt" gives "/".
std::string ParentOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Makes a rename or unlink durable: the folder entry itself has to reach the device.
FileResult SyncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Errno("cannot open folder", dir, errno);
    int rc = ::fsync(fd);
    int err = errno;
    ::close(fd);
    // Some file systems cannot fsync a folder; there is nothing better to do there.
    if (rc != 0 && err != EINVAL && err != ENOTSUP) return Errno("cannot sync folder", dir, err);
    return {};
}

// write() may take fewer bytes than offered: if it takes 4 of 10, the next pass offers the other
// 6. An interrupted call is repeated from the same place, and a size of 0 succeeds without a call.
FileResult WriteFully(int fd, const char* data, size_t size, const std::string& name) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Errno("cannot write", name, errno);
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return {};
}

// What sits at a path, without following a link there.
enum class Entry { Missing, File, Folder, Link, Other };
Entry EntryAt(const std::string& path) {
    struct stat st {};
    // Any lstat failure counts as Missing, not only a name that does not exist.
    if (::lstat(path.c_str(), &st) != 0) return Entry::Missing;
    if (S_ISREG(st.st_mode)) return Entry::File;
    if (S_ISDIR(st.st_mode)) return Entry::Folder;
    if (S_ISLNK(st.st_mode)) return Entry::Link;
    return Entry::Other;
}

// Opens a new or existing regular file for writing and never through a link: a link at the path is removed
// first, so the file takes its place. O_NOFOLLOW closes the gap between the check and the open.
int OpenForWriting(const std::string& path, int flags, const std::string& name, FileResult& result) {
    switch (EntryAt(path)) {
        case Entry::Folder:
            result = FileResult::Fail("cannot create '" + name + "': it is a folder");
            return -1;
        case Entry::Other:
            result = FileResult::Fail("cannot create '" + name + "': it is not a regular file");
            return -1;
        case Entry::Link:
            // ENOENT means the link has already gone, which is the state wanted here.
            if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
                result = Errno("cannot replace the link", name, errno);
                return -1;
            }
            break;
        default: break;
    }
    // O_NONBLOCK: a pipe slipped in after the check fails instead of waiting for a reader.
    int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        // With O_NOFOLLOW, open reports ELOOP when the last part of the path is a link.
        result = errno == ELOOP ? FileResult::Fail("cannot create '" + name + "': it is a symbolic link")
                                : Errno("cannot create", name, errno);
        return -1;
    }
    struct stat st {};
    // fstat asks about the open descriptor and not the path, so the answer holds for what was
    // really opened, whatever has happened to the name since EntryAt.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result = FileResult::Fail("cannot create '" + name + "': it is not a regular file");
        return -1;
    }
    // Only the open needed O_NONBLOCK. The other status flags are kept.
    int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    result = {};
    return fd;
}

FileResult MakeDirs(const std::string& path, const std::string& shownName) {
    std::string partial;
    size_t start = 0;
    // Creates each prefix in turn: "/srv/data" gives an empty part, which is skipped, then "/srv"
    // and "/srv/data". After the last part start is size + 1, which ends the loop.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        partial = path.substr(0, end);
        start = end + 1;
        if (partial.empty()) continue;  // the leading '/' of an absolute root
        // Tries to create first and looks only on EEXIST, so a folder that another process makes
        // at the same moment is accepted.
        if (::mkdir(partial.c_str(), 0755) == 0) continue;
        int err = errno;
        struct stat st {};
        // stat follows links, so a link to a folder is accepted here. Links in names below the
        // root are refused earlier, by CheckName and CreateDirectory.
        if (err == EEXIST && ::stat(partial.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        if (err == EEXIST) return FileResult::Fail("cannot create folder '" + shownName + "': '" + partial +
                                                   "' exists and is not a folder");
        return Errno("cannot create folder", shownName, err);
    }
    return {};
}

// Collects text in buffer_ and passes it to the descriptor through FlushBuffer. It owns that
// descriptor; fd_ is -1 once Close has run, and later calls then fail with the Closed result.
class DiskWriter : public FileWriter {
public:
    DiskWriter(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    // A failed flush cannot be reported from here, so a caller that must know whether its data was
    // written has to call Close.
    ~DiskWriter() override {
        if (fd_ >= 0) {
            (void)FlushBuffer();
            ::close(fd_);  // releases the exclusive lock too
        }
    }

    // Success may mean only that the text is in memory; a write error then shows up in a later
    // call that flushes. With 65000 bytes held, adding 1000 passes the limit of 65536 and writes
    // out all 66000.
    FileResult Write(std::string_view text) override {
        if (fd_ < 0) return Closed();
        buffer_.append(text);
        if (buffer_.size() >= kBufferLimit) return FlushBuffer();
        return {};
    }
    FileResult Flush() override {
        if (fd_ < 0) return Closed();
        return FlushBuffer();
    }
    FileResult FlushToDevice() override {
        if (fd_ < 0) return Closed();
        // fsync covers only what the kernel has been given, so the buffer must be written out
        // first.
        if (FileResult r = FlushBuffer(); !r) return r;
        if (::fsync(fd_) != 0) return Errno("cannot sync", name_, errno);
        return {};
    }
    FileResult Close() override {
        if (fd_ < 0) return Closed();
        FileResult r = FlushBuffer();
        int rc = ::close(fd_);
        int err = errno;
        // Reset before any return, so the destructor does not close the same number again. The
        // descriptor is closed even when the flush failed, and the flush error is the one
        // reported.
        fd_ = -1;
        if (!r) return r;
        if (rc != 0) return Errno("cannot close", name_, err);
        return {};
    }

private:
    static constexpr size_t kBufferLimit = 64 * 1024;

    FileResult Closed() const { return FileResult::Fail("writer for '" + name_ + "' is already closed"); }
    FileResult FlushBuffer() {
        FileResult r = WriteFully(fd_, buffer_.data(), buffer_.size(), name_);
        buffer_.clear();  // a failed chunk is not retried: the file is in an unknown state either way
        return r;
    }

    int fd_;
    std::string name_;
    std::string buffer_;
};

}  // namespace

// Drops trailing slashes but keeps a lone "/", so "data//" becomes "data"; an empty root becomes
// the current folder. If the folder cannot be made, that is only logged, and the object is still
// constructed.
DiskFileSystem::DiskFileSystem(std::string root) : root_(std::move(root)) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
    if (root_.empty()) root_.assign(1, '.');  // assign avoids a GCC 12 false -Wrestrict warning
    if (FileResult r = MakeDirs(root_, root_); !r) Log::Error("data folder: " + r.error);
}

std::string DiskFileSystem::FullPath(const std::string& name) const { return root_ + "/" + name; }

FileResult DiskFileSystem::CheckName(const std::string& name) const {
    if (FileResult r = CheckDataName(name); !r) return r;
    // Checks each parent but not the last part: for "a/b/c.txt" it looks at "a" and "a/b". A link
    // in the last place is left to the operation, since Delete removes it and CreateDirectory
    // refuses it.
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
        std::string part = name.substr(0, slash);
        if (EntryAt(FullPath(part)) == Entry::Link)
            return FileResult::Fail("file name '" + name + "' refused: '" + part +
                                    "' is a symbolic link, which could lead outside the data folder");
    }
    return {};
}

// A refused name counts as absent. Folders count as present, and so does a link whose target is
// gone, because EntryAt looks at the link itself.
bool DiskFileSystem::Exists(const std::string& name) {
    if (!CheckName(name)) return false;
    return EntryAt(FullPath(name)) != Entry::Missing;
}

std::unique_ptr<FileWriter> DiskFileSystem::CreateExclusive(const std::string& name, FileResult& result) {
    if (!(result = CheckName(name))) return nullptr;
    std::string path = FullPath(name);
    // Open without truncating first: the lock must be ours before the old content goes.
    int fd = OpenForWriting(path, O_WRONLY | O_CREAT, name, result);
    if (fd < 0) return nullptr;
    // LOCK_NB makes a second writer fail at once instead of waiting, even within the same process,
    // since each open gets its own lock. The lock is advisory and does not hold back readers.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        result = err == EWOULDBLOCK ? FileResult::Fail("cannot create '" + name + "': it is open for writing already")
                                    : Errno("cannot lock", name, err);
        return nullptr;
    }
    if (::ftruncate(fd, 0) != 0) {
        result = Errno("cannot truncate", name, errno);
        ::close(fd);
        return nullptr;
    }
    result = {};
    // From here the writer owns fd; each failure path above closes it itself.
    return std::make_unique<DiskWriter>(fd, name);
}

FileResult DiskFileSystem::Copy(const std::string& from, const std::string& to, bool overwrite) {
    if (FileResult r = CheckName(from); !r) return r;
    if (FileResult r = CheckName(to); !r) return r;
    // Truncating the target would wipe the source before it is read.
    if (from == to) return FileResult::Fail("cannot copy '" + from + "' onto itself");
    std::string what = "cannot copy '" + from + "' to '" + to + "'";
    std::string content;
    // The source is read whole before the target is touched, so an unreadable source leaves the
    // target as it was. ReadRaw changes no bytes, which keeps the copy exact.
    if (FileResult r = ReadRaw(from, content); !r) return r;
    std::string target = FullPath(to);
    Entry existing = EntryAt(target);
    if (existing == Entry::Folder) return FileResult::Fail(what + ": target is a folder");
    if (existing == Entry::Other) return FileResult::Fail(what + ": target is not a regular file");
    if (existing != Entry::Missing && !overwrite) return FileResult::Fail(what + ": target exists");

    // Without overwrite the copy is made in place (O_EXCL never opens an existing name, links included).
    // With it, the copy is made beside the target and renamed onto it: the old target survives a failure
    // part way, and a link at the target is replaced rather than written through.
    std::string part = overwrite ? target + ".part" : target;
    std::string partName = overwrite ? to + ".part" : to;
    if (overwrite) {
        Entry leftover = EntryAt(part);
        if (leftover == Entry::Folder || leftover == Entry::Other)
            return FileResult::Fail(what + ": '" + partName + "' is in the way and is not a file");
        // A .part file left by an earlier copy has to go, because O_EXCL below refuses a name that
        // exists.
        if (leftover != Entry::Missing && ::unlink(part.c_str()) != 0 && errno != ENOENT)
            return Errno("cannot remove the leftover", partName, errno);
    }
    int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST) return FileResult::Fail(what + ": target exists");
        return Errno("cannot create", partName, errno);
    }
    // r keeps the first error, and later steps run only while it is a success. The exception is
    // close, which stands first in its condition and so always runs. The fsync comes before the
    // rename so that the target name does not switch to content that has yet to reach the device.
    FileResult r = WriteFully(fd, content.data(), content.size(), partName);
    if (r && ::fsync(fd) != 0) r = Errno("cannot sync", partName, errno);
    if (::close(fd) != 0 && r) r = Errno("cannot close", partName, errno);
    if (r && overwrite && ::rename(part.c_str(), target.c_str()) != 0) r = Errno("cannot replace", to, errno);
    if (!r) {
        ::unlink(part.c_str());  // no half copies left behind
        return r;
    }
    // The copy is already in place here, so the message says that it was made and that only
    // syncing its folder failed.
    if (FileResult s = SyncFolder(ParentOf(target)); !s) return FileResult::Fail("copied '" + from + "' but " + s.error);
    return {};
}

// A file that does not exist counts as deleted, so a repeated call succeeds. Folders are not
// removed: unlink fails on them.
FileResult DiskFileSystem::Delete(const std::string& name) {
    if (FileResult r = CheckName(name); !r) return r;
    // unlink removes a link itself, never its target.
    if (::unlink(FullPath(name).c_str()) != 0 && errno != ENOENT) return Errno("cannot delete", name, errno);
    return {};
}

FileResult DiskFileSystem::Move(const std::string& from, const std::string& to) {
    if (FileResult r = CheckName(from); !r) return r;
    if (FileResult r = CheckName(to); !r) return r;
    std::string src = FullPath(from), dst = FullPath(to);
    auto targetExists = [&] {
        return FileResult::Fail("cannot move '" + from + "' to '" + to + "': target exists");
    };
    // RENAME_NOREPLACE makes the check and the rename one step in the kernel, so a target that
    // appears at the last moment is not overwritten.
    if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) != 0) {
        int err = errno;
        if (err == EEXIST) return targetExists();
        // These codes are taken to mean that the flag is not supported and lead to the fallback;
        // any other code is a real failure.
        if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return Errno("cannot move", from, err);
        // No no-replace rename on this file system: check, then plain rename.
        struct stat st {};
        // lstat also finds a link whose target is gone, so such a link counts as an existing
        // target.
        if (::lstat(dst.c_str(), &st) == 0) return targetExists();
        if (::rename(src.c_str(), dst.c_str()) != 0) return Errno("cannot move", from, errno);
    }
    std::string dstDir = ParentOf(dst), srcDir = ParentOf(src);
    if (FileResult r = SyncFolder(dstDir); !r) return FileResult::Fail("moved '" + from + "' but " + r.error);
    // A move between folders changes two of them, and each needs its own sync; within one folder
    // the first sync is enough.
    if (srcDir != dstDir) {
        if (FileResult r = SyncFolder(srcDir); !r) return FileResult::Fail("moved '" + from + "' but " + r.error);
    }
    return {};
}

// Reads a regular file byte for byte. It does not check the name, so callers must run CheckName
// first. out is assigned only after the whole file has been read.
FileResult DiskFileSystem::ReadRaw(const std::string& name, std::string& out) {
    // O_NONBLOCK: a pipe at the name must not hold the game waiting for a writer.
    int fd = ::open(FullPath(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Errno("cannot open", name, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        return FileResult::Fail("cannot read '" + name + "': " + (folder ? "it is a folder" : "it is not a regular file"));
    }
    std::string data;
    char chunk[16 * 1024];
    while (true) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return Errno("cannot read", name, err);
        }
        data.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    out = std::move(data);
    return {};
}

FileResult DiskFileSystem::ReadAllText(const std::string& name, std::string& out) {
    if (FileResult r = CheckName(name); !r) return r;
    std::string data;
    if (FileResult r = ReadRaw(name, data); !r) return r;
    // Drops a leading UTF-8 byte order mark so that the text begins with its first real character.
    // Data shorter than three bytes cannot match and stays as it is.
    if (data.compare(0, 3, "\xEF\xBB\xBF") == 0) data.erase(0, 3);
    out = std::move(data);
    return {};
}

FileResult DiskFileSystem::WriteAllText(const std::string& name, std::string_view text) {
    return WriteThroughWriter(*this, name, text);
}

FileResult DiskFileSystem::CreateDirectory(const std::string& name) {
    if (FileResult r = CheckName(name); !r) return r;
    // A link to a folder would pass for one and lead later writes outside.
    if (EntryAt(FullPath(name)) == Entry::Link)
        return FileResult::Fail("cannot create folder '" + name + "': it is a symbolic link");
    // Makes missing parent folders too, and succeeds if the folder is already there.
    return MakeDirs(FullPath(name), name);
}

// The view carries an explicit size, so zero bytes are written like any others, and an empty
// vector leaves an empty file.
FileResult DiskFileSystem::WriteAllBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    return WriteThroughWriter(*this, name,
                              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

FileResult DiskFileSystem::ReadAllBytes(const std::string& name, std::vector<uint8_t>& out) {
    if (FileResult r = CheckName(name); !r) return r;
    std::string data;
    // Uses ReadRaw directly so that a byte order mark stays in the data, unlike in ReadAllText.
    if (FileResult r = ReadRaw(name, data); !r) return r;
    out.assign(data.begin(), data.end());
    return {};
}

namespace {
// A static inside a function is ready even if another file's static initialiser calls it early.
// The atomic covers swapping the pointer between threads, not the lifetime of the object behind
// it.
std::atomic<IFileSystem*>& installed() {
    static std::atomic<IFileSystem*> fs{nullptr};
    return fs;
}
}  // namespace

IFileSystem& Files() {
    if (IFileSystem* fs = installed().load()) return *fs;
    // Built on the first call that finds nothing installed, and that is when the folder is
    // created, relative to the working directory.
    static DiskFileSystem fallback("./kavri-data");
    return fallback;
}

// Returns the previous pointer so that a caller can put it back; null brings back the fallback. No
// ownership is taken, so the object must live for as long as it is in use.
IFileSystem* SetFiles(IFileSystem* fs) { return installed().exchange(fs); }

}  // namespace engine

/*
 * Keeps a whole data folder in memory and lets failures be planned: a numbered step, the nth call
 * of a kind, a crash, torn writes, a full or read-only device. The file system and its writers
 * share one State behind one mutex. An operation checks its names, takes the lock, calls Begin to
 * count and log the step, then checks its own conditions and changes the maps last. Put, PutFolder
 * and the plain queries take no step, so setting up or inspecting files does not shift the step
 * numbers.
 */
#include "engine/content/MemoryFileSystem.h"

#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

// The methods here do not lock: callers hold mu already, and it is not recursive, so locking again
// inside them would deadlock. Files and folders are kept by full name, and the root itself has no
// entry in dirs.
struct MemoryFileSystem::State {
    mutable std::mutex mu;
    std::map<std::string, std::string> files;
    std::set<std::string> dirs;
    std::set<std::string> unreadable;
    std::set<std::string> openForWrite;

    // Step number -> error text. Steps count from 1 across all kinds, while failCalls counts
    // within one kind.
    std::map<int, std::string> failSteps;
    std::map<std::string, std::set<int>> failCalls;  // kind -> call numbers that fail
    std::map<std::string, int> calls;                 // kind -> calls so far
    int steps = 0;
    int crashAfter = 0;  // 0: no crash planned
    // The most bytes one write call keeps; unset means writes are not torn.
    std::optional<size_t> tearKeep;
    std::optional<size_t> capacity;
    bool readOnly = false;
    std::vector<std::string> log;

    // Turns true as soon as the chosen step has been taken, not when the next one is refused.
    bool crashed() const { return crashAfter > 0 && steps >= crashAfter; }

    size_t Used() const {
        size_t used = 0;
        for (auto& [name, content] : files) used += content.size();
        return used;
    }
    size_t Room() const {
        if (!capacity) return static_cast<size_t>(-1);
        // Content may already exceed the capacity, through Put or a later SetCapacity. Returning 0
        // then keeps the unsigned subtraction from wrapping to a huge number.
        size_t used = Used();
        return used >= *capacity ? 0 : *capacity - used;
    }
    // The read-only check of a call that changes the device, after its step was taken.
    FileResult Changing(const std::string& what, const std::string& name) const {
        if (readOnly) return FileResult::Fail(what + " '" + name + "': read-only file system");
        return {};
    }

    // Takes the next step; a failure here means the step must not change anything.
    FileResult Begin(const std::string& kind, std::string line) {
        // Read before the count goes up so that the chosen step itself still runs: with crashAfter
        // 3, steps 1 to 3 proceed and step 4 is the first to fail with "crashed".
        bool wasCrashed = crashed();
        ++steps;
        log.push_back(std::move(line));
        // Refused steps are counted and logged too, so a retry after an injected failure gets a
        // new step number and a new call number. A crash hides any planned failure, and a step's
        // own failure comes before one planned by kind.
        int call = ++calls[kind];
        if (wasCrashed) return FileResult::Fail("crashed");
        if (auto it = failSteps.find(steps); it != failSteps.end()) return FileResult::Fail(it->second);
        if (auto it = failCalls.find(kind); it != failCalls.end() && it->second.count(call))
            return FileResult::Fail("injected failure");
        return {};
    }

    bool ParentExists(const std::string& name) const {
        // A name without a slash sits in the root, which always exists. For "a/b/c.txt" the folder
        // "a/b" must be in dirs.
        size_t slash = name.rfind('/');
        return slash == std::string::npos || dirs.count(name.substr(0, slash)) > 0;
    }
    FileResult NoParent(const std::string& what, const std::string& name) const {
        return FileResult::Fail(what + " '" + name + "': folder '" + name.substr(0, name.rfind('/')) +
                                "' does not exist");
    }
};

namespace {

// These must match the kind strings given to Begin, since FailOperation refuses any other.
const std::set<std::string>& Kinds() {
    static const std::set<std::string> kinds = {"create", "write", "flush", "sync",  "close",
                                                "copy",   "delete", "move", "read", "mkdir"};
    return kinds;
}

// Holds the state by shared_ptr, so a writer may outlive the file system that made it. It finds
// its file by name at each write and keeps no pointer into the map.
class MemoryWriter : public FileWriter {
public:
    MemoryWriter(std::shared_ptr<MemoryFileSystem::State> state, std::string name)
        : state_(std::move(state)), name_(std::move(name)) {}
    // Dropping a writer without Close frees the name but takes no step and logs nothing. It also
    // frees the name after a Close that was made to fail.
    ~MemoryWriter() override {
        if (!open_) return;
        std::lock_guard<std::mutex> lock(state_->mu);
        state_->openForWrite.erase(name_);
    }

    FileResult Write(std::string_view text) override {
        if (!open_) return Closed();
        std::lock_guard<std::mutex> lock(state_->mu);
        if (FileResult r = state_->Begin("write", "write " + name_); !r) return r;
        if (FileResult r = state_->Changing("cannot write", name_); !r) return r;
        // A torn write still reports success; the tail is just missing. The tear comes before the
        // room check, so 10 bytes with a tear of 4 and room for 2 are cut to 4, then to 2, and the
        // call fails for lack of space with those 2 bytes stored.
        if (state_->tearKeep && text.size() > *state_->tearKeep) text = text.substr(0, *state_->tearKeep);
        FileResult result;
        if (size_t room = state_->Room(); text.size() > room) {
            text = text.substr(0, room);
            result = FileResult::Fail("cannot write '" + name_ + "': no space left on device");
        }
        // A deleted file keeps taking writes on disk but nobody can see them; here they are dropped.
        if (auto it = state_->files.find(name_); it != state_->files.end()) it->second.append(text);
        return result;
    }
    FileResult Flush() override { return Step("flush"); }
    FileResult FlushToDevice() override { return Step("sync"); }
    FileResult Close() override {
        if (!open_) return Closed();
        std::lock_guard<std::mutex> lock(state_->mu);
        // On failure the writer stays open and the name stays taken, so Close can be tried again.
        if (FileResult r = state_->Begin("close", "close " + name_); !r) return r;
        state_->openForWrite.erase(name_);
        open_ = false;
        return {};
    }

private:
    FileResult Closed() const { return FileResult::Fail("writer for '" + name_ + "' is already closed"); }
    FileResult Step(const char* kind) {
        if (!open_) return Closed();
        std::lock_guard<std::mutex> lock(state_->mu);
        // Content reaches the map at Write, so flush and sync move no data; they exist as steps
        // that can be counted and failed.
        return state_->Begin(kind, std::string(kind) + " " + name_);
    }

    std::shared_ptr<MemoryFileSystem::State> state_;
    std::string name_;
    bool open_ = true;
};

}  // namespace

MemoryFileSystem::MemoryFileSystem() : state_(std::make_shared<State>()) {}
MemoryFileSystem::~MemoryFileSystem() = default;

void MemoryFileSystem::FailStep(int stepNumber, std::string error) {
    std::lock_guard<std::mutex> lock(state_->mu);
    // The number is absolute, counted from the start of this file system. A step already taken is
    // not affected, and a second call for the same number replaces the error.
    state_->failSteps[stepNumber] = std::move(error);
}

void MemoryFileSystem::FailOperation(std::string op, int nth) {
    if (!Kinds().count(op) || nth < 1) {
        Log::Error("MemoryFileSystem::FailOperation: unknown operation '" + op + "' or call number " +
                   std::to_string(nth) + " below 1; expected create, write, flush, sync, close, copy, delete, "
                   "move, read or mkdir");
        return;
    }
    std::lock_guard<std::mutex> lock(state_->mu);
    // Counted from now: after 2 writes, nth 1 picks write number 3. The sum is taken before op is
    // moved from on the next line.
    int call = state_->calls[op] + nth;
    state_->failCalls[std::move(op)].insert(call);
}

void MemoryFileSystem::CrashAfterStep(int stepNumber) {
    std::lock_guard<std::mutex> lock(state_->mu);
    // A number at or below the steps already taken crashes at once; 0 lifts the crash.
    state_->crashAfter = stepNumber;
}

void MemoryFileSystem::TearWrites(size_t keepBytes) {
    std::lock_guard<std::mutex> lock(state_->mu);
    state_->tearKeep = keepBytes;
}

void MemoryFileSystem::MakeUnreadable(const std::string& name) {
    std::lock_guard<std::mutex> lock(state_->mu);
    // The mark belongs to the name and stops Read and Copy from it. Creating the file anew,
    // copying onto it or deleting it clears the mark, and Move carries it along. Get and Snapshot
    // ignore it.
    state_->unreadable.insert(name);
}

void MemoryFileSystem::SetCapacity(size_t bytes) {
    std::lock_guard<std::mutex> lock(state_->mu);
    // Counts file content, not names or folders. A limit below the present use removes nothing; it
    // leaves no room for more.
    state_->capacity = bytes;
}

void MemoryFileSystem::MakeReadOnly(bool readOnly) {
    std::lock_guard<std::mutex> lock(state_->mu);
    state_->readOnly = readOnly;
}

size_t MemoryFileSystem::bytesUsed() const {
    std::lock_guard<std::mutex> lock(state_->mu);
    return state_->Used();
}

int MemoryFileSystem::stepsTaken() const {
    std::lock_guard<std::mutex> lock(state_->mu);
    return state_->steps;
}

std::vector<std::string> MemoryFileSystem::log() const {
    std::lock_guard<std::mutex> lock(state_->mu);
    return state_->log;
}

bool MemoryFileSystem::crashed() const {
    std::lock_guard<std::mutex> lock(state_->mu);
    return state_->crashed();
}

std::map<std::string, std::string> MemoryFileSystem::Snapshot() const {
    std::lock_guard<std::mutex> lock(state_->mu);
    return state_->files;
}

// Places a file directly, past the capacity, the read-only flag and any planned failure. Missing
// parents are added: "a/b/c.txt" adds "a" and "a/b". A bad name is logged and nothing is stored.
void MemoryFileSystem::Put(const std::string& name, std::string content) {
    if (FileResult r = CheckDataName(name); !r) {
        Log::Error("MemoryFileSystem::Put: " + r.error);
        return;
    }
    std::lock_guard<std::mutex> lock(state_->mu);
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
        state_->dirs.insert(name.substr(0, slash));
    state_->files[name] = std::move(content);
}

void MemoryFileSystem::PutFolder(const std::string& name) {
    if (FileResult r = CheckDataName(name); !r) {
        Log::Error("MemoryFileSystem::PutFolder: " + r.error);
        return;
    }
    std::lock_guard<std::mutex> lock(state_->mu);
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
        state_->dirs.insert(name.substr(0, slash));
    state_->dirs.insert(name);
}

bool MemoryFileSystem::Has(const std::string& name) const {
    std::lock_guard<std::mutex> lock(state_->mu);
    return state_->files.count(name) > 0;
}

std::string MemoryFileSystem::Get(const std::string& name) const {
    std::lock_guard<std::mutex> lock(state_->mu);
    auto it = state_->files.find(name);
    // A missing file and an empty one both give an empty string; Has tells them apart.
    return it == state_->files.end() ? std::string() : it->second;
}

// Takes no step, so it goes on answering after a crash. A name that CheckDataName refuses counts
// as missing.
bool MemoryFileSystem::Exists(const std::string& name) {
    if (!CheckDataName(name)) return false;
    std::lock_guard<std::mutex> lock(state_->mu);
    return state_->files.count(name) > 0 || state_->dirs.count(name) > 0;
}

std::unique_ptr<FileWriter> MemoryFileSystem::CreateExclusive(const std::string& name, FileResult& result) {
    // A bad name is refused before Begin and therefore uses up no step number.
    if (!(result = CheckDataName(name))) return nullptr;
    std::lock_guard<std::mutex> lock(state_->mu);
    State& s = *state_;
    if (!(result = s.Begin("create", "create " + name))) return nullptr;
    if (!s.ParentExists(name)) result = s.NoParent("cannot create", name);
    else if (s.readOnly) result = s.Changing("cannot create", name);
    else if (s.dirs.count(name)) result = FileResult::Fail("cannot create '" + name + "': it is a folder");
    else if (s.openForWrite.count(name))
        result = FileResult::Fail("cannot create '" + name + "': it is open for writing already");
    if (!result) return nullptr;
    // The old content goes at creation, before any write, so a later failure leaves the file empty
    // or partial. Its bytes count as free room from here on.
    s.files[name].clear();
    s.unreadable.erase(name);
    s.openForWrite.insert(name);
    return std::make_unique<MemoryWriter>(state_, name);
}

// One step in all, unlike a write through a writer. The checks all come before the first change,
// which is how a failed copy leaves the target as it was.
FileResult MemoryFileSystem::Copy(const std::string& from, const std::string& to, bool overwrite) {
    if (FileResult r = CheckDataName(from); !r) return r;
    if (FileResult r = CheckDataName(to); !r) return r;
    std::lock_guard<std::mutex> lock(state_->mu);
    State& s = *state_;
    if (FileResult r = s.Begin("copy", "copy " + from + " " + to); !r) return r;
    std::string what = "cannot copy '" + from + "' to '" + to + "'";
    if (from == to) return FileResult::Fail("cannot copy '" + from + "' onto itself");
    auto src = s.files.find(from);
    if (src == s.files.end()) return FileResult::Fail(what + ": no such file");
    if (s.unreadable.count(from)) return FileResult::Fail(what + ": permission denied");
    if (s.dirs.count(to)) return FileResult::Fail(what + ": target is a folder");
    if (!overwrite && s.files.count(to)) return FileResult::Fail(what + ": target exists");
    if (!s.ParentExists(to)) return s.NoParent("cannot copy to", to);
    if (s.readOnly) return FileResult::Fail(what + ": read-only file system");
    // An old target still counts as used, as if both copies had to exist for a moment. With
    // capacity 100 and two files of 40, copying one over the other fails because the room is 20,
    // although the end result would need 80.
    if (src->second.size() > s.Room()) return FileResult::Fail(what + ": no space left on device");
    s.files[to] = src->second;
    s.unreadable.erase(to);
    return {};
}

FileResult MemoryFileSystem::Delete(const std::string& name) {
    if (FileResult r = CheckDataName(name); !r) return r;
    std::lock_guard<std::mutex> lock(state_->mu);
    State& s = *state_;
    if (FileResult r = s.Begin("delete", "delete " + name); !r) return r;
    if (s.dirs.count(name)) return FileResult::Fail("cannot delete '" + name + "': it is a folder");
    // The read-only check applies just when there is a file to remove, so deleting a missing name
    // succeeds even on a read-only device.
    if (s.files.count(name)) {
        if (FileResult r = s.Changing("cannot delete", name); !r) return r;
    }
    s.files.erase(name);
    s.unreadable.erase(name);
    return {};
}

FileResult MemoryFileSystem::Move(const std::string& from, const std::string& to) {
    if (FileResult r = CheckDataName(from); !r) return r;
    if (FileResult r = CheckDataName(to); !r) return r;
    std::lock_guard<std::mutex> lock(state_->mu);
    State& s = *state_;
    if (FileResult r = s.Begin("move", "move " + from + " " + to); !r) return r;
    std::string what = "cannot move '" + from + "' to '" + to + "'";
    auto src = s.files.find(from);
    if (src == s.files.end()) return FileResult::Fail(what + ": no such file");
    // This also refuses a move of a file onto itself, since the source is then the existing
    // target.
    if (s.files.count(to) || s.dirs.count(to)) return FileResult::Fail(what + ": target exists");
    if (!s.ParentExists(to)) return s.NoParent("cannot move to", to);
    if (FileResult r = s.Changing("cannot move", from); !r) return r;
    // The content is taken out before the erase, which makes src invalid. No room is needed, as
    // the total stays the same.
    std::string content = std::move(src->second);
    s.files.erase(src);
    s.files[to] = std::move(content);
    if (s.unreadable.erase(from)) s.unreadable.insert(to);
    return {};
}

// Takes the lock itself, so callers must not hold it. On failure out is left untouched.
FileResult MemoryFileSystem::Read(const std::string& name, std::string& out) {
    std::lock_guard<std::mutex> lock(state_->mu);
    State& s = *state_;
    if (FileResult r = s.Begin("read", "read " + name); !r) return r;
    auto it = s.files.find(name);
    if (it == s.files.end()) {
        if (s.dirs.count(name)) return FileResult::Fail("cannot read '" + name + "': it is a folder");
        return FileResult::Fail("cannot open '" + name + "': no such file");
    }
    if (s.unreadable.count(name)) return FileResult::Fail("cannot open '" + name + "': permission denied");
    out = it->second;
    return {};
}

FileResult MemoryFileSystem::ReadAllText(const std::string& name, std::string& out) {
    if (FileResult r = CheckDataName(name); !r) return r;
    std::string data;
    if (FileResult r = Read(name, data); !r) return r;
    // Compare accepts text shorter than 3 bytes and finds it unequal, so empty files pass through
    // unchanged.
    if (data.compare(0, 3, "\xEF\xBB\xBF") == 0) data.erase(0, 3);
    out = std::move(data);
    return {};
}

FileResult MemoryFileSystem::WriteAllText(const std::string& name, std::string_view text) {
    // No lock here: the helper comes back through CreateExclusive and the writer, which lock for
    // themselves. One call therefore takes several steps, and a failure can be planned at any of
    // them.
    return WriteThroughWriter(*this, name, text);
}

FileResult MemoryFileSystem::CreateDirectory(const std::string& name) {
    if (FileResult r = CheckDataName(name); !r) return r;
    std::lock_guard<std::mutex> lock(state_->mu);
    State& s = *state_;
    if (FileResult r = s.Begin("mkdir", "mkdir " + name); !r) return r;
    if (FileResult r = s.Changing("cannot create folder", name); !r) return r;
    // For "a/b/c" the chain is "a", "a/b", "a/b/c". All of it is checked against files before
    // anything is inserted, so a refusal leaves no half-made path. Folders that exist already are
    // simply kept by the set.
    std::vector<std::string> chain;
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
        chain.push_back(name.substr(0, slash));
    chain.push_back(name);
    for (const std::string& dir : chain) {
        if (s.files.count(dir))
            return FileResult::Fail("cannot create folder '" + name + "': '" + dir + "' exists and is not a folder");
    }
    s.dirs.insert(chain.begin(), chain.end());
    return {};
}

FileResult MemoryFileSystem::WriteAllBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    return WriteThroughWriter(*this, name,
                              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

FileResult MemoryFileSystem::ReadAllBytes(const std::string& name, std::vector<uint8_t>& out) {
    if (FileResult r = CheckDataName(name); !r) return r;
    std::string data;
    if (FileResult r = Read(name, data); !r) return r;
    // Bytes come back as stored, with a leading BOM kept, unlike ReadAllText.
    out.assign(data.begin(), data.end());
    return {};
}

}  // namespace engine

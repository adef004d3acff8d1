#pragma once
// An in-memory data folder for tests, with faults on demand: fail a numbered step or the nth call of a kind,
// crash after a step, tear writes.
//
// Steps: every call that reaches the "device" takes the next step number (from 1) and adds one log line:
//   "create N", "write N", "flush N", "sync N", "close N", "copy A B", "delete N", "move A B", "read N",
//   "mkdir N". The first word is the operation kind FailOperation takes. A step that fails still uses its number.
//   Refused names, Exists and calls on a closed writer never reach the device and take no step.
//   WriteAllText/WriteAllBytes are five steps (create, write, flush, sync, close); ReadAll* is one "read".
// Device: one map of name -> content. Create truncates to "", Write appends at once, so a crash keeps exactly
//   what was written so far (each write cut to TearWrites' keepBytes when set). Flush and sync change nothing.
// Folders: Put creates the parents of its name; otherwise a parent folder must exist (CreateDirectory).
// A full disk (SetCapacity): the files' bytes may not pass the capacity. A write keeps what fits and fails
//   with "no space left on device"; a copy is made beside its target before it replaces it, so one that does
//   not fit beside everything else fails and leaves the target as it was. Create, delete and move need no room.
// A read-only folder (MakeReadOnly): create, write, copy, delete, move and mkdir fail, changing nothing.
// Writers share the device state, so one may outlive the file system without dangling.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/FileSystem.h"

namespace engine {

class MemoryFileSystem : public IFileSystem {
public:
    MemoryFileSystem();
    ~MemoryFileSystem() override;

    // Faults. Each applies to steps taken after the call.
    void FailStep(int stepNumber, std::string error = "injected failure");  // that step fails, nothing changes
    void FailOperation(std::string op, int nth = 1);  // the nth call of that kind (counted from now) fails
    void CrashAfterStep(int stepNumber);  // after that step, later steps do nothing and fail with "crashed"
    void TearWrites(size_t keepBytes);    // each write keeps only its first keepBytes; still reports success
    void MakeUnreadable(const std::string& name);  // read and copy-from fail
    void SetCapacity(size_t bytes);                // a disk of this size; it may be full already
    void MakeReadOnly(bool readOnly = true);
    size_t bytesUsed() const;                      // the files' bytes on the device

    int stepsTaken() const;
    std::vector<std::string> log() const;
    bool crashed() const;
    std::map<std::string, std::string> Snapshot() const;  // files only, as on the device

    // Direct set-up and reading back; not steps, and not blocked by a crash.
    void Put(const std::string& name, std::string content);
    void PutFolder(const std::string& name);  // with its parents
    bool Has(const std::string& name) const;
    std::string Get(const std::string& name) const;  // "" when missing

    std::string persistentDataPath() const override { return "<memory>"; }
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

    struct State;  // shared with writers

private:
    FileResult Read(const std::string& name, std::string& out);

    std::shared_ptr<State> state_;
};

}  // namespace engine

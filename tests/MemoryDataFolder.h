#pragma once
// The data folder of one test, held in memory, with the services and the preference store fresh. When it ends
// the services and the store are reset again and the file layer is put back; end the runtime before it.
#include "engine/content/FileSystem.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/content/PreferenceStore.h"
#include "engine/sdk/ServicesModule.h"

namespace test {

class MemoryDataFolder {
public:
    MemoryDataFolder() {
        engine::ResetServicesForTests();
        previous_ = engine::SetFiles(&files_);
        engine::PreferenceStore::ResetForTests();
    }
    ~MemoryDataFolder() {
        engine::ResetServicesForTests();
        engine::PreferenceStore::ResetForTests();
        engine::SetFiles(previous_);
    }
    MemoryDataFolder(const MemoryDataFolder&) = delete;
    MemoryDataFolder& operator=(const MemoryDataFolder&) = delete;

    engine::MemoryFileSystem* get() { return &files_; }
    engine::MemoryFileSystem* operator->() { return &files_; }

private:
    engine::MemoryFileSystem files_;
    engine::IFileSystem* previous_ = nullptr;
};

}  // namespace test

#pragma once
// The data folder of one test, held in memory, with the services and the preference store fresh. When it ends
// the services and the store are reset again and the file layer is put back; end the runtime before it.
#include <memory>

#include "engine/content/FileSystem.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/content/PreferenceStore.h"
#include "engine/sdk/ServicesModule.h"

namespace test {

class MemoryDataFolder {
public:
    MemoryDataFolder() : files_(std::make_unique<engine::MemoryFileSystem>()) {
        engine::ResetServicesForTests();
        previous_ = engine::SetFiles(files_.get());
        engine::PreferenceStore::ResetForTests();
    }
    ~MemoryDataFolder() {
        engine::ResetServicesForTests();
        engine::PreferenceStore::ResetForTests();
        engine::SetFiles(previous_);
    }
    MemoryDataFolder(const MemoryDataFolder&) = delete;
    MemoryDataFolder& operator=(const MemoryDataFolder&) = delete;

    // An empty folder and fresh services again, for a case of a table that starts over.
    void Renew() {
        engine::ResetServicesForTests();
        files_ = std::make_unique<engine::MemoryFileSystem>();
        engine::SetFiles(files_.get());
        engine::PreferenceStore::ResetForTests();
    }

    engine::MemoryFileSystem* get() { return files_.get(); }
    engine::MemoryFileSystem* operator->() { return files_.get(); }

private:
    std::unique_ptr<engine::MemoryFileSystem> files_;
    engine::IFileSystem* previous_ = nullptr;
};

}  // namespace test

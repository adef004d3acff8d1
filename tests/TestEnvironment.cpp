// Every test runs on an in-memory data folder with the log kept quiet; tests read lines through a capture.
#include <gtest/gtest.h>

#include "engine/content/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/content/MemoryFileSystem.h"
#include "engine/content/PreferenceStore.h"

namespace {
class QuietEnvironment : public testing::Environment {
public:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::SetFiles(&fs_);
        engine::PreferenceStore::ResetForTests();
    }
    void TearDown() override { engine::SetFiles(nullptr); }

private:
    engine::MemoryFileSystem fs_;
};
const testing::Environment* const kEnv = testing::AddGlobalTestEnvironment(new QuietEnvironment);
}  // namespace

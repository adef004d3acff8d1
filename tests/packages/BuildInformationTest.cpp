// Command-line keys as build tooling passes them, and the build information record filled from them.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "packages/buildconfig/BuildInformationData.h"
#include "packages/buildconfig/CommandLineArgParser.h"
#include "packages/core/Culture.h"

using zorv::BuildInformationData;
using zorv::CommandLineArgParser;

namespace {

class CommandLine : public testing::Test {
protected:
    void TearDown() override {
        CommandLineArgParser::ResetStatics();
        BuildInformationData::ResetStatics();
    }
    static void Args(std::vector<std::string> args) { CommandLineArgParser::SetArgs(std::move(args)); }
};

TEST_F(CommandLine, TheProcessArgumentsComeFirstWithTheProgram) {
    CommandLineArgParser::ResetStatics();
    const auto& args = CommandLineArgParser::Args();
    ASSERT_FALSE(args.empty());
    EXPECT_NE(args[0].find("kavri_tests"), std::string::npos) << args[0];
    EXPECT_EQ(&CommandLineArgParser::Args(), &args) << "cached";
}

TEST_F(CommandLine, StringKeys) {
    Args({"program", "-releaseType", "Release", "-outputFile", "-append", "-versionNumber"});
    EXPECT_EQ(CommandLineArgParser::GetStringKey("-releaseType", std::nullopt), "Release");
    EXPECT_EQ(CommandLineArgParser::GetStringKey("-outputFile", std::nullopt), "-append") << "a key after a key is its value";
    EXPECT_EQ(CommandLineArgParser::GetStringKey("-versionNumber", std::nullopt), std::nullopt) << "the last argument";
    EXPECT_EQ(CommandLineArgParser::GetStringKey("-versionNumber", "1.0"), "1.0");
    EXPECT_EQ(CommandLineArgParser::GetStringKey("-missing", "x"), "x");
    EXPECT_EQ(CommandLineArgParser::GetStringKey("-ReleaseType", std::nullopt), std::nullopt) << "exact keys";
    EXPECT_TRUE(CommandLineArgParser::HasKey("-append"));
    EXPECT_EQ(CommandLineArgParser::FindKeyIndex("program"), 0);
    EXPECT_EQ(CommandLineArgParser::FindKeyIndex("-nope"), -1);
}

TEST_F(CommandLine, IntKeys) {
    Args({"program", "-pipelineNumber", "42", "-bad", "4x", "-big", "2147483648", "-neg", "-7", "-last"});
    EXPECT_EQ(CommandLineArgParser::GetIntKey("-pipelineNumber", 0), 42);
    EXPECT_EQ(CommandLineArgParser::GetIntKey("-neg", 0), -7);
    EXPECT_EQ(CommandLineArgParser::GetIntKey("-missing", 17), 17) << "the default, nothing converted";
    EXPECT_EQ(CommandLineArgParser::GetIntKey("-last", 3), 3);
    EXPECT_THROW(CommandLineArgParser::GetIntKey("-bad", 0), std::invalid_argument);
    EXPECT_THROW(CommandLineArgParser::GetIntKey("-big", 0), std::invalid_argument) << "past 32 bits";
    EXPECT_THROW(CommandLineArgParser::GetIntKey("-big", 0), std::invalid_argument);
}

TEST_F(CommandLine, AppendedArgumentsAreFoundInBothParts) {
    Args({"program", "-releaseType", "Debug"});
    CommandLineArgParser::AppendArgs({"-buildPipeline", "nightly"});
    EXPECT_EQ(CommandLineArgParser::Args().size(), 5u);
    EXPECT_EQ(CommandLineArgParser::FindKeyIndex("-releaseType"), 1);
    EXPECT_EQ(CommandLineArgParser::FindKeyIndex("-buildPipeline"), 3);
    std::optional<std::string> pipeline;
    EXPECT_TRUE(BuildInformationData::TryGetBuildPipeline(pipeline));
    EXPECT_EQ(pipeline, "nightly");
    Args({"program", "-buildPipeline", ""});
    EXPECT_FALSE(BuildInformationData::TryGetBuildPipeline(pipeline)) << "empty";
    Args({"program"});
    EXPECT_FALSE(BuildInformationData::TryGetBuildPipeline(pipeline));
    EXPECT_EQ(pipeline, std::nullopt);
}

TEST_F(CommandLine, TheRecordFromTheCommandLine) {
    Args({"program", "-releaseType", "Release", "-versionNumber", "1.4.2", "-append", "-pipelineNumber", "88"});
    const auto before = engine::DateTime::UtcNow();
    auto data = BuildInformationData::CreateFromCommandLine();
    const auto after = engine::DateTime::UtcNow();
    EXPECT_EQ(data->ReleaseType, "Release");
    EXPECT_EQ(data->Version, "1.4.2");
    EXPECT_EQ(data->PipelineNumber, "88");
    EXPECT_EQ(data->OutputFile, std::nullopt);
    EXPECT_EQ(data->BuildPipeline, std::nullopt);
    EXPECT_TRUE(data->Append);
    EXPECT_FALSE(data->OSVersion.empty());
    EXPECT_FALSE(data->MachineName.empty());
    const int64_t offset = 2LL * 3600 * engine::DateTime::TicksPerSecond;
    EXPECT_GE(data->Tick, before.ticks + offset);
    EXPECT_LE(data->Tick, after.ticks + offset);
    EXPECT_EQ(data->Time, BuildInformationData::FormatBuildTime(engine::DateTime{data->Tick, engine::DateTimeKind::Utc}));
    EXPECT_STREQ(BuildInformationData::FILE_NAME, "buildinfo.txt");
}

TEST_F(CommandLine, GetCurrentWithoutCurrentMakesAFreshRecord) {
    Args({"program", "-releaseType", "Beta"});
    auto a = BuildInformationData::GetCurrent();
    EXPECT_EQ(a->ReleaseType, "Beta");
    EXPECT_EQ(BuildInformationData::Current, nullptr) << "not stored";
    EXPECT_NE(BuildInformationData::GetCurrent(), a);
    BuildInformationData::Current = a;
    EXPECT_EQ(BuildInformationData::GetCurrent(), a);
}

TEST(BuildInformation, TimeIsTheLongDateABlankAndTheLongTime) {
    const auto t = engine::DateTime::FromParts(2026, 12, 29, 9, 5, 7, engine::DateTimeKind::Utc);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(BuildInformationData::FormatBuildTime(*t), "Tuesday, 29 December 2026 09:05:07");
    zorv::Culture us;
    us.longDatePattern = "dddd, MMMM d, yyyy";
    us.longTimePattern = "h:mm:ss tt";
    zorv::Culture::SetCurrent(us);
    EXPECT_EQ(BuildInformationData::FormatBuildTime(*t), "Tuesday, December 29, 2026 9:05:07 AM");
    zorv::Culture::ResetStatics();
}

}  // namespace

// A hold keeps two programs that replace one file from both reading the old
// one, and its stamp tells any save since the reading, by whatever program.
#include "clubs/file_hold.h"

#include "clubs/whole_file.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace orv {
namespace {

using testing::TemporaryFolder;
using testing::WriteWholeFile;

bool ThrowsSaying(const std::function<void()>& work, const std::string& says)
{
    try {
        work();
    } catch (const FileChangedError& error) {
        EXPECT_NE(std::string(error.what()).find(says), std::string::npos) << error.what();
        return true;
    }
    return false;
}

TEST(FileHold, ASecondHoldOfAHeldFileIsRefused)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "a.orvw";
    WriteWholeFile(path, "first");
    {
        const FileHold hold(path);
        EXPECT_TRUE(ThrowsSaying([&] { const FileHold again(path); },
                                 path.string() + " is being saved by another program"));
        EXPECT_NO_THROW(hold.CheckUnchanged());
    }
    EXPECT_NO_THROW(const FileHold again(path));
}

TEST(FileHold, EverySaveSinceTheHoldBeganIsSeen)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "a.orvw";
    const struct {
        const char* name;
        std::function<void()> save;
    } saves[] = {
        {"ReplacedWhole", [&] { WriteFileWhole(path, "other"); }},
        {"ReplacedBySameSize", [&] { WriteFileWhole(path, "first"); }},
        {"WrittenInPlace", [&] { std::ofstream(path, std::ios::app) << "more"; }},
        {"Removed", [&] { std::filesystem::remove(path); }},
    };
    for (const auto& save : saves) {
        WriteWholeFile(path, "first");
        const FileHold hold(path);
        ASSERT_TRUE(hold.Stamp()) << save.name;
        save.save();
        EXPECT_TRUE(ThrowsSaying([&] { hold.CheckUnchanged(); },
                                 path.string() + " changed on disk since it was read"))
            << save.name;
    }
}

TEST(FileHold, AFileMadeWhereThereWasNoneIsSeen)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "new.orvw";
    const FileHold hold(path);
    EXPECT_FALSE(hold.Stamp());
    EXPECT_NO_THROW(hold.CheckUnchanged());
    WriteWholeFile(path, "made meanwhile");
    EXPECT_TRUE(ThrowsSaying([&] { hold.CheckUnchanged(); }, "changed on disk"));
}

} // namespace
} // namespace orv

// A hold keeps two programs that replace one file from both reading the old
// one, and its stamp tells any save since the reading, by whatever program.
#include "clubs/file_hold.h"

#include "clubs/whole_file.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

namespace orv {
namespace {

using testing::TemporaryFolder;
using testing::WriteWholeFile;

// Runs `work` and returns true only if it throws FileChangedError, after checking that the error's
// text contains `says`; if nothing is thrown it returns false, and any other exception goes on to
// the caller.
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
        // While the first hold lives, a second hold of the same path throws, yet the first hold's
        // own check still passes.
        EXPECT_TRUE(ThrowsSaying([&] { const FileHold again(path); },
                                 path.string() + " is being saved by another program"));
        EXPECT_NO_THROW(hold.CheckUnchanged());
    }
    // Once the first hold is gone, the path can be held again.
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
        // Each save starts from a fresh "first" and its own hold, so no case sees another's
        // change.
        WriteWholeFile(path, "first");
        const FileHold hold(path);
        // The file exists when the hold begins, so the hold has a stamp to compare with.
        ASSERT_TRUE(hold.Stamp()) << save.name;
        // Even "ReplacedBySameSize", which writes the very same five bytes through a whole
        // replacement, must count as a change, as must a removal.
        save.save();
        EXPECT_TRUE(ThrowsSaying([&] { hold.CheckUnchanged(); },
                                 path.string() + " changed on disk since it was read"))
            << save.name;
    }
}

// A change in place of the same size, its time of modification set back
// (or within one tick of the clock), differs in its bytes alone.
TEST(FileHold, AChangeOfTheBytesAloneIsSeen)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "a.orvw";
    WriteWholeFile(path, "first");
    const std::optional<FileStamp> before = StampOf(path);
    ASSERT_TRUE(before);
    const FileHold hold(path);
    EXPECT_EQ(hold.Stamp(), before);
    // Writes over the first five bytes in place without truncating, so the size stays five.
    std::fstream(path, std::ios::in | std::ios::out | std::ios::binary) << "f1rst";
    // The access time is left alone (UTIME_OMIT); the modification time is set back to the stamp's
    // nanosecond count, split into seconds and the remainder, e.g. 1'709'634'000'250'000'000 gives
    // {1709634000, 250000000}.
    const struct timespec times[2] = {{0, UTIME_OMIT},
                                      {static_cast<time_t>(before->modified / 1'000'000'000),
                                       static_cast<long>(before->modified % 1'000'000'000)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    const std::optional<FileStamp> after = StampOf(path);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->size, before->size);
    EXPECT_EQ(after->modified, before->modified);
    // Size and time now match, so only the content part of the stamp can tell the change.
    EXPECT_NE(after->content, before->content);
    EXPECT_TRUE(ThrowsSaying([&] { hold.CheckUnchanged(); }, "changed on disk"));
    // The same bytes again hash as they did.
    std::fstream(path, std::ios::in | std::ios::out | std::ios::binary) << "first";
    EXPECT_EQ(StampOf(path)->content, before->content);
}

TEST(FileHold, AFileMadeWhereThereWasNoneIsSeen)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "new.orvw";
    const FileHold hold(path);
    // With no file at the path, the hold has no stamp, and the check passes while the file is
    // still absent.
    EXPECT_FALSE(hold.Stamp());
    EXPECT_NO_THROW(hold.CheckUnchanged());
    WriteWholeFile(path, "made meanwhile");
    // A file made after the hold began counts as a change.
    EXPECT_TRUE(ThrowsSaying([&] { hold.CheckUnchanged(); }, "changed on disk"));
}

} // namespace
} // namespace orv

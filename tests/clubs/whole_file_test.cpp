// The whole-file writer against outputs that try to steer it: another
// process's descriptor, a name switched between looking and opening, links
// planted by another user in a shared folder, ".." after a link, and a
// signal in the middle of a write. Nothing that was there may be damaged.
#include "clubs/whole_file.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {
namespace {

using testing::InChildProcess;
using testing::kNobody;
using testing::ReadWholeFile;
using testing::TemporaryFolder;
using testing::WriteWholeFile;

std::string Lines(int count, const char* text)
{
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += std::string(text) + std::to_string(i) + '\n';
    return lines;
}

std::size_t FilesIn(const std::filesystem::path& folder)
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// The text of the save's failure, or "" when it was saved.
std::string SaveFailure(const std::filesystem::path& path, std::string_view bytes)
{
    try {
        WriteFileWhole(path, bytes);
        return {};
    } catch (const std::system_error& error) {
        return error.what();
    }
}

// A child that holds a log open for appending, as a logging program does:
// its /proc/PID/fd/N names the log, which must be neither replaced nor
// written over.
TEST(WholeFile, AnotherProcesssDescriptorOfAFileIsNeverReplaced)
{
    TemporaryFolder folder;
    const auto log = folder.path() / "log.txt";
    const std::string lines = Lines(40, "logged line ");
    WriteWholeFile(log, lines);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
        ::dup2(fd, 7);
        (void)!::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const std::string descriptor = "/proc/" + std::to_string(holder) + "/fd/7";
    const std::string failure = SaveFailure(descriptor, "new,csv\n");
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(failure, "Cannot save " + descriptor
                           + ": it is a file that another program has open, which is never "
                             "written over; name the file itself");
    EXPECT_TRUE(ReadWholeFile(log) == lines) << "the log changed";
    EXPECT_EQ(FilesIn(folder.path()), 1u);
}

// Another process's pipe, as the kernel opens it, gets the bytes.
TEST(WholeFile, AnotherProcesssPipeGetsTheBytes)
{
    int pipe[2];
    int ready[2];
    ASSERT_EQ(::pipe(pipe), 0);
    ASSERT_EQ(::pipe(ready), 0);
    // The holder's name for the pipe: a descriptor number nothing else
    // uses, whatever descriptors the test was started with.
    const int held = ::fcntl(pipe[1], F_DUPFD, 100);
    ASSERT_GE(held, 100);
    const pid_t holder = ::fork();
    if (holder == 0) {
        (void)!::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    ::close(pipe[1]);
    ::close(held);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const std::string failure = SaveFailure(
        "/proc/" + std::to_string(holder) + "/fd/" + std::to_string(held), "through the pipe\n");
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    char received[64] = {};
    const ssize_t got = ::read(pipe[0], received, sizeof received - 1);
    for (const int fd : {pipe[0], ready[0], ready[1]})
        ::close(fd);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(std::string(received, static_cast<std::size_t>(std::max<ssize_t>(got, 0))),
              "through the pipe\n");
}

// The same process's descriptors are still written into, under any of
// their names.
TEST(WholeFile, ThisProcesssOwnDescriptorIsWrittenInto)
{
    TemporaryFolder folder;
    const auto file = folder.path() / "out.txt";
    WriteWholeFile(file, "before\n");
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    const std::string n = std::to_string(fd);
    for (const std::string& name :
         {"/proc/" + std::to_string(::getpid()) + "/fd/" + n, "/proc/self/fd/" + n, "/dev/fd/" + n})
        EXPECT_EQ(SaveFailure(name, name + '\n'), "") << name;
    ::close(fd);
    EXPECT_EQ(ReadWholeFile(file), "before\n/proc/" + std::to_string(::getpid()) + "/fd/" + n
                                       + "\n/proc/self/fd/" + n + "\n/dev/fd/" + n + '\n');
}

// Large pieces go to the file a mebibyte at a time and small ones through
// the buffer: whatever their sizes and order, the file is every byte, in
// order.
TEST(WholeFile, PiecesOfEverySizeArriveWholeAndInOrder)
{
    TemporaryFolder folder;
    const auto file = folder.path() / "out.bin";
    std::string expected;
    WholeFileWriter writer(file);
    for (const std::size_t size :
         {std::size_t{10}, std::size_t{3} * 1024 * 1024 + 12345, std::size_t{1024} * 1024,
          std::size_t{65536}, std::size_t{7}, std::size_t{2} * 1024 * 1024 - 1}) {
        std::string piece(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            piece[i] = static_cast<char>((expected.size() + i) * 131 % 251);
        writer.Write(piece);
        expected += piece;
    }
    writer.Commit();
    EXPECT_EQ(ReadWholeFile(file), expected);
}

// The name holds a FIFO when the writer looks and a file when it opens:
// what was opened decides, and the file is not written over from its start.
TEST(WholeFile, AFifoSwitchedForAFileBeforeOpeningIsNotWrittenOver)
{
    TemporaryFolder folder;
    const auto path = folder.path() / "out.csv";
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    // Someone reads the FIFO, so that opening it would succeed.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string old = Lines(2000, "old line ");
    SetBeforeOpeningStreamForTests([&] {
        std::filesystem::remove(path);
        WriteWholeFile(path, old);
    });
    const std::string failure = SaveFailure(path, Lines(95, "new "));
    SetBeforeOpeningStreamForTests({});
    ::close(reader);
    EXPECT_EQ(failure, "Cannot save " + path.string()
                           + ": it changed while it was being opened; nothing was written");
    EXPECT_TRUE(ReadWholeFile(path) == old) << "the file was written over";
    EXPECT_EQ(FilesIn(folder.path()), 1u);
}

// Links planted by another user in a sticky folder every user may write
// to, as /tmp: one to an existing file of root, one that leads nowhere.
// Links of root itself in the same folder are followed.
TEST(WholeFile, AnotherUsersLinkInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can plant another user's link";
    TemporaryFolder folder;
    const auto shared = folder.path() / "shared";
    std::filesystem::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const auto precious = folder.path() / "precious";
    WriteWholeFile(precious, "root's own\n");
    const auto planted = shared / "out.csv";
    const auto dangling = shared / "new.csv";
    std::filesystem::create_symlink(precious, planted);
    std::filesystem::create_symlink(folder.path() / "created", dangling);
    ASSERT_EQ(::lchown(planted.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::lchown(dangling.c_str(), kNobody, kNobody), 0);
    for (const auto& link : {planted, dangling})
        EXPECT_EQ(SaveFailure(link, "written\n"),
                  "Cannot save " + link.string() + ": the link " + link.string()
                      + " belongs to another user in a folder every user may write to, so it is "
                        "not followed");
    EXPECT_EQ(ReadWholeFile(precious), "root's own\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "created"));
    EXPECT_EQ(FilesIn(shared), 2u);

    const auto own = shared / "own.csv";
    std::filesystem::create_symlink(precious, own);
    EXPECT_EQ(SaveFailure(own, "written\n"), "");
    EXPECT_EQ(ReadWholeFile(precious), "written\n");
}

// ".." after a link to a folder goes up from where the link led, as the
// kernel resolves it, never from the text of the path: here the text would
// tidy to /dev/stdout.
TEST(WholeFile, DotDotAfterALinkGoesUpFromWhereTheLinkLed)
{
    TemporaryFolder folder;
    ASSERT_EQ(std::distance(folder.path().begin(), folder.path().end()), 3) << folder.path();
    std::filesystem::create_directories(folder.path() / "deep" / "er" / "est");
    std::filesystem::create_directories(folder.path() / "dev");
    std::filesystem::create_symlink(folder.path() / "deep" / "er" / "est", folder.path() / "lk");
    const std::filesystem::path path = folder.path() / "lk" / ".." / ".." / ".." / "dev" / "stdout";
    ASSERT_EQ(path.lexically_normal(), "/dev/stdout");
    EXPECT_EQ(SaveFailure(path, "through the link\n"), "");
    EXPECT_EQ(ReadWholeFile(folder.path() / "dev" / "stdout"), "through the link\n");
    EXPECT_EQ(SaveFailure(folder.path() / "lk" / ".." / "out.csv", "beside\n"), "");
    EXPECT_EQ(ReadWholeFile(folder.path() / "deep" / "er" / "out.csv"), "beside\n");
}

// A signal in the middle of a write ends the process as it would, and the
// new file goes with it; the old file stays as it was.
TEST(WholeFile, ASignalDuringTheWriteRemovesTheNewFile)
{
    TemporaryFolder folder;
    const auto path = folder.path() / "report.pdf";
    WriteWholeFile(path, "old\n");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const int status = InChildProcess([&] {
            RemoveNewFilesOnSignals();
            WholeFileWriter file(path);
            file.Write(std::string(1 << 20, 'x'));
            if (FilesIn(folder.path()) + testing::UnnamedFilesIn(folder.path()).size() != 2)
                return 3;
            ::raise(signal);
            return 4;
        });
        EXPECT_EQ(status, -1) << signal;
        EXPECT_EQ(FilesIn(folder.path()), 1u) << signal;
        EXPECT_EQ(ReadWholeFile(path), "old\n");
    }
}

// SIGKILL, which no handler sees, in the middle of a write: where the file
// system has unnamed files, nothing of the new file stays.
TEST(WholeFile, AKillDuringTheWriteLeavesNoNewFile)
{
    TemporaryFolder folder;
    const auto path = folder.path() / "report.pdf";
    WriteWholeFile(path, "old\n");
    const int probe = ::open(folder.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (probe < 0)
        GTEST_SKIP() << "the file system has no unnamed files";
    ::close(probe);
    const int status = InChildProcess([&] {
        WholeFileWriter file(path);
        file.Write(std::string(1 << 20, 'x'));
        if (testing::UnnamedFilesIn(folder.path()).size() != 1)
            return 3;
        ::raise(SIGKILL);
        return 4;
    });
    EXPECT_EQ(status, -1);
    EXPECT_EQ(FilesIn(folder.path()), 1u);
    EXPECT_EQ(ReadWholeFile(path), "old\n");
}

} // namespace
} // namespace orv

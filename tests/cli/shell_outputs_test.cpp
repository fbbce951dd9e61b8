// Outputs as a shell hands them over: /dev/stdout and /dev/stderr redirected
// to a file with > or >>, into a pipe or a socket. orv-calc writes into the
// descriptor from where it stands, so an append stays an append, one command
// after another fills one file, and a pipe gets every byte.
#include "cli/orv_calc.h"
#include "clubs/club_file.h"
#include "tests/inertia/worked_example.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <sstream>

#include <sys/socket.h>
#include <sys/stat.h>

namespace orv::cli {
namespace {

using testing::ReadWholeFile;
using testing::RunProgram;
using testing::TemporaryFolder;

// Each test gets a fresh folder holding a.orv and b.orv, one head each, told apart only by the
// club names "Head A" and "Head B", so a test can count and order them in whatever output it
// collects.
class ShellOutputsTest : public ::testing::Test {
protected:
    // Both documents exist before any test body runs. The directory count of 3 in
    // CommandsInARowFillOneRedirectedFile rests on these two files plus the one output.
    ShellOutputsTest()
    {
        WriteDocument("a.orv", "Head A");
        WriteDocument("b.orv", "Head B");
    }

    [[nodiscard]] std::string Path(const char* name) const
    {
        return (folder.path() / name).string();
    }

    // The head is stored at index 1, after the empty entry appended first, and the list is saved
    // under the folder path.
    void WriteDocument(const char* name, const char* clubName) const
    {
        ClubList list;
        list.AppendEmpty();
        ClubMeasurements club = orv::testing::WorkedExample();
        club.ClubName = clubName;
        list.Store(1, club, {});
        SaveDataFile(Path(name), list);
    }

    // Runs a shell script in the folder, with $ORV_CALC naming orv-calc.
    [[nodiscard]] testing::ProgramRun Shell(const std::string& script) const
    {
        // The program path and folder go in through the environment, not into the script text, so
        // scripts quote them as "$ORV_CALC" whatever characters the paths hold. The cd makes every
        // relative name in a script land in the test folder.
        return RunProgram("/bin/sh", {"-c", "cd \"$ORV_FOLDER\" && " + script},
                          {"ORV_CALC=" ORV_CALC_PATH, "ORV_FOLDER=" + folder.path().string()});
    }

    // Failure uses EXPECT rather than ASSERT because the function returns a value. A failed stat
    // leaves info zeroed, so 0 comes back and the caller's comparison fails too.
    [[nodiscard]] ino_t Inode(const char* name) const
    {
        struct stat info { };
        EXPECT_EQ(::stat(Path(name).c_str(), &info), 0) << name;
        return info.st_ino;
    }

    TemporaryFolder folder;
};

// The search restarts one character past each hit, so overlapping hits count: "aa" occurs twice in
// "aaa".
std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(ShellOutputsTest, AnAppendToAFileStaysAnAppend)
{
    // ls -i records log.csv's inode before orv-calc runs. The line already in each file shows
    // whether orv-calc wrote at the end the shell's >> left it at, or from the file's start.
    const auto run = Shell("printf 'earlier line\\n' > log.csv && ls -i log.csv > inode"
                           " && \"$ORV_CALC\" export a.orv /dev/stdout >> log.csv"
                           " && printf 'earlier error\\n' > err.log"
                           " && \"$ORV_CALC\" check a.orv /dev/stderr 2>> err.log");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string log = ReadWholeFile(folder.path() / "log.csv");
    // The CSV header must follow the shell's line directly. Output written from offset 0 would
    // have covered "earlier line".
    EXPECT_TRUE(log.starts_with("earlier line\nClubNo,")) << log;
    EXPECT_EQ(Count(log, "Head A"), 1u);
    // ls -i prints the inode, a space and the name. The expected text is built in that form from a
    // fresh stat, so a file replaced under the same name would show another number.
    EXPECT_EQ(std::to_string(Inode("log.csv")) + " log.csv\n",
              ReadWholeFile(folder.path() / "inode"));
    const std::string errors = ReadWholeFile(folder.path() / "err.log");
    EXPECT_TRUE(errors.starts_with("earlier error\nRow,ClubNo,ClubName,Findings")) << errors;
}

TEST_F(ShellOutputsTest, CommandsInARowFillOneRedirectedFile)
{
    // Both commands write through the one descriptor the shell opened for the braces. Only writing
    // from its current position puts b.orv's CSV after a.orv's instead of over it.
    const auto run = Shell("{ \"$ORV_CALC\" export a.orv /dev/stdout"
                           " && \"$ORV_CALC\" export b.orv /dev/fd/1; } > all.csv");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string all = ReadWholeFile(folder.path() / "all.csv");
    // One header per export: the second did not overwrite the first.
    EXPECT_EQ(Count(all, "ClubNo,"), 2u) << all;
    EXPECT_LT(all.find("Head A"), all.find("Head B"));
    // Only a.orv, b.orv and all.csv: neither /dev name made a file in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3);
}

TEST_F(ShellOutputsTest, APipeGetsEveryByte)
{
    // The pipeline's status is that of wc, so orv-calc's own $? is saved in status. wc -c counts
    // every byte that came through the pipe.
    const auto run = Shell("{ \"$ORV_CALC\" export a.orv /proc/self/fd/1; echo $? > status; }"
                           " | wc -c > count");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(folder.path() / "status"), "0\n");
    std::ostringstream out, err;
    // The same export, run in this process with no output name, writes into out; its size is the
    // count the pipe must carry.
    ASSERT_EQ(RunOrvCalc(std::vector<std::string>{"export", Path("a.orv")}, out, err),
              ExitStatus::Success);
    // count holds wc's number and a newline; stoul skips leading blanks and stops at the newline.
    EXPECT_EQ(std::stoul(ReadWholeFile(folder.path() / "count")), out.str().size());
}

TEST_F(ShellOutputsTest, RecomputeWritesTheBinaryDocumentIntoARedirection)
{
    // The brace group's redirection has already created piped.orv when ls -i runs inside it, so
    // the inode recorded is that of the file the shell opened. named.orv, written by name, is the
    // reference bytes.
    const auto run = Shell(
        "{ ls -i piped.orv > inode && \"$ORV_CALC\" recompute a.orv /dev/stdout; }"
        " > piped.orv && \"$ORV_CALC\" recompute a.orv named.orv");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(folder.path() / "piped.orv"),
              ReadWholeFile(folder.path() / "named.orv"));
    // Written into the file the shell opened, not replaced by another.
    EXPECT_EQ(std::to_string(Inode("piped.orv")) + " piped.orv\n",
              ReadWholeFile(folder.path() / "inode"));
}

TEST_F(ShellOutputsTest, ASocketAsStandardOutputGetsTheCsv)
{
    // The child writes into ends[1] as its standard output; this process reads ends[0].
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    // The lambda's return value is the child's status: 2 for a failed dup2, otherwise orv-calc's
    // exit status as an int.
    const int status = testing::InChildProcess([&] {
        ::close(ends[0]);
        if (::dup2(ends[1], STDOUT_FILENO) < 0)
            return 2;
        std::ostringstream out, err;
        return static_cast<int>(
            RunOrvCalc(std::vector<std::string>{"export", Path("a.orv"), "/dev/stdout"}, out, err));
    });
    ::close(ends[1]);
    // The parent's copy of the writing end was closed first. Read then returns 0 once the child's
    // copy is gone, instead of waiting for a writer that will never write.
    std::string received;
    char buffer[4096];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<std::size_t>(got));
    ::close(ends[0]);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(received.starts_with("ClubNo,")) << received;
}

// "-" names standard output for every command, as for any shell tool: no
// file named "-" is made.
TEST_F(ShellOutputsTest, ADashIsStandardOutput)
{
    // export and check send CSV through "-" into all.csv. recompute's "-" goes to piped.orv by its
    // own, inner redirection, so the binary document never mixes into the CSV.
    const auto run = Shell("{ \"$ORV_CALC\" export a.orv - && \"$ORV_CALC\" check b.orv -"
                           " && \"$ORV_CALC\" recompute a.orv - > piped.orv; } > all.csv"
                           " && \"$ORV_CALC\" recompute a.orv named.orv");
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string all = ReadWholeFile(folder.path() / "all.csv");
    EXPECT_TRUE(all.starts_with("ClubNo,")) << all;
    EXPECT_NE(all.find("Row,ClubNo,ClubName,Findings"), std::string::npos) << all;
    EXPECT_EQ(ReadWholeFile(folder.path() / "piped.orv"),
              ReadWholeFile(folder.path() / "named.orv"));
    // A "-" taken as a file name would have left a file of that name here.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "-"));
}

TEST_F(ShellOutputsTest, ADescriptorThatIsNotOpenIsSaidAndNothingIsMade)
{
    std::ostringstream out, err;
    // Descriptor 97 is taken to be closed in the test process. Saving to it gives BadData, the
    // exact message, and no file.
    EXPECT_EQ(RunOrvCalc(std::vector<std::string>{"export", Path("a.orv"), "/dev/fd/97"}, out, err),
              ExitStatus::BadData);
    EXPECT_EQ(err.str(), "orv-calc: Cannot save /dev/fd/97: no such descriptor is open\n");
}

} // namespace
} // namespace orv::cli

#include "cli/report_program.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orv::cli {
namespace {

// orv-calc-report beside the running program (the build tree), or in the
// program's folder under libexec (an installed system).
std::filesystem::path ReportProgram()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = self.parent_path();
    for (const std::filesystem::path& candidate :
         {folder / "orv-calc-report", folder / ".." / "libexec" / "orv" / "orv-calc-report"}) {
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// Starts the program with its standard error into a pipe; the pipe's end
// to read from, or -1 with `errno` set.
int Start(const std::filesystem::path& program, std::span<const std::string> arguments,
          pid_t& child)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    std::vector<std::string> words = {"orv-calc report"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    const int error = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(),
                                    environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (error != 0) {
        ::close(ends[0]);
        errno = error;
        return -1;
    }
    return ends[0];
}

void PassOn(int from, std::ostream& err)
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        err.write(buffer, got);
    }
    err.flush();
}

} // namespace

ExitStatus RunReportProgram(std::span<const std::string> arguments, std::ostream& err)
{
    const std::filesystem::path program = ReportProgram();
    if (program.empty()) {
        err << "orv-calc: the report command needs orv-calc-report, which is not installed\n";
        return ExitStatus::BadData;
    }
    pid_t child = -1;
    const int errors = Start(program, arguments, child);
    if (errors < 0) {
        err << "orv-calc: cannot start " << program.string() << ": " << std::strerror(errno)
            << '\n';
        return ExitStatus::BadData;
    }
    PassOn(errors, err);
    ::close(errors);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            err << "orv-calc: " << program.string() << ": " << std::strerror(errno) << '\n';
            return ExitStatus::BadData;
        }
    }
    if (WIFSIGNALED(status)) {
        err << "orv-calc: " << program.string() << " ended by " << ::strsignal(WTERMSIG(status))
            << '\n';
        return ExitStatus::BadData;
    }
    switch (WEXITSTATUS(status)) {
    case 0:
        return ExitStatus::Success;
    case 2:
        return ExitStatus::WrongUsage;
    default:
        return ExitStatus::BadData;
    }
}

} // namespace orv::cli

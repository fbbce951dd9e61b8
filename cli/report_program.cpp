#include "cli/report_program.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orv::cli {
namespace {

// A program of orv-calc's beside the running program (the build tree), or
// in the program's folder under libexec (an installed system).
std::filesystem::path ProgramOfOrvCalc(const std::string& name)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = self.parent_path();
    for (const std::filesystem::path& candidate :
         {folder / name, folder / ".." / "libexec" / "orv" / name}) {
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

constexpr int kPassedOnSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The running orv-calc-report, for the handler that passes signals on.
std::atomic<pid_t> g_child{0};

extern "C" void PassSignalOn(int signal)
{
    if (const pid_t child = g_child.load(); child > 0)
        ::kill(child, signal);
}

// While orv-calc-report runs, a signal that would end orv-calc goes on to
// it, so that it removes its new file before it ends; orv-calc then says
// how it ended. The signals are held from before the start until the
// handlers are in place, so none is lost in between.
class SignalsPassedOn {
public:
    SignalsPassedOn()
    {
        sigset_t passed;
        sigemptyset(&passed);
        for (const int signal : kPassedOnSignals)
            sigaddset(&passed, signal);
        ::sigprocmask(SIG_BLOCK, &passed, &m_mask);
    }
    SignalsPassedOn(const SignalsPassedOn&) = delete;
    SignalsPassedOn& operator=(const SignalsPassedOn&) = delete;
    ~SignalsPassedOn()
    {
        for (std::size_t i = 0; i < std::size(kPassedOnSignals); ++i)
            if (m_installed)
                ::sigaction(kPassedOnSignals[i], &m_before[i], nullptr);
        g_child.store(0);
        ::sigprocmask(SIG_SETMASK, &m_mask, nullptr);
    }

    [[nodiscard]] const sigset_t& MaskBefore() const { return m_mask; }

    // Once the child runs: its signals are passed on from now.
    void PassTo(pid_t child)
    {
        g_child.store(child);
        for (std::size_t i = 0; i < std::size(kPassedOnSignals); ++i) {
            struct sigaction action { };
            action.sa_handler = PassSignalOn;
            sigemptyset(&action.sa_mask);
            ::sigaction(kPassedOnSignals[i], &action, &m_before[i]);
        }
        m_installed = true;
        ::sigprocmask(SIG_SETMASK, &m_mask, nullptr);
    }

private:
    sigset_t m_mask;
    struct sigaction m_before[std::size(kPassedOnSignals)] = {};
    bool m_installed = false;
};

// Starts the program with its standard error into a pipe and the signal
// mask orv-calc had; the pipe's end to read from, or -1 with `errno` set.
int Start(const std::filesystem::path& program, const std::string& command,
          std::span<const std::string> arguments, const sigset_t& mask, pid_t& child)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    std::vector<std::string> words = {"orv-calc " + command};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setsigmask(&attributes, &mask);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    // Its standard error is a pipe to orv-calc: it is told whether orv-calc's
    // is a terminal, where the pages done are shown.
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
        environment.push_back(*variable);
    std::string progress = std::string(kProgressVariable) + "=1";
    if (::isatty(STDERR_FILENO) != 0)
        environment.push_back(progress.data());
    std::string parent = std::string(kParentVariable) + "=" + std::to_string(::getpid());
    environment.push_back(parent.data());
    environment.push_back(nullptr);
    const int error = ::posix_spawn(&child, program.c_str(), &actions, &attributes, argv.data(),
                                    environment.data());
    posix_spawnattr_destroy(&attributes);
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

// Runs orv-calc-COMMAND as RunReportProgram says.
ExitStatus RunCommandProgram(const std::string& command, std::span<const std::string> arguments,
                             std::ostream& err)
{
    const std::string name = "orv-calc-" + command;
    const std::filesystem::path program = ProgramOfOrvCalc(name);
    if (program.empty()) {
        err << "orv-calc: the " << command << " command needs " << name
            << ", which is not installed\n";
        return ExitStatus::BadData;
    }
    SignalsPassedOn signals;
    pid_t child = -1;
    const int errors = Start(program, command, arguments, signals.MaskBefore(), child);
    if (errors >= 0)
        signals.PassTo(child);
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

} // namespace

void EndWithOrvCalc()
{
    const char* parent = std::getenv(kParentVariable);
    if (parent == nullptr)
        return;
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // orv-calc ended before the signal was asked for: this program now
    // belongs to another parent.
    if (std::to_string(::getppid()) != parent)
        std::_Exit(1);
}

ExitStatus RunReportProgram(std::span<const std::string> arguments, std::ostream& err)
{
    return RunCommandProgram("report", arguments, err);
}

ExitStatus RunPlotProgram(std::span<const std::string> arguments, std::ostream& err)
{
    return RunCommandProgram("plot", arguments, err);
}

ExitStatus RunChartProgram(std::span<const std::string> arguments, std::ostream& err)
{
    return RunCommandProgram("chart", arguments, err);
}

} // namespace orv::cli

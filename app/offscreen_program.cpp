/*
 * Holds the stream that the offscreen programs write their own messages to, and writes their usage
 * and failure lines there with the orv-calc prefix. KeepMessagesApart is the only thing that
 * changes that stream: it points standard error at /dev/null and points the stream at a copy of
 * the original.
 */
#include "app/offscreen_program.h"

#include <fcntl.h>
#include <unistd.h>

namespace orv::app {
namespace {

// Shared by every function here; starts as standard error.
std::FILE* g_messages = stderr;

} // namespace

std::FILE* Messages() { return g_messages; }

void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        std::fprintf(g_messages, "orv-calc: %s\n", qUtf8Printable(message));
}

void KeepMessagesApart()
{
    // The copy gets the lowest free descriptor of 3 or more, so it never lands on standard input,
    // output or error, and it closes on exec.
    const int copy = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // If either descriptor cannot be had, nothing changes: messages stay on standard error and
    // Qt's handler stays as it was.
    if (copy < 0 || nowhere < 0)
        return;
    if (std::FILE* messages = ::fdopen(copy, "w")) {
        // Unbuffered, so each message goes out at once, as it would on standard error.
        std::setvbuf(messages, nullptr, _IONBF, 0);
        g_messages = messages;
        ::dup2(nowhere, STDERR_FILENO);
    }
    ::close(nowhere);
    qInstallMessageHandler(QuietQt);
}

int Usage(const std::string& problem, const char* usage)
{
    if (!problem.empty())
        std::fprintf(g_messages, "orv-calc: %s\n\n", problem.c_str());
    std::fputs(usage, g_messages);
    return 2;
}

int Fail(const std::string& message)
{
    std::fprintf(g_messages, "orv-calc: %s\n", message.c_str());
    return 1;
}

} // namespace orv::app

#include "clubs/whole_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace orv {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// The disk is asked to start on the bytes written once this many more came:
// often enough that Commit's fsync finds little left, seldom enough that
// asking costs the writer nothing measurable (asked every 64 KiB, it cost
// import of the largest document some milliseconds).
constexpr std::size_t kWriteBackPiece = 1024 * 1024;
// The longest chain of links followed, as the kernel allows.
constexpr int kMostLinks = 40;

// A failure to save, its text exactly as it reads: the path and why.
class SaveError : public std::system_error {
public:
    SaveError(std::error_code code, std::string text)
        : std::system_error(code)
        , m_text(std::move(text))
    {
    }
    [[nodiscard]] const char* what() const noexcept override { return m_text.c_str(); }

private:
    std::string m_text;
};

[[noreturn]] void ThrowWriteError(const std::filesystem::path& path, int error)
{
    throw SaveError(std::error_code(error, std::generic_category()),
                    "Cannot save " + path.string() + ": " + std::strerror(error));
}

[[noreturn]] void ThrowWriteError(const std::filesystem::path& path, const std::string& why,
                                  std::errc code = std::errc::invalid_argument)
{
    throw SaveError(std::make_error_code(code), "Cannot save " + path.string() + ": " + why);
}

std::filesystem::path FolderOf(const std::filesystem::path& target)
{
    const std::filesystem::path folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// The descriptor a name in a folder of descriptors stands for, or -1.
int DescriptorNumber(const std::string& name)
{
    if (name.empty() || name.size() > 9
        || name.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(name);
}

// The descriptor of this process that a path names as it is written, as
// shells hand outputs over: /dev/stdout, /dev/stderr, /dev/fd/N,
// /proc/self/fd/N, /proc/thread-self/fd/N (and /proc/PID/fd/N with this
// process's PID); -1 for any other name. A name with ".." in it is left to
// FollowPath, which resolves it after its links as the kernel does.
int NamedDescriptor(const std::filesystem::path& path)
{
    for (const std::filesystem::path& part : path)
        if (part == "..")
            return -1;
    const std::string name = path.lexically_normal().string();
    if (name == "/dev/stdout")
        return STDOUT_FILENO;
    if (name == "/dev/stderr")
        return STDERR_FILENO;
    const std::string ownProc = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string& prefix : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                      std::string("/proc/thread-self/fd/"), ownProc}) {
        if (name.starts_with(prefix))
            return DescriptorNumber(name.substr(prefix.size()));
    }
    return -1;
}

// Where the path leads through any links: a descriptor this process holds,
// a descriptor of another process (its file as the kernel opens it), or the
// file at the end; a link that leads nowhere names the file to create.
struct Destination {
    enum class Kind { File, OwnDescriptor, OthersDescriptor };
    Kind kind = Kind::File;
    std::filesystem::path file;
    int descriptor = -1;
};

// The folder of /proc that lists a process's descriptors, as the resolved
// folders `done` spell it (/proc/PID/fd or /proc/PID/task/TID/fd): the
// process's id, or 0 for any other folder.
pid_t DescriptorFolderOf(const std::vector<std::string>& done)
{
    const auto number = [](const std::string& text) { return DescriptorNumber(text) >= 0; };
    const bool fd = (done.size() == 3 || (done.size() == 5 && done[2] == "task" && number(done[3])))
                    && done[0] == "proc" && number(done[1]) && done.back() == "fd";
    return fd ? static_cast<pid_t>(std::stol(done[1])) : 0;
}

std::filesystem::path Joined(bool absolute, const std::vector<std::string>& parts)
{
    std::filesystem::path joined = absolute ? "/" : "";
    for (const std::string& part : parts)
        joined /= part;
    return joined.empty() ? std::filesystem::path(".") : joined;
}

// As the kernel refuses to follow it (fs.protected_symlinks): a link in a
// folder every user may write to, with the sticky bit, is followed only
// when it belongs to the folder's owner or to this user.
void RefuseLinkOfAnotherUser(const std::filesystem::path& path, const std::filesystem::path& link,
                             const struct stat& linkInfo)
{
    struct stat folder { };
    if (::stat(FolderOf(link).c_str(), &folder) != 0)
        ThrowWriteError(path, errno);
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    if (shared && linkInfo.st_uid != folder.st_uid && linkInfo.st_uid != ::geteuid())
        ThrowWriteError(path,
                        "the link " + link.string()
                            + " belongs to another user in a folder every user may write to, "
                              "so it is not followed",
                        std::errc::permission_denied);
}

// Follows the path one name at a time as the kernel does: a link's target
// takes its place before the names after it, and ".." goes up from the
// folder that the links before it led to, not from the text.
Destination FollowPath(const std::filesystem::path& path)
{
    if (const int descriptor = NamedDescriptor(path); descriptor >= 0)
        return {Destination::Kind::OwnDescriptor, path, descriptor};
    std::deque<std::string> pending;
    for (const std::filesystem::path& part : path.relative_path())
        pending.push_back(part.string());
    bool absolute = path.is_absolute();
    std::vector<std::string> done; // folders without links, or leading ".." of a relative path
    int links = 0;
    while (!pending.empty()) {
        const std::string name = pending.front();
        pending.pop_front();
        if (name.empty() || name == ".")
            continue;
        if (name == "..") {
            if (!done.empty() && done.back() != "..")
                done.pop_back();
            else if (!absolute)
                done.push_back(name);
            continue;
        }
        const std::filesystem::path current = Joined(absolute, done) / name;
        if (const pid_t process = absolute && pending.empty() ? DescriptorFolderOf(done) : 0) {
            const int descriptor = DescriptorNumber(name);
            if (descriptor >= 0 && process == ::getpid())
                return {Destination::Kind::OwnDescriptor, current, descriptor};
            if (descriptor >= 0)
                return {Destination::Kind::OthersDescriptor, current};
        }
        struct stat info { };
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT && pending.empty())
                return {Destination::Kind::File, current};
            ThrowWriteError(path, errno);
        }
        if (!S_ISLNK(info.st_mode)) {
            if (!pending.empty() && !S_ISDIR(info.st_mode))
                ThrowWriteError(path, ENOTDIR);
            done.push_back(name);
            continue;
        }
        if (++links > kMostLinks)
            ThrowWriteError(path, ELOOP);
        RefuseLinkOfAnotherUser(path, current, info);
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1,
                           '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0)
            ThrowWriteError(path, errno);
        target.resize(static_cast<std::size_t>(length));
        const std::filesystem::path next(target);
        if (next.is_absolute()) {
            absolute = true;
            done.clear();
        }
        const std::filesystem::path rest = next.relative_path();
        for (auto part = std::make_reverse_iterator(rest.end());
             part != std::make_reverse_iterator(rest.begin()); ++part)
            pending.push_front(part->string());
    }
    return {Destination::Kind::File, Joined(absolute, done)};
}

// The new files being written, for a signal's handler to remove: a fixed
// table of names, each slot set and cleared without a lock, as a handler
// can read it at any moment.
constexpr std::size_t kMostTemporaries = 64;
std::array<std::atomic<const char*>, kMostTemporaries> g_temporaries{};
static_assert(std::atomic<const char*>::is_always_lock_free);

void RegisterTemporary(const char* name)
{
    for (std::atomic<const char*>& slot : g_temporaries) {
        const char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, name))
            return;
    }
}

void UnregisterTemporary(const char* name) noexcept
{
    for (std::atomic<const char*>& slot : g_temporaries) {
        const char* expected = name;
        if (slot.compare_exchange_strong(expected, nullptr))
            return;
    }
}

// Removes every new file and ends the process by the same signal, as it
// would have ended without the handler. Only async-signal-safe calls.
extern "C" void RemoveTemporariesAndEnd(int signal)
{
    for (std::atomic<const char*>& slot : g_temporaries)
        if (const char* name = slot.load())
            ::unlink(name);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

std::function<void()> g_beforeOpeningStream;

void WriteAll(int fd, std::string_view data, const std::filesystem::path& target)
{
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            ThrowWriteError(target, errno);
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Runs `make` on `name` with its last six characters replaced by a
// random choice, until it finds no file of that name (EEXIST); its result,
// or -1 with errno set.
int WithUniqueName(std::string& name, const std::function<int(const char*)>& make)
{
    static constexpr std::string_view kLetters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr std::size_t kRandomLetters = 6;
    constexpr int kMostAttempts = 100;
    std::random_device random;
    std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
    for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
        for (std::size_t i = name.size() - kRandomLetters; i < name.size(); ++i)
            name[i] = kLetters[letter(random)];
        const int result = make(name.c_str());
        if (result >= 0 || errno != EEXIST)
            return result;
    }
    errno = EEXIST;
    return -1;
}

// Creates the file `name` names, its last six characters replaced by a
// random choice that no file of the folder has yet, with `mode` less the
// process's umask (or as the folder's default ACL has it), as any program's
// new file gets it. The umask is never read: changing it to read it would
// change it for every other thread too.
int CreateUniqueFile(std::string& name, mode_t mode)
{
    return WithUniqueName(name, [mode](const char* path) {
        return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    });
}

// A new file without a name in `folder`, where the file system has them
// (O_TMPFILE) and it can be given a name later (through /proc/self/fd);
// -1 where not.
int CreateUnnamedFile(const std::filesystem::path& folder, mode_t mode)
{
    if (::access("/proc/self/fd", X_OK) != 0)
        return -1;
    return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

WholeFileWriter::WholeFileWriter(const std::filesystem::path& path)
    : m_path(path)
{
    try {
        Open();
    } catch (...) {
        Release();
        throw;
    }
}

void WholeFileWriter::Open()
{
    const std::filesystem::path& path = m_path;
    const Destination destination = FollowPath(path);
    m_target = destination.file;
    if (destination.kind == Destination::Kind::OwnDescriptor) {
        OpenDescriptor(destination.descriptor);
        return;
    }
    if (destination.kind == Destination::Kind::OthersDescriptor) {
        OpenOthersDescriptor();
        return;
    }
    // The name as it stands at the end of the links: every decision after
    // this look is made on the descriptor opened, never on a second look.
    struct stat existing { };
    const bool exists = ::lstat(m_target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        ThrowWriteError(path, errno);
    if (exists && !S_ISREG(existing.st_mode)) {
        OpenStream(existing.st_mode);
        return;
    }
    if (exists && ::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0)
        ThrowWriteError(path, errno);
    CreateTemporary(exists ? &existing : nullptr);
}

void WholeFileWriter::CreateTemporary(const struct stat* existing)
{
    // A short fixed name fits beside any file name the folder allows.
    m_temporary = (FolderOf(m_target) / ".orv-XXXXXX").string();
    // Never readable by more users than the file it replaces: a reader who
    // opened it early would read on once its mode is set. Without a name
    // until Commit where the file system allows: a kill leaves nothing.
    const mode_t mode = existing ? (existing->st_mode & 0777) : 0666;
    m_fd = CreateUnnamedFile(FolderOf(m_target), mode);
    m_unnamed = m_fd >= 0;
    if (!m_unnamed)
        m_fd = CreateUniqueFile(m_temporary, mode);
    if (m_fd < 0) {
        const int error = errno;
        m_temporary.clear();
        if (error == EACCES && existing)
            ThrowWriteError(m_path,
                            "the folder " + FolderOf(m_target).string()
                                + " must be writable too, since the file is replaced as a whole ("
                                + std::strerror(error) + ")",
                            std::errc::permission_denied);
        ThrowWriteError(m_path, error);
    }
    if (!m_unnamed)
        RegisterTemporary(m_temporary.c_str());
    if (existing) {
        // Owner and group as they were, as far as this user may give them.
        if (::fchown(m_fd, existing->st_uid, existing->st_gid) != 0)
            (void)::fchown(m_fd, static_cast<uid_t>(-1), existing->st_gid);
    }
    // Set by Commit, after the last write: a change of owner, and a write by
    // a user who is not root, clear the set-user-ID and set-group-ID bits.
    // A new file keeps the mode it was created with.
    struct stat created { };
    if (!existing && ::fstat(m_fd, &created) != 0)
        ThrowWriteError(m_path, errno);
    m_mode = (existing ? existing->st_mode : created.st_mode) & 07777;
    m_buffer.reserve(kBufferSize);
}

void WholeFileWriter::OpenDescriptor(int descriptor)
{
    // A copy of the descriptor shares its place in the file: an append
    // stays an append, and what others wrote before stays.
    m_fd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (m_fd < 0 && errno == EBADF)
        ThrowWriteError(m_path, descriptor == STDOUT_FILENO   ? "standard output is closed"
                                : descriptor == STDERR_FILENO ? "standard error is closed"
                                                              : "no such descriptor is open");
    if (m_fd < 0)
        ThrowWriteError(m_path, errno);
    if ((::fcntl(m_fd, F_GETFL) & O_ACCMODE) == O_RDONLY)
        ThrowWriteError(m_path, "it is open only for reading");
}

void WholeFileWriter::OpenOthersDescriptor()
{
    // Opened as the kernel resolves it, never created or cut short: a
    // pipe, terminal or device of the other program gets the bytes, while
    // its file, which it may be writing to, is never replaced nor written
    // over in place.
    m_fd = ::open(m_target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0 && errno == ENXIO)
        ThrowWriteError(m_path, "no program reads from it");
    if (m_fd < 0)
        ThrowWriteError(m_path, errno);
    struct stat opened { };
    if (::fstat(m_fd, &opened) != 0)
        ThrowWriteError(m_path, errno);
    if (S_ISREG(opened.st_mode))
        ThrowWriteError(m_path, "it is a file that another program has open, which is never "
                                "written over; name the file itself");
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
}

void WholeFileWriter::OpenStream(mode_t kind)
{
    if (S_ISDIR(kind))
        ThrowWriteError(m_path, "it is a folder", std::errc::is_a_directory);
    if (S_ISBLK(kind))
        ThrowWriteError(m_path, "it is a disk device, which is never written over");
    if (S_ISSOCK(kind))
        ThrowWriteError(m_path, "it is a socket, which cannot be opened as a file");
    if (S_ISLNK(kind))
        ThrowWriteError(m_path, "it changed while it was being opened; nothing was written");
    if (g_beforeOpeningStream)
        g_beforeOpeningStream();
    // A device or a FIFO is written to as it stands. O_NONBLOCK: a FIFO
    // nobody reads from fails at once instead of waiting. O_NOFOLLOW: a
    // link put in its place is not followed.
    m_fd = ::open(m_target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (m_fd < 0 && errno == ENXIO)
        ThrowWriteError(m_path, "no program reads from that FIFO");
    if (m_fd < 0 && errno == ELOOP)
        ThrowWriteError(m_path, "it changed while it was being opened; nothing was written");
    if (m_fd < 0)
        ThrowWriteError(m_path, errno);
    // What was opened decides, not what the name held a moment before: a
    // file put in the FIFO's place is never written over from its start.
    struct stat opened { };
    if (::fstat(m_fd, &opened) != 0)
        ThrowWriteError(m_path, errno);
    if (!S_ISFIFO(opened.st_mode) && !S_ISCHR(opened.st_mode))
        ThrowWriteError(m_path, "it changed while it was being opened; nothing was written");
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
}

WholeFileWriter::~WholeFileWriter() { Release(); }

void WholeFileWriter::Release() noexcept
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_committed && !m_temporary.empty() && !m_unnamed)
        ::unlink(m_temporary.c_str());
    UnregisterTemporary(m_temporary.c_str());
}

void WholeFileWriter::Write(std::string_view bytes)
{
    // A stream gets nothing before Commit: a failure on the way must not
    // leave it half a file.
    if (m_temporary.empty()) {
        m_buffer.append(bytes);
        return;
    }
    if (m_buffer.size() + bytes.size() > kBufferSize)
        Flush();
    if (bytes.size() >= kBufferSize) {
        // A piece at a time, so that the disk starts on the first while the
        // rest is still being copied.
        for (; !bytes.empty(); bytes.remove_prefix(std::min(kWriteBackPiece, bytes.size()))) {
            const std::string_view piece = bytes.substr(0, kWriteBackPiece);
            WriteAll(m_fd, piece, m_path);
            m_written += piece.size();
            StartWriteBack();
        }
    } else
        m_buffer.append(bytes);
}

void WholeFileWriter::Flush()
{
    WriteAll(m_fd, m_buffer, m_path);
    m_written += m_buffer.size();
    m_buffer.clear();
    StartWriteBack();
}

void WholeFileWriter::StartWriteBack()
{
    // The disk starts on what is written while the caller works on, so
    // that Commit's fsync waits only for the last of it.
    if (!m_temporary.empty() && m_written - m_writingBack >= kWriteBackPiece) {
        (void)::sync_file_range(m_fd, static_cast<off_t>(m_writingBack),
                                static_cast<off_t>(m_written - m_writingBack),
                                SYNC_FILE_RANGE_WRITE);
        m_writingBack = m_written;
    }
}

void WholeFileWriter::Commit()
{
    Flush();
    const int fd = m_fd;
    m_fd = -1;
    if (m_temporary.empty()) {
        if (::close(fd) != 0)
            ThrowWriteError(m_path, errno);
        m_committed = true;
        return;
    }
    if (::fchmod(fd, m_mode) != 0 || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ThrowWriteError(m_path, error);
    }
    if (m_unnamed && !NameUnnamed(fd)) {
        const int error = errno;
        ::close(fd);
        ThrowWriteError(m_path, error);
    }
    if (::close(fd) != 0)
        ThrowWriteError(m_path, errno);
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        ThrowWriteError(m_path, errno);
    m_committed = true;
    UnregisterTemporary(m_temporary.c_str());
    SyncFolder(FolderOf(m_target));
}

bool WholeFileWriter::NameUnnamed(int fd)
{
    // A name beside the target for the moment until the rename, which
    // replaces the target atomically (a link cannot).
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (WithUniqueName(m_temporary,
                       [&self](const char* name) {
                           return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name,
                                           AT_SYMLINK_FOLLOW);
                       })
        != 0)
        return false;
    m_unnamed = false;
    RegisterTemporary(m_temporary.c_str());
    return true;
}

void RemoveNewFilesOnSignals()
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction now { };
        // A signal the process was started ignoring (nohup) stays ignored.
        if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler == SIG_IGN)
            continue;
        struct sigaction action { };
        action.sa_handler = RemoveTemporariesAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

void SetBeforeOpeningStreamForTests(std::function<void()> hook)
{
    g_beforeOpeningStream = std::move(hook);
}

bool IsReplacedWhole(const std::filesystem::path& path)
{
    try {
        const Destination destination = FollowPath(path);
        struct stat existing { };
        return destination.kind == Destination::Kind::File
               && (::lstat(destination.file.c_str(), &existing) != 0 || S_ISREG(existing.st_mode));
    } catch (const std::system_error&) {
        return false;
    }
}

void WriteFileWhole(const std::filesystem::path& path, std::string_view bytes)
{
    WholeFileWriter file(path);
    file.Write(bytes);
    file.Commit();
}

} // namespace orv

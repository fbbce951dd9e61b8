#include "clubs/file_hold.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {
namespace {

std::int64_t Nanoseconds(const struct timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// The largest file whose bytes are hashed: far above any workbook of the
// most clubs with short texts, read in a few milliseconds. A larger one (a
// club list of huge texts) is told by its status alone, as reading it
// twice more for every save would cost more than its save.
constexpr off_t kLargestHashed = off_t{64} << 20;

// A hash of the bytes of the regular file open as `fd`, read from its
// start a piece at a time; what cannot be read ends the hash there. 0 for
// a file of another kind or above kLargestHashed.
std::uint64_t ContentHash(int fd, const struct stat& info)
{
    if (!S_ISREG(info.st_mode) || info.st_size > kLargestHashed)
        return 0;
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    const auto piece = std::make_unique<char[]>(kPiece);
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, piece.get(), kPiece, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return hash;
        hash = (hash * 0x100000001B3u)
               ^ std::hash<std::string_view>{}({piece.get(), static_cast<std::size_t>(got)});
        at += got;
    }
}

FileStamp StampOf(const struct stat& info, std::uint64_t content)
{
    return {static_cast<std::uintmax_t>(info.st_dev),
            static_cast<std::uintmax_t>(info.st_ino),
            static_cast<std::uintmax_t>(info.st_size),
            Nanoseconds(info.st_mtim),
            Nanoseconds(info.st_ctim),
            content};
}

} // namespace

std::optional<FileStamp> StampOf(const std::filesystem::path& path)
{
    // O_NONBLOCK: a FIFO of that name is not waited on; only a regular
    // file's bytes are read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat info { };
    if (fd < 0) {
        // A file that cannot be read is told by its status alone.
        if (::stat(path.c_str(), &info) != 0)
            return std::nullopt;
        return StampOf(info, 0);
    }
    std::optional<FileStamp> stamp;
    if (::fstat(fd, &info) == 0)
        stamp = StampOf(info, ContentHash(fd, info));
    ::close(fd);
    return stamp;
}

FileHold::FileHold(const std::filesystem::path& path)
    : m_path(path)
{
    // O_NONBLOCK: a FIFO of that name is not waited on; only files are held.
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat info { };
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_stamp = orv::StampOf(path);
        return;
    }
    m_stamp = StampOf(info, ContentHash(m_fd, info));
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(m_fd);
        m_fd = -1;
        if (error == EWOULDBLOCK)
            throw FileChangedError(path.string()
                                   + " is being saved by another program; nothing was written."
                                     " Try again once it is done");
        // A file system without locks: the stamps alone guard it.
    }
    // Another program's save between the open and the lock: the name leads
    // on to the file it put in place, which was not the one held.
    try {
        CheckUnchanged();
    } catch (...) {
        ::close(m_fd);
        throw;
    }
}

FileHold::~FileHold()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void FileHold::CheckUnchanged() const
{
    if (orv::StampOf(m_path) != m_stamp)
        throw FileChangedError(m_path.string()
                               + " changed on disk since it was read (another program saved"
                                 " it); nothing was written. Run the command again");
}

} // namespace orv

#include "clubs/file_hold.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orv {
namespace {

std::int64_t Nanoseconds(const struct timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

FileStamp StampOf(const struct stat& info)
{
    return {static_cast<std::uintmax_t>(info.st_dev), static_cast<std::uintmax_t>(info.st_ino),
            static_cast<std::uintmax_t>(info.st_size), Nanoseconds(info.st_mtim),
            Nanoseconds(info.st_ctim)};
}

} // namespace

std::optional<FileStamp> StampOf(const std::filesystem::path& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return StampOf(info);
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
    m_stamp = StampOf(info);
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

// Replacing a file that was read, without losing what another program saved
// in between. A file's stamp tells one state of it from another: which file
// the name leads to (device and inode), its size, the times its content
// and its status last changed, and a hash of its bytes (up to 64 MiB), for
// a change in place of the same size within one tick of the file system's
// clock, which leaves the times as they were. Every save by ORV puts a new file in
// place, so a file saved by anyone since it was read has another stamp.
//
// A hold is an advisory lock on the file (flock) for the time from reading
// it to replacing it: two ORV programs that replace the same file never
// both read the old one, and a program that does not lock is caught by the
// stamp, which is compared once more just before the file is replaced.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace orv {

struct FileStamp {
    std::uintmax_t device = 0;
    std::uintmax_t inode = 0;
    std::uintmax_t size = 0;
    std::int64_t modified = 0; // ns
    std::int64_t changed = 0;  // ns, the status's change, which no program can set back
    std::uint64_t content = 0; // a hash of a regular file's bytes up to 64 MiB, else 0
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file `path` leads to, or nothing when there is none.
[[nodiscard]] std::optional<FileStamp> StampOf(const std::filesystem::path& path);

// The file is held by another program, or it changed since it was read.
class FileChangedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FileHold {
public:
    // Locks the file at `path` (nothing when there is no file, or it is no
    // regular file) and takes its stamp. Throws FileChangedError when
    // another program holds it.
    explicit FileHold(const std::filesystem::path& path);
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;
    ~FileHold();

    // The stamp taken with the lock; nothing when there was no file.
    [[nodiscard]] const std::optional<FileStamp>& Stamp() const noexcept { return m_stamp; }
    // Throws FileChangedError unless the name still leads to the file held,
    // unchanged (or to no file, as when the hold began).
    void CheckUnchanged() const;

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    std::optional<FileStamp> m_stamp;
};

} // namespace orv

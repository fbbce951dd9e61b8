// Writing a file whole or not at all: the bytes go to a new file beside the
// target, which replaces the target only once every byte is written and
// flushed to disk. Where the file system has them (O_TMPFILE), the new file
// has no name until then, so that even SIGKILL leaves nothing of it. A failure at any point leaves
// an existing file exactly as it was and removes the new one. The disk starts writing as the bytes
// come, so that the final flush waits only for the last of them.
//
// The target is the file at the end of any links (a dangling link gets its
// file created), followed one name at a time as the kernel follows them:
// ".." after a link goes up from where the link led. As the kernel does
// (fs.protected_symlinks), a link in a folder every user may write to with
// the sticky bit (/tmp) is followed only when it belongs to the folder's
// owner or to this user, so that nobody can steer another user's save. An existing file keeps its
// permissions, and its owner and group where the system allows it; a read-only one is refused, as a
// plain write would refuse it.
//
// What is no file to replace is written to directly, from where it stands:
// a descriptor of this process the path names (/dev/stdout, /dev/stderr,
// /dev/fd/N, /proc/self/fd/N), so that an append stays an append and a pipe
// or socket gets the bytes; a pipe, terminal or device of another process
// (/proc/PID/fd/N), while a file another process holds is refused, never
// replaced; and a character device or FIFO (/dev/null, a named pipe), as
// the descriptor opened shows it, not a look at its name before.
// Those get every byte at Commit and nothing before, so that a failure on
// the way leaves no part of a file in them. Folders, disk devices and socket
// files are refused.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>

namespace orv {

// Every failure throws std::system_error whose text names the path and the
// reason.
class WholeFileWriter {
public:
    explicit WholeFileWriter(const std::filesystem::path& path);
    WholeFileWriter(const WholeFileWriter&) = delete;
    WholeFileWriter& operator=(const WholeFileWriter&) = delete;
    // Without Commit, nothing of the new file stays.
    ~WholeFileWriter();

    void Write(std::string_view bytes);
    // Puts the file in place of the target.
    void Commit();

private:
    void Open();
    void Release() noexcept;
    void CreateTemporary(const struct stat* existing);
    void Flush();
    void StartWriteBack();
    // Writing straight into an open descriptor, or into a device or FIFO.
    void OpenDescriptor(int descriptor);
    void OpenOthersDescriptor();
    void OpenStream(mode_t kind);
    // Gives the unnamed new file a name beside the target; false, with
    // errno set, when it cannot.
    [[nodiscard]] bool NameUnnamed(int fd);

    std::filesystem::path m_path;   // as the caller named it, for messages
    std::filesystem::path m_target; // the file the links lead to
    std::string m_temporary;        // empty when writing the target directly
    bool m_unnamed = false;         // the new file has no name yet (O_TMPFILE)
    int m_fd = -1;
    mode_t m_mode = 0; // the file's mode once written
    std::string m_buffer;
    std::size_t m_written = 0;     // bytes handed to the file so far
    std::size_t m_writingBack = 0; // of those, the ones the disk was asked to write
    bool m_committed = false;
};

// From now on SIGTERM, SIGINT and SIGHUP remove every new file not yet in
// place before they end the process (one the process ignores stays
// ignored). For programs; a library never takes signals over.
void RemoveNewFilesOnSignals();

// For tests: runs after the writer looked at a FIFO or device and before it
// opens it, where another program could put a file in its place.
void SetBeforeOpeningStreamForTests(std::function<void()> hook);

// Whether WholeFileWriter puts a new file in place of what `path` names
// (a file, or a name where none is yet); false when it writes into what
// stands there (a descriptor, a device, a FIFO), or the path is refused.
[[nodiscard]] bool IsReplacedWhole(const std::filesystem::path& path);

// The whole of `bytes` as the file at `path`.
void WriteFileWhole(const std::filesystem::path& path, std::string_view bytes);

} // namespace orv

// Files for tests: a fresh folder for one test, removed with everything in
// it afterwards, and the whole content of a file.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <cstdint>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace orv::testing {

class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orv-test-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The bytes of the file at `path`; empty when it cannot be read.
inline std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Writes `bytes` as the whole file at `path`.
inline void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The largest club data file there can be, 10 GiB, made in a moment: 32768
// records of five 65535-byte texts, every byte but the texts' counts a hole;
// or the first `records` of it, 320 KiB each.
inline void WriteLargestSparseDocument(const std::filesystem::path& path,
                                       std::uint64_t records = 32768)
{
    constexpr std::uint64_t kText = 65535;
    constexpr std::uint64_t kRecord = 118 + 5 * kText;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const unsigned char count[2] = {0xFF, 0xFF};
    for (std::uint64_t record = 0; record < records; ++record) {
        const std::uint64_t start = record * kRecord;
        // ClubNo, ClubName, 13 reals, PictureName, Reserved1, Reserved2.
        const std::uint64_t texts[] = {0, 2 + kText, 2 * (2 + kText) + 52, 3 * (2 + kText) + 52,
                                       4 * (2 + kText) + 52};
        for (std::uint64_t offset : texts)
            (void)::pwrite(fd, count, 2, static_cast<off_t>(start + offset));
    }
    (void)::ftruncate(fd, static_cast<off_t>(records * kRecord));
    ::close(fd);
}

// The new files without a name (O_TMPFILE) in `folder` that a process
// (every process when `process` is empty) holds open: the paths of their
// descriptors under /proc, through which they can be looked at.
inline std::vector<std::filesystem::path> UnnamedFilesIn(const std::filesystem::path& folder,
                                                         const std::string& process = "self")
{
    std::vector<std::filesystem::path> processes;
    if (!process.empty())
        processes.push_back(std::filesystem::path("/proc") / process);
    else
        for (const auto& entry : std::filesystem::directory_iterator("/proc"))
            if (entry.path().filename().string().find_first_not_of("0123456789")
                == std::string::npos)
                processes.push_back(entry.path());
    std::vector<std::filesystem::path> unnamed;
    for (const std::filesystem::path& each : processes) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(each / "fd", error)) {
            std::error_code gone;
            const std::string target = std::filesystem::read_symlink(entry.path(), gone).string();
            if (!gone && target.starts_with(folder.string() + "/#")
                && target.ends_with(" (deleted)"))
                unnamed.push_back(entry.path());
        }
    }
    return unnamed;
}

} // namespace orv::testing

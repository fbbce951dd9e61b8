// A workbook file's bytes, taken before SQLite sees any of them: the
// header checked first, the rest read up to the size the header states.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace orv::workbook_internal {

inline constexpr std::size_t kSqliteHeaderSize = 100;
inline constexpr std::string_view kSqliteMagic("SQLite format 3\0", 16);

// A workbook file's bytes, read whole.
struct FileBytes {
    std::unique_ptr<unsigned char[]> data;
    std::size_t size = 0;
};

// Refuses a file another program (an SQLite tool) holds changes to beside
// it, in a write-ahead log or a journal.
void CheckNoPendingChanges(const std::filesystem::path& path, const std::string& name);
// Refuses a header that is not SQLite's, or SQLite of another application.
void CheckHeader(std::span<const unsigned char> header, const std::string& name);
// The file's bytes, its header checked before the rest is read.
[[nodiscard]] FileBytes ReadFileBytes(const std::filesystem::path& path, const std::string& name);
// Makes bytes of a write-ahead-log database readable in memory.
void ReadAsRollbackMode(FileBytes& bytes);

} // namespace orv::workbook_internal

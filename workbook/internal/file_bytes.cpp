// Reading a workbook file's bytes: nothing of a file that is no workbook
// is read past its header, and the file is only ever read.
#include "workbook/internal/file_bytes.h"

#include "clubs/input_file.h"
#include "workbook/internal/sqlite_handle.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>

namespace orv::workbook_internal {
namespace {

std::string Hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::uint32_t BigEndian32(const unsigned char* at)
{
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8)
           | std::uint32_t{at[3]};
}

// The database's size as its header states it (the page size at byte 16,
// 1 for 65536; the page count at byte 28, valid when the number at byte 92
// equals the change counter at byte 24); nothing when it states none, as
// in files of old SQLite versions, which are as long as the file.
std::optional<std::uint64_t> DeclaredSize(std::span<const unsigned char> header)
{
    const unsigned pageSize = (unsigned{header[16]} << 8) | header[17];
    const std::uint64_t pages = BigEndian32(header.data() + 28);
    if (pages == 0 || BigEndian32(header.data() + 92) != BigEndian32(header.data() + 24))
        return std::nullopt;
    return (pageSize == 1 ? 65536 : pageSize) * pages;
}

} // namespace

// Changes another program (an SQLite tool) keeps beside the file, in a
// write-ahead log not yet written into it or in the journal of a
// transaction it did not finish, would be missed or half-seen by reading
// the file alone: such a file is refused until that program is done. ORV
// itself never leaves either behind.
void CheckNoPendingChanges(const std::filesystem::path& path, const std::string& name)
{
    for (const char* suffix : {"-wal", "-journal"}) {
        const std::filesystem::path beside = path.string() + suffix;
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(beside, error);
        if (!error && size > 0)
            Fail(WorkbookError::Kind::CannotRead, name,
                 "another program has changes to it in " + beside.string()
                     + " that are not in the file yet; close that program and try again");
    }
}

// A file of another kind or application is named for what it is, from the
// header alone.
void CheckHeader(std::span<const unsigned char> header, const std::string& name)
{
    if (header.size() < kSqliteHeaderSize
        || std::memcmp(header.data(), kSqliteMagic.data(), kSqliteMagic.size()) != 0)
        Fail(WorkbookError::Kind::NotWorkbook, name,
             "not an ORV workbook: the file is not an SQLite database");
    // The application id is at byte 68 of the header, big-endian.
    const std::uint32_t application = BigEndian32(header.data() + 68);
    if (application != static_cast<std::uint32_t>(kWorkbookApplicationId))
        Fail(WorkbookError::Kind::NotWorkbook, name,
             "not an ORV workbook: an SQLite database of another application (application id "
                 + Hex(application) + ", an ORV workbook has " + Hex(kWorkbookApplicationId) + ")");
}

// Reads the header, then the rest of the file up to the size the header
// states, before SQLite sees any of it: a file that is no workbook is
// refused after its first hundred bytes, whatever its size; a FIFO or a
// device before anything waits on it; and the file is only ever read.
FileBytes ReadFileBytes(const std::filesystem::path& path, const std::string& name)
{
    try {
        InputFile file(path);
        std::array<unsigned char, kSqliteHeaderSize> header{};
        std::size_t got = 0;
        while (got < header.size()) {
            const std::size_t read = file.Read(
                std::as_writable_bytes(std::span(header)).subspan(got));
            if (read == 0)
                break;
            got += read;
        }
        CheckHeader(std::span(header).first(got), name);
        const std::uint64_t size = std::max<std::uint64_t>(
            got, std::min<std::uint64_t>(file.Size(), DeclaredSize(header).value_or(file.Size())));
        FileBytes bytes;
        bytes.data.reset(new unsigned char[static_cast<std::size_t>(size)]);
        std::memcpy(bytes.data.get(), header.data(), got);
        bytes.size = got;
        const auto into = std::as_writable_bytes(
            std::span(bytes.data.get(), static_cast<std::size_t>(size)));
        while (bytes.size < into.size()) {
            const std::size_t read = file.Read(into.subspan(bytes.size));
            if (read == 0)
                break;
            bytes.size += read;
        }
        return bytes;
    } catch (const InputFileError& error) {
        throw WorkbookError(error.kind() == InputFileError::Kind::CannotRead
                                ? WorkbookError::Kind::CannotRead
                                : WorkbookError::Kind::CannotOpen,
                            error.what());
    } catch (const std::bad_alloc&) {
        Fail(WorkbookError::Kind::CannotRead, name, "is too large to read into memory");
    }
}

// A workbook another program left in write-ahead-log mode (bytes 18 and
// 19 of the header 2) is read as one in rollback mode, as SQLite reads only
// those in memory; its log held nothing (CheckNoPendingChanges).
void ReadAsRollbackMode(FileBytes& bytes)
{
    for (const std::size_t at : {18, 19}) {
        if (bytes.data[at] == 2)
            bytes.data[at] = 1;
    }
}

} // namespace orv::workbook_internal

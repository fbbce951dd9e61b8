// The club data file (.orv): every slot of the club list, slot 0 first, back
// to back, with no header, count or terminator. A record is its 18
// measurement fields and 14 results in record order; a real is 4 bytes of
// little-endian IEEE single, a text a 16-bit little-endian byte count and
// that many Windows-1252 bytes. An empty record is 118 zero bytes.
//
// Reading either delivers every record of the file or fails without
// touching anything; it decodes as it reads, through a buffer of fixed size
// that holds the largest record whole. Saving writes a new file beside the
// target and renames it over the target only when every byte is on disk, so
// a failed save leaves the previous file exactly as it was.
#pragma once

#include "clubs/byte_source.h"
#include "clubs/club_list.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class ClubFileError : public std::runtime_error {
public:
    enum class Kind {
        CannotOpen,      // no such file, not a usable file name, or not a regular file
        CannotRead,      // the system failed a read
        NotClubData,     // content that is not a whole number of records
        TextNotStorable, // a text too long, or with characters the code page lacks
        CannotWrite,     // the file system refused the save
    };

    ClubFileError(Kind kind, const std::string& description);

    [[nodiscard]] Kind kind() const noexcept { return m_kind; }

private:
    Kind m_kind;
};

// A path counts as a club data file when its last three characters, in
// lower case, are "orv"; nothing else is looked at.
[[nodiscard]] bool IsClubDataFileName(std::string_view path);

// Why a text cannot go into a club data file (characters Windows-1252 lacks,
// more than 65535 bytes), or nothing when it can.
[[nodiscard]] std::optional<std::string> WhyTextCannotBeStored(std::string_view text);

// The bytes of a file holding `slots`, handed to `write` in pieces of whole
// records; throws TextNotStorable naming the slot and the field.
void EncodeClubData(std::span<const ClubRecord> slots,
                    const std::function<void(std::string_view)>& write);
[[nodiscard]] std::string EncodeClubData(std::span<const ClubRecord> slots);

// The bytes of one record as the file holds them.
using StoredRecord = std::span<std::byte>;

// A file's records as they stand in its bytes, a batch at a time, for work
// that passes most of each record through unchanged: no text is converted
// or copied.
class StoredRecords {
public:
    explicit StoredRecords(ByteSource& source);

    // The next whole records, at least one, in a buffer of their own that
    // the caller may change in place; valid until the call after next, so
    // that one batch can be worked on while the next is read. Empty once
    // the bytes ended right after a record. Throws NotClubData when the
    // bytes end inside a record, hold no record, or hold more than
    // kMaxClubs + 1 records, and whatever the source throws.
    [[nodiscard]] std::span<const StoredRecord> Next();

private:
    // Bytes read and the records found in them. Left uninitialised: a small
    // file touches only the pages it fills, and a file of one batch never
    // gets a second buffer.
    struct Buffer {
        std::unique_ptr<std::byte[]> bytes;
        std::vector<StoredRecord> batch;
    };

    void ReadMore();
    [[nodiscard]] Buffer& Current() { return m_buffers[m_current]; }

    ByteSource& m_source;
    std::array<Buffer, 2> m_buffers;
    std::size_t m_current = 0;
    std::size_t m_begin = 0; // the first byte of the current buffer not yet delivered
    std::size_t m_end = 0;
    bool m_ended = false;
    std::size_t m_delivered = 0;
};

// Whether `bytes` are exactly one stored record: its texts' counts and
// reals end where the bytes end.
[[nodiscard]] bool IsOneStoredRecord(std::span<const std::byte> bytes);
// A stored record decoded whole, as ReadDataFile delivers it.
[[nodiscard]] ClubRecord RecordOf(std::span<const std::byte> record);
// The thirteen measured reals of a stored record, its texts left empty: all
// a computation of the record needs.
[[nodiscard]] ClubMeasurements MeasuredRealsOf(std::span<const std::byte> record);
// Writes `results` over the fourteen results of a stored record.
void StoreResultsIn(StoredRecord record, const ClubResults& results);

// A stored record's fields as the file holds them, for formats that kept
// them one by one (workbooks before version 5): the five texts' bytes
// (Windows-1252) in record order (ClubNo, ClubName, PictureName, Reserved1,
// Reserved2) and the bit patterns of the 27 reals in record order (the
// thirteen measured, then the results).
struct StoredFields {
    std::array<std::string_view, 5> texts;
    std::array<std::uint32_t, 27> reals{};
};
inline constexpr std::size_t kMaxStoredTextBytes = 0xFFFF;

// Appends the stored record of `fields`; no text may be longer than
// kMaxStoredTextBytes (std::length_error).
void AppendStoredFields(std::string& out, const StoredFields& fields);

// The records of a file's bytes, decoded as they are read; throws as
// StoredRecords::Next does. `expectedBytes`, the size of the bytes where
// known, only spares the list its growing.
[[nodiscard]] std::vector<ClubRecord> DecodeClubData(ByteSource& source,
                                                     std::uintmax_t expectedBytes = 0);
[[nodiscard]] std::vector<ClubRecord> DecodeClubData(std::span<const std::byte> bytes);

// Reads every record of the file; throws CannotOpen (also for a folder, a
// FIFO or a device, refused before anything waits on them), CannotRead or
// NotClubData. Memory holds the decoded clubs and a fixed buffer.
[[nodiscard]] std::vector<ClubRecord> ReadDataFile(const std::filesystem::path& path);

// The file's own work beside a batch: reading the next batch and, when the
// file is rewritten, writing the one before. A batch's work calls it once,
// whenever it suits, so that other threads can work on the batch meanwhile
// (a batch's work that does not call it has it done when it returns). It
// throws what reading and writing throw.
using FileWork = std::function<void()>;

// A batch of stored records in file order, `firstSlot` the slot of the
// first; a change may write over them in place (with StoreResultsIn).
using BatchOfRecords = std::function<void(std::size_t firstSlot, std::span<const StoredRecord>,
                                          const FileWork& fileWork)>;

// Hands every record of the data file at `input` to `batch`, a batch at a
// time, so memory holds two buffers and not the document. The file is
// judged as ReadDataFile judges it, and throws what that throws; a batch
// comes only after the records before it were found whole.
void ReadDataFileInBatches(const std::filesystem::path& input, const BatchOfRecords& batch);
// The same for records already at hand as the club data file's bytes
// (a workbook's heads); throws as StoredRecords::Next does.
void ReadClubDataInBatches(ByteSource& source, const BatchOfRecords& batch);

// The data file at `input` written to `output` with each batch of its
// records changed by `change`: memory holds two buffers, not the document.
// The input is judged as ReadDataFile judges it and the output replaced as
// SaveDataFile replaces it, whole or not at all (the two may be one file);
// throws what those throw. `changed`, where given, is called once every
// record was changed, before the output is made final (its wait for the
// disk is the rewrite's last and often longest step).
void RewriteDataFile(const std::filesystem::path& input, const std::filesystem::path& output,
                     const BatchOfRecords& change, const std::function<void()>& changed = {});

// Appends the records, the first of them in slot `firstSlot`, as the data
// file stores them; throws TextNotStorable (`out` then holds part of them).
void AppendStoredRecords(std::string& out, std::span<const ClubRecord> records,
                         std::size_t firstSlot);

// Writes the slots to the file, replacing it whole or not at all; throws
// TextNotStorable (nothing written) or CannotWrite.
void SaveDataFile(const std::filesystem::path& path, std::span<const ClubRecord> slots);
void SaveDataFile(const std::filesystem::path& path, const ClubList& list);

} // namespace orv

#include "clubs/club_file.h"

#include "clubs/code_page.h"
#include "clubs/input_file.h"
#include "clubs/whole_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

namespace orv {
namespace {

constexpr std::size_t kEmptyRecordSize = 118;
constexpr std::size_t kMaxTextBytes = kMaxStoredTextBytes;
constexpr std::size_t kMaxRecords = kMaxClubs + 1;
constexpr std::size_t kMeasuredBytes = kMeasuredRealsInFileOrder.size() * 4;
constexpr std::size_t kResultBytes = kResultReals.size() * 4;
constexpr std::size_t kLargestRecord = kEmptyRecordSize + 5 * kMaxTextBytes;
constexpr std::uintmax_t kMaxFileSize = kMaxRecords * kLargestRecord;
// Some two thousand ordinary records a batch: enough that computing them
// keeps every core busy for a while, few enough that a rewritten file goes
// to disk batch by batch while the next ones are computed, and that the
// reading before the first batch's work and the writing after the last's
// are short. Larger pieces made export slower (1 MiB: 2-3 ms of about 30)
// and cost memory. A buffer holds one such piece and the largest record
// besides.
constexpr std::size_t kReadPiece = 256 * 1024;
constexpr std::size_t kBufferCapacity = kReadPiece + kLargestRecord;
// Encoded records are handed on in pieces of about this size.
constexpr std::size_t kWritePieceSize = 64 * 1024;

[[noreturn]] void ThrowNotClubData(const std::string& why)
{
    throw ClubFileError(ClubFileError::Kind::NotClubData, why);
}

std::uint32_t Little(const std::byte* at, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= std::to_integer<std::uint32_t>(at[i]) << (8 * i);
    return value;
}

// The length of the record at the start of `bytes`, or nothing when the
// bytes end inside it.
std::optional<std::size_t> RecordLength(std::span<const std::byte> bytes)
{
    std::size_t at = 0;
    const auto text = [&]() {
        if (bytes.size() - at < 2)
            return false;
        at += 2 + Little(bytes.data() + at, 2);
        return at <= bytes.size();
    };
    const auto reals = [&](std::size_t count) {
        at += count;
        return at <= bytes.size();
    };
    if (text() && text() && reals(kMeasuredBytes) && text() && text() && text()
        && reals(kResultBytes))
        return at;
    return std::nullopt;
}

void CheckWholeRecord(std::span<const std::byte> record)
{
    if (!IsOneStoredRecord(record))
        throw std::invalid_argument("not the bytes of one club record");
}

// Reads a record's fields in order from bytes known to hold it whole.
class FieldReader {
public:
    explicit FieldReader(std::span<const std::byte> record)
        : m_at(record.data())
    {
    }

    float Real() { return std::bit_cast<float>(Bits()); }

    std::uint32_t Bits()
    {
        const std::uint32_t value = Little(m_at, 4);
        m_at += 4;
        return value;
    }

    std::string_view Bytes()
    {
        const std::size_t length = Little(m_at, 2);
        const std::string_view bytes(reinterpret_cast<const char*>(m_at + 2), length);
        m_at += 2 + length;
        return bytes;
    }

    std::string Text() { return Windows1252ToUtf8(Bytes()); }

private:
    const std::byte* m_at;
};

ClubRecord DecodeRecord(std::span<const std::byte> bytes)
{
    FieldReader in(bytes);
    ClubRecord record;
    ClubMeasurements& m = record.Measurements;
    m.ClubNo = in.Text();
    m.ClubName = in.Text();
    for (const MeasuredReal& field : kMeasuredRealsInFileOrder)
        m.*field.member = in.Real();
    m.PictureName = in.Text();
    m.Reserved1 = in.Text();
    m.Reserved2 = in.Text();
    ClubResults& r = record.Results;
    for (const ResultReal& field : kResultReals)
        r.*field.member = in.Real();
    return record;
}

void PutLittle(char* at, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The reals of `object` that `fields` name, in their order, appended at
// once: a record has 27 of them, and a document 32767 records.
template <typename Object, std::size_t N, typename Field>
void AppendReals(std::string& out, const Object& object, const std::array<Field, N>& fields)
{
    std::array<char, N * 4> bytes;
    for (std::size_t i = 0; i < N; ++i)
        PutLittle(bytes.data() + 4 * i, std::bit_cast<std::uint32_t>(object.*fields[i].member), 4);
    out.append(bytes.data(), bytes.size());
}

void CheckDataFileSize(const InputFile& file)
{
    if (file.Size() > kMaxFileSize)
        ThrowNotClubData("The file is larger than any club data file.");
}

ClubFileError AsClubFileError(const InputFileError& error)
{
    return ClubFileError(error.kind() == InputFileError::Kind::CannotRead
                             ? ClubFileError::Kind::CannotRead
                             : ClubFileError::Kind::CannotOpen,
                         error.what());
}

std::string SlotName(std::size_t slot)
{
    return slot == 0 ? std::string("the spare record (slot 0)") : "row " + std::to_string(slot);
}

void AppendText(std::string& out, std::string_view text, std::size_t slot, const char* field)
{
    // The count goes in front once the converted length is known.
    const std::size_t countAt = out.size();
    out.append(2, '\0');
    if (!AppendAsWindows1252(out, text) || out.size() - countAt - 2 > kMaxTextBytes) {
        throw ClubFileError(ClubFileError::Kind::TextNotStorable,
                            "Cannot save: " + SlotName(slot) + ", " + field + ", "
                                + *WhyTextCannotBeStored(text) + ".");
    }
    const std::size_t length = out.size() - countAt - 2;
    out[countAt] = static_cast<char>(length & 0xFF);
    out[countAt + 1] = static_cast<char>(length >> 8);
}

void AppendRecord(std::string& out, const ClubRecord& record, std::size_t slot)
{
    const ClubMeasurements& m = record.Measurements;
    AppendText(out, m.ClubNo, slot, "Head No.");
    AppendText(out, m.ClubName, slot, "Head Name");
    AppendReals(out, m, kMeasuredRealsInFileOrder);
    AppendText(out, m.PictureName, slot, "picture path");
    AppendText(out, m.Reserved1, slot, "Reserved1");
    AppendText(out, m.Reserved2, slot, "Reserved2");
    AppendReals(out, record.Results, kResultReals);
}

} // namespace

ClubFileError::ClubFileError(Kind kind, const std::string& description)
    : std::runtime_error(description)
    , m_kind(kind)
{
}

StoredRecords::StoredRecords(ByteSource& source)
    : m_source(source)
{
    m_buffers[0].bytes.reset(new std::byte[kBufferCapacity]);
}

std::span<const StoredRecord> StoredRecords::Next()
{
    // The bytes not yet delivered go to the front of the other buffer, so
    // that the batch delivered last stays as it is; reads fill the rest.
    if (m_end > 0) {
        Buffer& next = m_buffers[1 - m_current];
        if (!next.bytes)
            next.bytes.reset(new std::byte[kBufferCapacity]);
        std::memcpy(next.bytes.get(), Current().bytes.get() + m_begin, m_end - m_begin);
        m_current = 1 - m_current;
        m_end -= m_begin;
        m_begin = 0;
    }
    while (!m_ended && m_end < kReadPiece)
        ReadMore();
    std::vector<StoredRecord>& batch = Current().batch;
    batch.clear();
    for (;;) {
        while (m_begin < m_end) {
            if (m_delivered == kMaxRecords)
                ThrowNotClubData("The file holds more than " + std::to_string(kMaxClubs)
                                 + " clubs.");
            const std::span<std::byte> rest(Current().bytes.get() + m_begin, m_end - m_begin);
            const std::optional<std::size_t> length = RecordLength(rest);
            if (!length)
                break;
            batch.push_back(rest.first(*length));
            m_begin += *length;
            ++m_delivered;
        }
        // The buffer holds the largest record: one not yet whole needs more
        // bytes, and when there are none the bytes ended inside it.
        if (!batch.empty() || m_ended)
            break;
        ReadMore();
    }
    if (batch.empty() && m_begin < m_end)
        ThrowNotClubData("The file ends inside a club record.");
    if (batch.empty() && m_delivered == 0)
        ThrowNotClubData("The file holds no club record.");
    return batch;
}

void StoredRecords::ReadMore()
{
    const std::size_t got = m_source.Read(
        std::span(Current().bytes.get() + m_end, kBufferCapacity - m_end));
    m_ended = got == 0;
    m_end += got;
}

bool IsOneStoredRecord(std::span<const std::byte> bytes)
{
    return RecordLength(bytes) == bytes.size();
}

ClubRecord RecordOf(std::span<const std::byte> record)
{
    CheckWholeRecord(record);
    return DecodeRecord(record);
}

ClubMeasurements MeasuredRealsOf(std::span<const std::byte> record)
{
    CheckWholeRecord(record);
    FieldReader in(record);
    (void)in.Bytes();
    (void)in.Bytes();
    ClubMeasurements club;
    for (const MeasuredReal& field : kMeasuredRealsInFileOrder)
        club.*field.member = in.Real();
    return club;
}

void StoreResultsIn(StoredRecord record, const ClubResults& results)
{
    CheckWholeRecord(record);
    auto* at = reinterpret_cast<char*>(record.data() + record.size() - kResultBytes);
    for (const ResultReal& field : kResultReals) {
        PutLittle(at, std::bit_cast<std::uint32_t>(results.*field.member), 4);
        at += 4;
    }
}

std::optional<std::string> WhyTextCannotBeStored(std::string_view text)
{
    // Plain ASCII, the usual case, is its own Windows-1252.
    if (text.size() <= kMaxTextBytes && std::all_of(text.begin(), text.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80;
        }))
        return std::nullopt;
    const std::optional<std::string> bytes = Utf8ToWindows1252(text);
    if (!bytes)
        return "holds characters that a club data file cannot store";
    if (bytes->size() > kMaxTextBytes)
        return "is longer than 65535 characters";
    return std::nullopt;
}

bool IsClubDataFileName(std::string_view path)
{
    if (path.size() < 3)
        return false;
    const std::string_view ending = path.substr(path.size() - 3);
    std::string lower;
    for (char c : ending)
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return lower == "orv";
}

void EncodeClubData(std::span<const ClubRecord> slots,
                    const std::function<void(std::string_view)>& write)
{
    std::string piece;
    piece.reserve(kWritePieceSize + kLargestRecord);
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        AppendRecord(piece, slots[slot], slot);
        if (piece.size() >= kWritePieceSize) {
            write(piece);
            piece.clear();
        }
    }
    if (!piece.empty())
        write(piece);
}

void AppendStoredRecords(std::string& out, std::span<const ClubRecord> records,
                         std::size_t firstSlot)
{
    for (std::size_t i = 0; i < records.size(); ++i)
        AppendRecord(out, records[i], firstSlot + i);
}

std::string EncodeClubData(std::span<const ClubRecord> slots)
{
    std::string out;
    std::size_t estimate = 0;
    for (const ClubRecord& record : slots) {
        const ClubMeasurements& m = record.Measurements;
        estimate += kEmptyRecordSize + m.ClubNo.size() + m.ClubName.size() + m.PictureName.size()
                    + m.Reserved1.size() + m.Reserved2.size();
    }
    out.reserve(estimate);
    EncodeClubData(slots, [&out](std::string_view bytes) { out += bytes; });
    return out;
}

static_assert(
    std::tuple_size_v<
        decltype(StoredFields::reals)> == kMeasuredRealsInFileOrder.size() + kResultReals.size());

void AppendStoredFields(std::string& out, const StoredFields& fields)
{
    const auto text = [&out](std::string_view bytes) {
        if (bytes.size() > kMaxTextBytes)
            throw std::length_error("a text longer than a club record holds");
        char count[2];
        PutLittle(count, static_cast<std::uint32_t>(bytes.size()), 2);
        out.append(count, 2);
        out += bytes;
    };
    const auto reals = [&out, &fields](std::size_t first, std::size_t end) {
        std::array<char, 27 * 4> bytes;
        for (std::size_t i = first; i < end; ++i)
            PutLittle(bytes.data() + 4 * (i - first), fields.reals[i], 4);
        out.append(bytes.data(), 4 * (end - first));
    };
    text(fields.texts[0]);
    text(fields.texts[1]);
    reals(0, kMeasuredRealsInFileOrder.size());
    text(fields.texts[2]);
    text(fields.texts[3]);
    text(fields.texts[4]);
    reals(kMeasuredRealsInFileOrder.size(), fields.reals.size());
}

std::vector<ClubRecord> DecodeClubData(ByteSource& source, std::uintmax_t expectedBytes)
{
    StoredRecords stored(source);
    std::vector<ClubRecord> records;
    // Room for as many records as the bytes can hold at the least: no record
    // moves while the list grows, and pages never touched cost nothing.
    records.reserve(static_cast<std::size_t>(
        std::min<std::uintmax_t>(expectedBytes / kEmptyRecordSize, kMaxRecords)));
    for (std::span<const StoredRecord> batch = stored.Next(); !batch.empty();
         batch = stored.Next()) {
        for (const StoredRecord record : batch)
            records.push_back(DecodeRecord(record));
    }
    return records;
}

std::vector<ClubRecord> DecodeClubData(std::span<const std::byte> bytes)
{
    SpanSource source(bytes);
    return DecodeClubData(source, bytes.size());
}

std::vector<ClubRecord> ReadDataFile(const std::filesystem::path& path)
{
    try {
        InputFile file(path);
        CheckDataFileSize(file);
        return DecodeClubData(file, file.Size());
    } catch (const InputFileError& error) {
        throw AsClubFileError(error);
    }
}

namespace {

// Each batch handed to `change` with the reading of the next as the file's
// work, and `beside` done with the batch before that reading (what the
// rewrite adds), and once more with no batch at the end, while the last
// batch is still there.
void PassBatches(ByteSource& source, const BatchOfRecords& change,
                 const std::function<void(std::span<const StoredRecord>)>& beside)
{
    StoredRecords records(source);
    std::size_t first = 0;
    std::span<const StoredRecord> batch = records.Next();
    while (!batch.empty()) {
        std::span<const StoredRecord> next;
        bool done = false;
        const FileWork fileWork = [&] {
            if (std::exchange(done, true))
                return;
            beside(batch);
            next = records.Next();
        };
        change(first, batch, fileWork);
        fileWork();
        first += batch.size();
        batch = next;
    }
    beside({});
}

void PassBatches(const std::filesystem::path& input, const BatchOfRecords& change,
                 const std::function<void(std::span<const StoredRecord>)>& beside)
{
    try {
        InputFile file(input);
        CheckDataFileSize(file);
        PassBatches(file, change, beside);
    } catch (const InputFileError& error) {
        throw AsClubFileError(error);
    }
}

} // namespace

void ReadDataFileInBatches(const std::filesystem::path& input, const BatchOfRecords& batch)
{
    PassBatches(input, batch, [](std::span<const StoredRecord>) {});
}

void ReadClubDataInBatches(ByteSource& source, const BatchOfRecords& batch)
{
    PassBatches(source, batch, [](std::span<const StoredRecord>) {});
}

void RewriteDataFile(const std::filesystem::path& input, const std::filesystem::path& output,
                     const BatchOfRecords& change, const std::function<void()>& changed)
{
    try {
        // Opened with the first batch: a file that holds no record whole
        // leaves the output untouched. Each batch is written while the
        // next is worked on, once the reading of the one after needs its
        // buffer.
        std::optional<WholeFileWriter> writer;
        std::span<const StoredRecord> unwritten;
        const auto write = [&](std::span<const StoredRecord> records) {
            if (records.empty())
                return;
            const StoredRecord& last = records.back();
            writer->Write(std::string_view(
                reinterpret_cast<const char*>(records.front().data()),
                static_cast<std::size_t>(last.data() + last.size() - records.front().data())));
        };
        PassBatches(
            input,
            [&](std::size_t first, std::span<const StoredRecord> batch, const FileWork& fileWork) {
                if (!writer)
                    writer.emplace(output);
                change(first, batch, fileWork);
            },
            [&](std::span<const StoredRecord> batch) { write(std::exchange(unwritten, batch)); });
        if (changed)
            changed();
        writer->Commit();
    } catch (const std::system_error& error) {
        throw ClubFileError(ClubFileError::Kind::CannotWrite, error.what());
    }
}

void SaveDataFile(const std::filesystem::path& path, std::span<const ClubRecord> slots)
{
    try {
        WholeFileWriter file(path);
        EncodeClubData(slots, [&file](std::string_view bytes) { file.Write(bytes); });
        file.Commit();
    } catch (const std::system_error& error) {
        throw ClubFileError(ClubFileError::Kind::CannotWrite, error.what());
    }
}

void SaveDataFile(const std::filesystem::path& path, const ClubList& list)
{
    SaveDataFile(path, list.Slots());
}

} // namespace orv

// The workbook keeps every bit of a club list and refuses, without changing
// the file, whatever is not a whole workbook of a version this program
// knows; a save killed at any moment leaves the old workbook as it was.
#include "tests/support/extras_columns.h"
#include "workbook/workbook.h"

#include "clubs/club_file.h"
#include "clubs/club_list.h"
#include "tests/support/processes.h"
#include "tests/support/test_files.h"
#include "workbook/document_file.h"
#include "workbook/internal/reader.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orv {
namespace {

using testing::ReadWholeFile;
using testing::TemporaryFolder;

// Appends the low `count` bytes of `value`, least significant first; callers pass 2 for text
// lengths and 4 for reals. For example, value 0x0102 with count 2 appends 0x02 and then 0x01.
void PutLittle(std::string& out, std::uint32_t value, int count)
{
    // Byte i holds bits 8i to 8i+7, so the loop runs from the low end upward and gives
    // little-endian order.
    for (int i = 0; i < count; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A club data file record written byte by byte, not by the program's
// encoder: texts of any bytes, reals of any bit pattern.
std::string RawRecord(const std::array<std::string, 5>& texts,
                      const std::array<std::uint32_t, 27>& reals)
{
    // The record is built by appending into one string; each text goes in as a two-byte length
    // followed by its raw bytes, with no terminator.
    std::string out;
    const auto text = [&out](const std::string& bytes) {
        // Only the low 16 bits of the length are written, so a text longer than 65535 bytes would
        // get a wrong length. The hostile data stops at exactly 65535.
        PutLittle(out, static_cast<std::uint32_t>(bytes.size()), 2);
        // The bytes are copied as they stand, so NUL and every other byte value pass through
        // untouched.
        out += bytes;
    };
    // The first two texts come before the first 13 reals. The counts match the columns
    // tooManyHeads copies: ClubNo and ClubName, then Mass through Azimuth.
    text(texts[0]);
    text(texts[1]);
    // Each real is written as its raw 32-bit pattern, so NaN payloads and signs survive where a
    // float conversion could change them.
    for (std::size_t i = 0; i < 13; ++i)
        PutLittle(out, reals[i], 4);
    // Three texts sit between the two runs of reals, as PictureName, Reserved1 and Reserved2 sit
    // between Azimuth and EigenX in that column list.
    text(texts[2]);
    text(texts[3]);
    text(texts[4]);
    // The last 14 reals, indices 13 to 26, are written after the middle texts, which makes 27
    // reals in all.
    for (std::size_t i = 13; i < 27; ++i)
        PutLittle(out, reals[i], 4);
    // The result is one record with no slot number; the slot is given only by its place in the
    // file.
    return out;
}

// A club data file whose values are what a careless copy would lose: NaN
// payloads (quiet and signalling, either sign), -0, subnormals, infinities,
// every byte in the texts, a text of the largest length, and a spare slot 0
// that is not empty.
std::string HostileClubData()
{
    // All 256 byte values in order, NUL included, become one head's name.
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    // Eight bit patterns, cycled through the 27 reals of every slot; the comment above says what
    // kinds of values they are.
    const std::array<std::uint32_t, 8> patterns = {
        0x7FC01234u, 0xFFA00001u, 0x80000000u, 0x00000001u,
        0x7F800000u, 0xFF800000u, 0x43340000u, 0xC2F6E979u,
    };
    // Records are concatenated with nothing between them, so a record's slot is its position: 40
    // records give slots 0 to 39.
    std::string data;
    // Forty slots: slot 0 is the spare slot and slots 1 to 39 are heads, which is why tooManyHeads
    // starts its copies at slot 40.
    for (std::uint32_t slot = 0; slot < 40; ++slot) {
        std::array<std::uint32_t, 27> reals{};
        for (std::size_t i = 0; i < reals.size(); ++i)
            reals[i] = patterns[(slot + i) % patterns.size()] ^ (slot == 0 ? 0 : slot << 1);
        // Text 0 is the slot number, and text 4 is always "r2". Slot 3's name holds every byte,
        // slot 5's third text has the greatest length, and slot 0's fourth text has bytes outside
        // ASCII.
        const std::array<std::string, 5> texts = {
            std::to_string(slot), slot == 3 ? all : "Driver " + std::to_string(slot),
            slot == 5 ? std::string(65535, 'x') : std::string(),
            slot == 0 ? std::string("reserved \x81\x8D\x8F\x90\x9D") : std::string(), "r2"};
        // RawRecord writes each record byte by byte, so the test never relies on the program's own
        // encoder to build its expected bytes.
        data += RawRecord(texts, reals);
    }
    // The same string is both the file written in ClubDataFileThroughAWorkbookComesBackByteForByte
    // and the expected bytes in the version-4 tests.
    return data;
}

// PRAGMA user_version as the database header holds it: big-endian.
std::string UserVersionBytes(int version)
{
    // The int is cast to unsigned first, so the shifts below are defined for any value.
    const auto v = static_cast<std::uint32_t>(version);
    // The most significant byte comes first. For example, version 1 gives "\0\0\0\1", which
    // AVersionOneWorkbookOpensWithUnspecifiedHeads checks at header offset 60.
    return {static_cast<char>(v >> 24), static_cast<char>((v >> 16) & 0xFF),
            static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}

// Extras with something in every kind WorkbookOnlyData counts. This is what gives "1 frame, 1
// instrument uncertainties, 1 notes, 2 head types, 2 readings, 1 calibration check".
WorkbookExtras SomeExtras()
{
    // It starts from default extras, so every member not set below keeps its default.
    WorkbookExtras extras;
    extras.Frame = "Table frame: x toward the toe, z up";
    // The notes hold characters outside ASCII, so a save that did not keep UTF-8 would change
    // them.
    extras.Notes = "Heads measured on the 12th; ° and – kept as UTF-8";
    // Uncertainties of every sort, including a NaN and a value near the top of the double range,
    // to show they are kept rather than judged.
    StoredUncertainties u;
    u.Mass = 0.1;
    u.Centre = -0.05; // hostile values are kept as they are
    // A quiet NaN never compares equal to itself. KeepsItsExtrasAndIsMarkedAsOrvs therefore
    // compares this field by its bits and then sets it to 0 on both sides.
    u.Reading = std::numeric_limits<double>::quiet_NaN();
    u.ReadingInPercent = true;
    u.Volume = 1e308;
    u.LieAngle = 0.2;
    extras.Uncertainties = u;
    // Types for slots 0 to 2: the spare slot stays unspecified, so only heads 1 and 2 count as the
    // "2 head types".
    SetExtrasColumn(extras.Heads, &HeadExtras::type,
                    std::vector<HeadType>{HeadType::Unspecified, HeadType::Putter, HeadType::Wood});
    // 1e-40 is no single's bit pattern, and below a single's normal range:
    // the double comes back to the bit.
    extras.Heads.Edit(1).readings[ReadQuantity::Ixx] = {{3012.5, 3013.25, -0.0}, {12.5, 1e-40}};
    // Slot 1 gets a Mass reading with an empty tare list. TareOfTheMass shows that a tare of the
    // mass is refused.
    extras.Heads.Edit(1).readings[ReadQuantity::Mass] = {{201.5}, {}};
    // Slot 2's CMz readings include one third, which no single holds exactly; it has to come back
    // as the double it is.
    extras.Heads.Edit(2).readings[ReadQuantity::CMz] = {{-4.25, -4.5, 1.0 / 3}, {}};
    // A reference body with a certificate value, its uncertainty and readings. Only one is
    // allowed: TwoReferenceBodies refuses a second row.
    extras.Calibration = CalibrationCheck{1000.5, 0.75, {{1010.25, 1011.0}, {10.0}}};
    return extras;
}

// Builds count heads plus the spare slot 0, which is left as a default record.
std::vector<ClubRecord> Heads(int count)
{
    // For example, Heads(2) gives three slots, and Heads(0) gives just the spare slot.
    std::vector<ClubRecord> slots(static_cast<std::size_t>(count) + 1);
    for (int i = 1; i <= count; ++i) {
        // Head numbers, names and masses all differ by slot, so a head read back into the wrong
        // slot fails the comparison. Head 2 is "Head number 2" with mass 192.
        slots[static_cast<std::size_t>(i)].Measurements.ClubNo = std::to_string(i);
        slots[static_cast<std::size_t>(i)].Measurements.ClubName = "Head number "
                                                                   + std::to_string(i);
        slots[static_cast<std::size_t>(i)].Measurements.Mass = 190.0f + static_cast<float>(i);
    }
    return slots;
}

// A workbook of version 4, from before heads were kept as records, written
// by that ORV: the heads of HostileClubData() a column per field, with
// SomeExtras() as they were then.
const std::filesystem::path kVersion4Workbook = ORV_WORKBOOK_FIXTURES "/version-4.orvw";

// Declared here because CopyVersion4Workbook uses it before its definition further down.
void ChangeWithSqlite(const std::filesystem::path& path, const std::string& sql);

// The bits of the tare the version-4 workbook was written with, 1e-300,
// which a single holds as 0 and every reader now refuses, and of the one
// SomeExtras() holds today.
constexpr const char* kVersion4TinyTare = "118622047889322841";
constexpr const char* kTodaysTare = "4008604054463141788";

// A copy of the version-4 workbook at `path`, to change, its one tare too
// close to 0 replaced by SomeExtras()'s.
void CopyVersion4Workbook(const std::filesystem::path& path)
{
    // Overwrites any file already at `path`, so a test can call this on a path it has used before.
    std::filesystem::copy_file(kVersion4Workbook, path,
                               std::filesystem::copy_options::overwrite_existing);
    // Adds owner write so that ChangeWithSqlite can open the copy for writing.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    // Swaps the one tare the readers refuse for SomeExtras()'s value. Version4TareAsItWasWritten
    // does the reverse, to show the original value is refused.
    ChangeWithSqlite(path, std::string("UPDATE head_readings SET value = ") + kTodaysTare
                               + " WHERE value = " + kVersion4TinyTare);
}

// The club data file's bytes of `slots`: slots with NaN compare by these.
std::string BytesOf(const std::vector<ClubRecord>& slots) { return EncodeClubData(slots); }

// A club list of the most clubs there can be comes back whole.
TEST(Workbook, AFullClubListComesBackWhole)
{
    // Each test gets its own folder, so no file is shared between tests.
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "full.orvw";
    // kMaxClubs heads plus the spare slot, the largest list there is; TooManyHeads shows one more
    // head is refused.
    const std::vector<ClubRecord> slots = Heads(kMaxClubs);
    SaveWorkbook(path, slots, {});
    const Workbook read = ReadWorkbook(path);
    // The spare slot is counted too, hence the + 1.
    ASSERT_EQ(read.Slots.size(), static_cast<std::size_t>(kMaxClubs) + 1);
    // Slots are compared by their encoded bytes, as BytesOf's comment explains.
    EXPECT_EQ(BytesOf(read.Slots), BytesOf(slots));
    // The club-data reading must agree with the full reading byte for byte, without going through
    // ClubRecord.
    EXPECT_EQ(ReadWorkbookAsClubData(path).clubData, BytesOf(slots));
}

TEST(Workbook, ClubDataFileThroughAWorkbookComesBackByteForByte)
{
    TemporaryFolder folder;
    // A club data file goes into a workbook and back out to a second club data file; only the
    // bytes at the two ends are compared.
    const std::filesystem::path original = folder.path() / "heads.orv";
    const std::filesystem::path workbook = folder.path() / "heads.orvw";
    const std::filesystem::path back = folder.path() / "back.orv";
    const std::string bytes = HostileClubData();
    testing::WriteWholeFile(original, bytes);

    // ReadDataFile parses the hand-built bytes, so this also tests that the parser accepts every
    // hostile value.
    SaveWorkbook(workbook, ReadDataFile(original), {});
    const Workbook read = ReadWorkbook(workbook);
    SaveDataFile(back, read.Slots);

    // Byte equality covers the NaN payloads, -0, the all-bytes name and the 65535-byte text at
    // once.
    EXPECT_EQ(ReadWholeFile(back), bytes);
    // A workbook saved with no extras reads back with default extras, so nothing is invented on
    // reading.
    EXPECT_EQ(read.Extras, WorkbookExtras{});
}

// A workbook of version 4 keeps every bit of its heads too, and saved again
// it is of the current version, with the same heads.
TEST(Workbook, AVersionFourWorkbookComesBackByteForByte)
{
    // The fixture is copied first, so this test never changes the shared file.
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "old.orvw";
    CopyVersion4Workbook(path);
    // Offset 60 of the SQLite header holds user_version. This confirms the copy really is of
    // version 4 before it is read.
    ASSERT_EQ(ReadWholeFile(path).substr(60, 4), UserVersionBytes(4));
    // Reading an old version goes through its own path, with one column per field rather than
    // records.
    const Workbook read = ReadWorkbook(path);
    EXPECT_EQ(BytesOf(read.Slots), HostileClubData());
    EXPECT_EQ(ReadWorkbookAsClubData(path).clubData, HostileClubData());
    // The fixture's readings were written as SomeExtras() gives them now, once its tare is
    // replaced; only the readings column is compared.
    EXPECT_EQ(ExtrasColumn(read.Extras.Heads, &HeadExtras::readings),
              ExtrasColumn(SomeExtras().Heads, &HeadExtras::readings));

    // Saving over the same path replaces the old-version file with a current one.
    SaveWorkbook(path, read.Slots, read.Extras);
    // After the save, the header carries kWorkbookSchemaVersion, not 4.
    EXPECT_EQ(ReadWholeFile(path).substr(60, 4), UserVersionBytes(kWorkbookSchemaVersion));
    // The heads survive the change of layout byte for byte.
    EXPECT_EQ(BytesOf(ReadWorkbook(path).Slots), HostileClubData());
}

// Heads go in many to a statement and are encoded a piece at a time: every
// count around those sizes comes back in its slots.
TEST(Workbook, EveryCountOfHeadsComesBackInItsSlots)
{
    // The same path is saved over in every round, so each save must replace the previous workbook.
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "heads.orvw";
    // The counts sit on both sides of 64 and 1024, and include 0 heads, where only the spare slot
    // is stored.
    for (const int count : {0, 1, 62, 63, 64, 1022, 1023, 1024, 1025, 2048, 3000}) {
        const std::vector<ClubRecord> slots = Heads(count);
        SaveWorkbook(path, slots, {});
        // Comparing ClubRecord vectors directly works here because Heads() has no NaN.
        EXPECT_EQ(ReadWorkbook(path).Slots, slots) << count << " heads";
        // The club-data reading is checked at every count as well, since it reads the heads by its
        // own path.
        EXPECT_EQ(ReadWorkbookAsClubData(path).clubData, BytesOf(slots)) << count << " heads";
    }
}

TEST(Workbook, KeepsItsExtrasAndIsMarkedAsOrvs)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "heads.orvw";
    // Three slots, of which only head 1 has a name, so head 2 is an all-default record that must
    // also be kept.
    std::vector<ClubRecord> slots(3);
    slots[1].Measurements.ClubName = "Driver";
    SaveWorkbook(path, slots, SomeExtras());

    // Not const, because the NaN field is overwritten below before the extras are compared.
    Workbook read = ReadWorkbook(path);
    EXPECT_EQ(read.Slots, slots);
    // Stops here if the uncertainties are absent, because the next lines dereference them.
    ASSERT_TRUE(read.Extras.Uncertainties);
    WorkbookExtras expected = SomeExtras();
    // The NaN comes back bit for bit; as NaN equals nothing, it is compared
    // by its bits and then left out.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(read.Extras.Uncertainties->Reading),
              std::bit_cast<std::uint64_t>(expected.Uncertainties->Reading));
    // After the bits match, both NaNs become 0 so that the remaining equality can hold. Without
    // this, a NaN would make the whole comparison fail every time.
    read.Extras.Uncertainties->Reading = expected.Uncertainties->Reading = 0;
    EXPECT_EQ(read.Extras, expected);

    // Checks the file's raw header, in the layout the SQLite file format fixes.
    const std::string bytes = ReadWholeFile(path);
    // The header is 100 bytes, so the offsets below stay inside the string.
    ASSERT_GE(bytes.size(), 100u);
    // The 16-byte SQLite magic string includes its terminating NUL, hence the explicit length.
    EXPECT_EQ(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));
    // Offset 68 holds application_id; here it reads as the four characters ORVW.
    EXPECT_EQ(bytes.substr(68, 4), "ORVW");
    EXPECT_EQ(bytes.substr(60, 4), UserVersionBytes(kWorkbookSchemaVersion));
    // The schema's steps leave no page unused: the heads' table of version
    // 5 takes the page the table it replaces frees.
    EXPECT_EQ(bytes.substr(36, 4), std::string(4, '\0')) << "pages on the free list";
}

// The bytes alone (as the clipboard carries them) give the same workbook a
// file of them gives; bytes that are no workbook are refused as a file of
// them is, under the name given.
TEST(Workbook, ItsBytesReadAsTheFileOfThemReads)
{
    // Three slots with a name on head 2 and a type only on head 2, so the spare slot and head 1
    // are both defaults.
    std::vector<ClubRecord> slots(3);
    slots[2].Measurements.ClubName = "Driver";
    WorkbookExtras extras;
    SetExtrasColumn(
        extras.Heads, &HeadExtras::type,
        std::vector<HeadType>{HeadType::Unspecified, HeadType::Unspecified, HeadType::Iron});
    // Head 1 has readings but no type, so readings and types are kept apart per slot.
    extras.Heads.Edit(1).readings[ReadQuantity::Izz] = {{4.75, 4.8}, {0.1}};
    // Encodes to bytes in memory, with no file.
    const std::string bytes = EncodeWorkbook(slots, extras);
    // The name given here stands where a file's path would stand in any error.
    const Workbook read = DecodeWorkbook(bytes, "the copied heads");
    EXPECT_EQ(read.Slots, slots);
    // Compares slot by slot through At, so a slot with no extras must still read back as defaults.
    for (std::size_t slot = 0; slot < slots.size(); ++slot) {
        EXPECT_EQ(read.Extras.Heads.At(slot).type, extras.Heads.At(slot).type) << slot;
        EXPECT_EQ(read.Extras.Heads.At(slot).readings, extras.Heads.At(slot).readings) << slot;
    }

    // Each case pairs bytes with the kind of error they must raise.
    const struct {
        std::string bytes;
        WorkbookError::Kind kind;
    } refused[] = {
        {"", WorkbookError::Kind::NotWorkbook},
        {std::string(200, 'x'), WorkbookError::Kind::NotWorkbook},
        {bytes.substr(0, bytes.size() / 2), WorkbookError::Kind::Damaged},
    };
    for (const auto& r : refused) {
        try {
            (void)DecodeWorkbook(r.bytes, "the copied heads");
            // Reached only if decoding returned; the bytes' length names the case.
            ADD_FAILURE() << "read " << r.bytes.size() << " bytes";
        } catch (const WorkbookError& error) {
            EXPECT_EQ(error.kind(), r.kind) << error.what();
            // The given name must appear in the message, as a path does for a file.
            EXPECT_NE(std::string(error.what()).find("the copied heads"), std::string::npos)
                << error.what();
        }
    }
}

// A workbook of version 1, from before head types, still opens: every head
// is unspecified. Saved again it is of the current version.
TEST(Workbook, AVersionOneWorkbookOpensWithUnspecifiedHeads)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "old.orvw";
    const WorkbookExtras extras = SomeExtras();
    // A version-1 workbook is made from the version-4 fixture by dropping every later table and
    // setting the version.
    CopyVersion4Workbook(path);
    ChangeWithSqlite(path, "DROP TABLE head_types; DROP TABLE nominals; DROP TABLE head_readings;"
                           " DROP TABLE calibration; DROP TABLE calibration_readings;"
                           " PRAGMA user_version = 1");
    ASSERT_EQ(ReadWholeFile(path).substr(60, 4), std::string("\0\0\0\1", 4));
    Workbook read = ReadWorkbook(path);
    EXPECT_EQ(BytesOf(read.Slots), HostileClubData());
    // No type is stored for any slot, so the column is empty.
    EXPECT_TRUE(ExtrasColumn(read.Extras.Heads, &HeadExtras::type).empty());
    // A slot with no stored type reads as unspecified.
    EXPECT_EQ(read.Extras.Heads.At(2).type, HeadType::Unspecified);
    // The notes predate types, so they survive the downgrade.
    EXPECT_EQ(read.Extras.Notes, extras.Notes);
    // Types are set on the old workbook's heads, and the save must write a table that version 1
    // lacked.
    SetExtrasColumn(
        read.Extras.Heads, &HeadExtras::type,
        std::vector<HeadType>{HeadType::Unspecified, HeadType::Unspecified, HeadType::Iron});
    // Saving over the path upgrades it; the check after the reread shows the types were stored.
    SaveWorkbook(path, read.Slots, read.Extras);
    EXPECT_EQ(ExtrasColumn(ReadWorkbook(path).Extras.Heads, &HeadExtras::type),
              ExtrasColumn(read.Extras.Heads, &HeadExtras::type));
    EXPECT_EQ(ReadWholeFile(path).substr(60, 4), UserVersionBytes(kWorkbookSchemaVersion));
}

// A workbook of version 3, from before readings, opens with none and with
// its nominals; saved again with readings, it keeps them.
TEST(Workbook, AWorkbookFromBeforeReadingsOpensWithoutThem)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "old.orvw";
    // Version 3 keeps the nominals table but drops the readings and calibration tables.
    CopyVersion4Workbook(path);
    // Nominals here are plain SQL numbers. Each NULL tolerance leaves that tolerance unset, and
    // each 1 or 0 that follows a tolerance becomes its flag: 1.5 then 1 gives TolMass{1.5, true},
    // and 0.02 then 0 gives TolT{0.02, false}.
    ChangeWithSqlite(path, "DROP TABLE head_readings; DROP TABLE calibration;"
                           " DROP TABLE calibration_readings;"
                           " INSERT INTO nominals VALUES (2, 198.25, 11.5, -24.125, 3.0625, 2.5,"
                           " 3.25, 4.5, -0.25, 0, 1, 1.5, 1, NULL, 0, 0.02, 0);"
                           " PRAGMA user_version = 3");
    // Not const, because nothing forbids later changes; the readings are set on it below before
    // saving.
    Workbook read = ReadWorkbook(path);
    HeadNominal nominal;
    nominal.Mass = 198.25;
    nominal.CM = {11.5, -24.125, 3.0625};
    nominal.Tensor = {2.5, 3.25, 4.5, -0.25, 0, 1};
    nominal.TolMass = NominalTolerance{1.5, true};
    nominal.TolT = NominalTolerance{0.02, false};
    EXPECT_EQ(read.Extras.Heads.At(2).nominal, nominal);
    // Head 1 has no nominal row, so it has no nominal.
    EXPECT_FALSE(read.Extras.Heads.At(1).nominal);
    // The readings table is absent, so no slot has readings.
    EXPECT_TRUE(ExtrasColumn(read.Extras.Heads, &HeadExtras::readings).empty());
    EXPECT_FALSE(read.Extras.Calibration);
    EXPECT_TRUE(read.Extras.Heads.At(1).readings.Empty());
    // Types from the fixture are still there, because head_types was not dropped.
    EXPECT_EQ(ExtrasColumn(read.Extras.Heads, &HeadExtras::type),
              ExtrasColumn(SomeExtras().Heads, &HeadExtras::type));
    // Readings are added and saved, so the save creates the readings table again.
    SetExtrasColumn(read.Extras.Heads, &HeadExtras::readings,
                    ExtrasColumn(SomeExtras().Heads, &HeadExtras::readings));
    SaveWorkbook(path, read.Slots, read.Extras);
    EXPECT_EQ(ExtrasColumn(ReadWorkbook(path).Extras.Heads, &HeadExtras::readings),
              ExtrasColumn(SomeExtras().Heads, &HeadExtras::readings));
}

TEST(Workbook, EveryReadingComesBackBitForBitInItsOrder)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "read.orvw";
    WorkbookExtras extras;
    // Every quantity gets readings on the same head, so quantities stored side by side must not
    // mix.
    for (ReadQuantity quantity : kAllReadQuantities) {
        // Ten readings and more, so that position 10 is not taken for 1.
        for (int i = 0; i < 12; ++i) {
            // Each value differs by position and by quantity: position 0 of quantity index q is
            // 100 + q, and position 1 is 50 + q.
            extras.Heads.Edit(2).readings[quantity].head.push_back(100.0 / (i + 1)
                                                                   + IndexOf(quantity));
            // Only quantities with a tare get tare readings; TareOfTheMass shows that a tare for a
            // quantity without one is refused.
            if (HasTare(quantity))
                extras.Heads.Edit(2).readings[quantity].tare.push_back(-1.0 / (i + 3));
        }
    }
    // Four default slots, so only head 2's extras are not empty.
    SaveWorkbook(path, std::vector<ClubRecord>(4), extras);
    const WorkbookExtras read = ReadWorkbook(path).Extras;
    EXPECT_EQ(ExtrasColumn(read.Heads, &HeadExtras::readings),
              ExtrasColumn(extras.Heads, &HeadExtras::readings));
    // The whole readings of head 2 must match, in order, position by position.
    EXPECT_EQ(read.Heads.At(2).readings, extras.Heads.Edit(2).readings);
    EXPECT_TRUE(read.Heads.At(3).readings.Empty());
    // Slot 400 is far beyond the four slots saved, and At still gives empty readings there rather
    // than failing.
    EXPECT_TRUE(read.Heads.At(400).readings.Empty());
}

// The fixture's own set-ups, their directions to the bit, and a head's
// readings on them by name come back; a workbook of version 5, from before
// set-ups, opens with the six standard ones alone.
TEST(Workbook, KeepsTheFixturesSetUpsAndTheReadingsOnThem)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "setups.orvw";
    WorkbookExtras extras = SomeExtras();
    // Both directions have length 1. For tilt-7_b, 0.01 + 0.04 + 0.95 = 1. The names include a
    // digit, a dash and an underscore.
    extras.SetUps = {{"d1", {0.5773502691896258, 0.5773502691896258, 0.5773502691896258}},
                     {"tilt-7_b", {0.1, -0.2, std::sqrt(0.95)}}};
    // Readings on an own set-up are keyed by its name, next to the readings of the standard
    // quantities.
    extras.Heads.Edit(1).readings.otherSetUps["d1"] = {{3100.25, 3100.5, 1.0 / 3}, {12.5}};
    extras.Heads.Edit(2).readings.otherSetUps["tilt-7_b"] = {{2900.75}, {}};
    // Two heads, so both readings on own set-ups fall on heads.
    SaveWorkbook(path, Heads(2), extras);
    const WorkbookExtras read = ReadWorkbook(path).Extras;
    EXPECT_EQ(read.SetUps, extras.SetUps);
    EXPECT_EQ(ExtrasColumn(read.Heads, &HeadExtras::readings),
              ExtrasColumn(extras.Heads, &HeadExtras::readings));
    // Eight set-ups: the six standard ones followed by the two own ones, so index 6 is the first
    // own set-up, d1.
    EXPECT_EQ(FixtureOf(read).size(), 8u);
    EXPECT_EQ(FixtureOf(read)[6].name, "d1");
    // Set-ups are counted as one more kind, and the check below expects that kind to come last.
    const std::vector<KindCount> kinds = WorkbookOnlyData(read);
    EXPECT_EQ(kinds.back().kind, "set-ups");
    EXPECT_EQ(kinds.back().count, 2u);

    // Dropping both set-up tables and setting version 5 gives a workbook from before set-ups, read
    // from the same file.
    ChangeWithSqlite(path, "DROP TABLE setups; DROP TABLE setup_readings; PRAGMA user_version = 5");
    const WorkbookExtras old = ReadWorkbook(path).Extras;
    EXPECT_TRUE(old.SetUps.empty());
    // Readings of the standard quantities are unaffected by the set-up tables.
    EXPECT_EQ(old.Heads.At(1).readings[ReadQuantity::Ixx],
              extras.Heads.Edit(1).readings[ReadQuantity::Ixx]);
    // Readings on own set-ups go with their tables.
    EXPECT_TRUE(old.Heads.At(1).readings.otherSetUps.empty());
}

TEST(Workbook, HeadTypesHaveTheirStableNames)
{
    // The names in the order of kHeadTypes; each must map both ways.
    const char* names[] = {"unspecified", "wood", "hybrid", "iron", "wedge", "putter", "other"};
    for (std::size_t i = 0; i < kHeadTypes.size(); ++i) {
        EXPECT_EQ(HeadTypeName(kHeadTypes[i]), names[i]);
        EXPECT_EQ(ParseHeadType(names[i]), kHeadTypes[i]);
    }
    // An empty text parses as unspecified, not as an error.
    EXPECT_EQ(ParseHeadType(""), HeadType::Unspecified);
    // Parsing is case-sensitive: "Wood" gives no type.
    EXPECT_FALSE(ParseHeadType("Wood"));
    // An unknown name gives an empty result rather than a fallback type.
    EXPECT_FALSE(ParseHeadType("driver"));
}

TEST(Workbook, WhatAClubDataFileWouldDropIsCountedPerKind)
{
    // Default extras give no kinds at all, so CountsText has nothing to list.
    EXPECT_TRUE(WorkbookOnlyData({}).empty());
    // The kinds come in a fixed order, each with its count, separated by commas.
    EXPECT_EQ(CountsText(WorkbookOnlyData(SomeExtras())),
              "1 frame, 1 instrument uncertainties, 1 notes, 2 head types, 2 readings,"
              " 1 calibration check");
    WorkbookExtras notesOnly;
    notesOnly.Notes = "n";
    // A single kind has no comma.
    EXPECT_EQ(CountsText(WorkbookOnlyData(notesOnly)), "1 notes");
}

// A text the club record cannot hold is named by its own slot, in whichever
// piece of the heads it is encoded, and nothing is saved.
TEST(Workbook, ATextTheClubRecordCannotHoldIsNotSaved)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "heads.orvw";
    // A small sound workbook, whose bytes each refused save must leave alone.
    SaveWorkbook(path, std::vector<ClubRecord>(2), {});
    const std::string before = ReadWholeFile(path);
    // Slot 1 and slot 2500 lie in different pieces of the encoding, and the error must name each
    // by its own slot.
    for (const std::size_t slot : {1, 2500}) {
        std::vector<ClubRecord> slots = Heads(3000);
        // 70000 bytes exceed 65535, the most a two-byte length can give.
        slots[slot].Measurements.ClubName = std::string(70000, 'a');
        try {
            SaveWorkbook(path, slots, {});
            ADD_FAILURE() << "saved";
        } catch (const WorkbookError& error) {
            // TextNotStorable is thrown before the file is touched.
            EXPECT_EQ(error.kind(), WorkbookError::Kind::TextNotStorable);
            // The message names the row and the field as the window shows it, "Head Name", not the
            // member's name.
            EXPECT_NE(std::string(error.what()).find("row " + std::to_string(slot) + ", Head Name"),
                      std::string::npos)
                << error.what();
        }
        // The file must still hold the first save's bytes after each refused save.
        EXPECT_EQ(ReadWholeFile(path), before);
    }
}

// Changes a saved workbook with SQLite itself, as another program would.
void ChangeWithSqlite(const std::filesystem::path& path, const std::string& sql)
{
    // Opens with SQLite's defaults, which create the file if it is not there. PlainSqlite relies
    // on this after its file is removed.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    // Closes the connection on every way out, including an ASSERT failure, which returns from this
    // function.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> database(raw, sqlite3_close);
    char* message = nullptr;
    // sqlite3_exec runs every statement of the semicolon-separated text in turn. Its error
    // message, when there is one, is printed with the failure.
    ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
        << (message != nullptr ? message : "");
}

// Fills the page at `page` (from 1) with bytes no page holds.
void DamagePage(const std::filesystem::path& path, std::uint32_t page)
{
    // Rewrites the whole file, so SQLite is not involved and the damage is not recorded anywhere.
    std::string bytes = ReadWholeFile(path);
    // Assumes a page size of 4096.
    const std::size_t pageSize = 4096;
    // The page must lie wholly inside the file.
    ASSERT_LE(page * pageSize, bytes.size());
    // Pages count from 1, so page n starts at (n - 1) * 4096. For example, page 3 covers bytes
    // 8192 to 12287.
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>((page - 1) * pageSize), pageSize,
                '\xA5');
    testing::WriteWholeFile(path, bytes);
}

// Finds where a table's B-tree begins, so that DamagePage can spoil exactly that table.
std::uint32_t RootPage(const std::filesystem::path& path, const std::string& table)
{
    sqlite3* raw = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> database(raw, sqlite3_close);
    sqlite3_stmt* statement = nullptr;
    // sqlite_schema lists every table and view with its root page; the name is put straight into
    // the SQL text.
    const std::string sql = "SELECT rootpage FROM sqlite_schema WHERE name = '" + table + "'";
    sqlite3_prepare_v2(raw, sql.c_str(), -1, &statement, nullptr);
    // Exactly one row is expected for the name.
    EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // Root pages count from 1. The damage case asserts the result is above 0.
    const auto page = static_cast<std::uint32_t>(sqlite3_column_int(statement, 0));
    sqlite3_finalize(statement);
    return page;
}

// Which sound workbook a bad one is spoiled from.
enum class Base {
    // Heads(400) makes slots 0 to 400, so slot 401 is the first slot that is no head.
    Current,  // 400 heads and SomeExtras(), just saved
    Version4, // the version-4 workbook, its heads a column per field
};

// A sound workbook spoiled by `spoil`, where given, and then by `sql` run
// on it as another program would.
struct BadWorkbook {
    // The case's name, used as the test's name and in its printed output.
    const char* name;
    // A change made to the file directly, before any SQL; may be empty.
    std::function<void(const std::filesystem::path&)> spoil;
    // SQL run after `spoil`; empty means none.
    std::string sql;
    // The kind all three readers must throw.
    WorkbookError::Kind kind;
    // Text every reader's message must contain.
    std::string says;
    // Defaults to Current, so only the version-4 cases name their base.
    Base base = Base::Current;
};

// Failures name the case, not its bytes.
void PrintTo(const BadWorkbook& bad, std::ostream* out) { *out << bad.name; }

// One test instance per BadWorkbook from BadWorkbookCases().
class BadWorkbooks : public ::testing::TestWithParam<BadWorkbook> { };

TEST_P(BadWorkbooks, AreRefusedByNameAndLeftAsTheyWere)
{
    const BadWorkbook& bad = GetParam();
    TemporaryFolder folder;
    // Each case gets its own folder and file.
    const std::filesystem::path path = folder.path() / "bad.orvw";
    // The version-4 base is copied from the fixture; the current base is saved fresh.
    if (bad.base == Base::Version4)
        CopyVersion4Workbook(path);
    else
        SaveWorkbook(path, Heads(400), SomeExtras());
    // `spoil` runs before `sql`. PlainSqlite removes the file first, so its SQL builds a new,
    // plain database in its place.
    if (bad.spoil)
        bad.spoil(path);
    if (!bad.sql.empty())
        ChangeWithSqlite(path, bad.sql);
    // The bytes and the modification time are taken after spoiling, so the readers alone must
    // leave them as they are.
    const std::string before = ReadWholeFile(path);
    struct stat statBefore { };
    ASSERT_EQ(::stat(path.c_str(), &statBefore), 0);

    // The workbook reader, the document reader and the club-data reader must each refuse the same
    // file in the same way.
    for (const auto& read : std::vector<std::function<void()>>{
             [&] { (void)ReadWorkbook(path); }, [&] { (void)ReadDocument(path); },
             [&] { (void)ReadWorkbookAsClubData(path); }}) {
        try {
            read();
            ADD_FAILURE() << bad.name << ": read";
        } catch (const WorkbookError& error) {
            EXPECT_EQ(error.kind(), bad.kind) << error.what();
            const std::string what = error.what();
            // Every message names the file's path.
            EXPECT_NE(what.find(path.string()), std::string::npos) << what;
            EXPECT_NE(what.find(bad.says), std::string::npos) << what;
        }
    }

    struct stat statAfter { };
    ASSERT_EQ(::stat(path.c_str(), &statAfter), 0);
    EXPECT_EQ(ReadWholeFile(path), before);
    // The modification time must not change at all, down to the nanosecond, even if the bytes were
    // written back the same.
    EXPECT_EQ(statAfter.st_mtim.tv_sec, statBefore.st_mtim.tv_sec);
    EXPECT_EQ(statAfter.st_mtim.tv_nsec, statBefore.st_mtim.tv_nsec);
    // No journal or write-ahead log may be left beside the file after a refused read.
    EXPECT_FALSE(std::filesystem::exists(path.string() + "-journal"));
    EXPECT_FALSE(std::filesystem::exists(path.string() + "-wal"));
}

std::vector<BadWorkbook> BadWorkbookCases()
{
    // Gives a spoiler that replaces the whole file with the given bytes.
    const auto write = [](std::string bytes) {
        return [bytes](const std::filesystem::path& path) { testing::WriteWholeFile(path, bytes); };
    };
    // Removing the file lets the case's SQL create a plain database with the same path.
    const auto remove = [](const std::filesystem::path& path) { std::filesystem::remove(path); };
    // Gives a spoiler that damages the root page of the named table.
    const auto damage = [](std::string table) {
        return [table](const std::filesystem::path& path) {
            const std::uint32_t page = RootPage(path, table);
            // A table that is not there yields no page to damage; the case stops rather than
            // damaging page 0.
            ASSERT_GT(page, 0u) << "no table " << table;
            DamagePage(path, page);
        };
    };
    // Adds one page of zeros at the end and raises the header's page count to cover it. No table
    // and no free list refers to that page.
    const auto addUnusedPage = [](const std::filesystem::path& path) {
        std::string bytes = ReadWholeFile(path);
        const std::uint32_t pageSize = 4096;
        // The file must be whole pages, so that the new page lines up.
        ASSERT_EQ(bytes.size() % pageSize, 0u);
        // For example, a file of 12 pages, or 49152 bytes, gets the count 13.
        const auto pages = static_cast<std::uint32_t>(bytes.size() / pageSize + 1);
        // Offset 28 of the header holds the database size in pages, written big-endian.
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<std::size_t>(28 + i)] = static_cast<char>(pages >> (24 - 8 * i));
        // The appended page makes the file match the new count.
        bytes.append(pageSize, '\0');
        testing::WriteWholeFile(path, bytes);
    };
    // Copies slot 1 into slots 40 to 32768. The version-4 fixture holds slots 0 to 39, which makes
    // 32768 heads, one more than 32767.
    const char* const tooManyHeads =
        "WITH RECURSIVE n(i) AS (SELECT 40 UNION ALL SELECT i + 1 FROM n WHERE i < 32768)"
        " INSERT INTO heads SELECT n.i, ClubNo, ClubName, Mass, CMx, CMy, CMz, Volume, Ixx, Iyy,"
        " Izz, Ixy, Iyz, Izx, LieAngle, Azimuth, PictureName, Reserved1, Reserved2, EigenX,"
        " EigenY, EigenZ, ThsX, ThsY, ThsZ, PhsX, PhsY, PhsZ, IxxC, IyyC, IzzC, IzcPrime,"
        " EllipsoidVolume FROM heads, n WHERE slot = 1";
    // The current base holds slots 0 to 400; copying slot 1's record into slots 401 to 32768 again
    // gives 32768 heads.
    const char* const tooManyRecords =
        "WITH RECURSIVE n(i) AS (SELECT 401 UNION ALL SELECT i + 1 FROM n WHERE i < 32768)"
        " INSERT INTO head_records SELECT n.i, record FROM head_records, n WHERE slot = 1";
    // A version one above the current one, with a table this reader does not know.
    static const std::string newerSchema = "PRAGMA user_version = "
                                           + std::to_string(kWorkbookSchemaVersion + 1)
                                           + "; CREATE TABLE later_data (slot INTEGER)";
    // The start of the message, up to the version number.
    static const std::string newerSays = "written by a newer ORV (workbook version "
                                         + std::to_string(kWorkbookSchemaVersion + 1);
    using Kind = WorkbookError::Kind;
    // Each case spoils one thing. CREATE TABLE ... AS SELECT copies the columns without their
    // constraints, so NullRecord and Version4NullText can store a NULL. Each "is a view" case
    // replaces a table with a view of the same name. HugeSlot uses a slot number beyond 32 bits.
    // The slot cases name the first slot that breaks the run from 0.
    return {
        {"NotSqlite", write(std::string(4000, '\x01')), "", Kind::NotWorkbook,
         "not an SQLite database"},
        {"Empty", write(""), "", Kind::NotWorkbook, "not an SQLite database"},
        {"AnotherApplication",
         {},
         "PRAGMA application_id = 42",
         Kind::NotWorkbook,
         "another application (application id 0x0000002A"},
        {"PlainSqlite", remove, "CREATE TABLE t (x)", Kind::NotWorkbook, "another application"},
        {"DamagedPage", damage("head_records"), "", Kind::Damaged, "is damaged"},
        {"MissingTable", {}, "DROP TABLE document", Kind::Damaged, "has no table document"},
        {"MissingHeads", {}, "DROP TABLE head_records", Kind::Damaged, "has no table head_records"},
        // A TEXT of a record's very bytes is no record either.
        {"RecordStoredAsText",
         {},
         "UPDATE head_records SET record = CAST(record AS TEXT) WHERE slot = 7",
         Kind::Damaged,
         "head slot 7 is not one club record"},
        // A page counted in the header that no table or free list holds is
        // found by quick_check alone.
        {"UnusedPage", addUnusedPage, "", Kind::Damaged, "is damaged: "},
        {"TextForARecord",
         {},
         "UPDATE head_records SET record = 'Driver' WHERE slot = 7",
         Kind::Damaged,
         "head slot 7 is not one club record"},
        {"RecordCutShort",
         {},
         "UPDATE head_records SET record = substr(record, 1, length(record) - 1) WHERE slot = 0",
         Kind::Damaged,
         "head slot 0 is not one club record"},
        {"RecordWithBytesBeyond",
         {},
         "UPDATE head_records SET record = record || x'00' WHERE slot = 400",
         Kind::Damaged,
         "head slot 400 is not one club record"},
        {"TextLongerThanItsRecord",
         {},
         "UPDATE head_records SET record = x'FFFF' || substr(record, 3) WHERE slot = 9",
         Kind::Damaged,
         "head slot 9 is not one club record"},
        {"NullRecord",
         {},
         "CREATE TABLE r2 AS SELECT * FROM head_records; UPDATE r2 SET record = NULL"
         " WHERE slot = 4; DROP TABLE head_records; ALTER TABLE r2 RENAME TO head_records",
         Kind::Damaged,
         "head slot 4 is not one club record"},
        {"MissingSlot",
         {},
         "DELETE FROM head_records WHERE slot = 1",
         Kind::Damaged,
         "slot 2 where slot 1 belongs"},
        {"NegativeSlot",
         {},
         "UPDATE head_records SET slot = -1 WHERE slot = 0",
         Kind::Damaged,
         "slot -1 where slot 0 belongs"},
        {"HugeSlot",
         {},
         "UPDATE head_records SET slot = 9000000000000 WHERE slot = 400",
         Kind::Damaged,
         "slot 9000000000000 where slot 400 belongs"},
        {"NoHeads", {}, "DELETE FROM head_records", Kind::Damaged, "holds no heads"},
        {"TooManyHeads", {}, tooManyRecords, Kind::Damaged, "more than 32767 clubs"},
        {"Version4DamagedPage", damage("heads"), "", Kind::Damaged, "is damaged", Base::Version4},
        {"Version4MissingHeads",
         {},
         "DROP TABLE heads",
         Kind::Damaged,
         "has no table heads",
         Base::Version4},
        {"Version4MissingColumn",
         {},
         "ALTER TABLE heads DROP COLUMN Izx",
         Kind::Damaged,
         "no such column: Izx",
         Base::Version4},
        {"Version4TextInAReal",
         {},
         "UPDATE heads SET Mass = 'heavy' WHERE slot = 7",
         Kind::Damaged,
         "head slot 7, Mass, is not an INTEGER",
         Base::Version4},
        {"Version4DoubleInAReal",
         {},
         "UPDATE heads SET IzcPrime = 1.5 WHERE slot = 0",
         Kind::Damaged,
         "head slot 0, IzcPrime, is not an INTEGER",
         Base::Version4},
        {"Version4HugeReal",
         {},
         "UPDATE heads SET CMy = 5000000000 WHERE slot = 2",
         Kind::Damaged,
         "head slot 2, CMy, is not the 32-bit pattern of a single",
         Base::Version4},
        {"Version4NumberInAText",
         {},
         "UPDATE heads SET ClubName = 12 WHERE slot = 3",
         Kind::Damaged,
         "head slot 3, ClubName, is not a text",
         Base::Version4},
        {"Version4NullText",
         {},
         "CREATE TABLE h2 AS SELECT * FROM heads; UPDATE h2 SET Reserved2 = NULL WHERE slot = 4;"
         " DROP TABLE heads; ALTER TABLE h2 RENAME TO heads",
         Kind::Damaged,
         "head slot 4, Reserved2, is not a text",
         Base::Version4},
        {"Version4TextTooLong",
         {},
         "UPDATE heads SET PictureName = zeroblob(65536) WHERE slot = 9",
         Kind::Damaged,
         "head slot 9, PictureName, is 65536 bytes long",
         Base::Version4},
        {"Version4MissingSlot",
         {},
         "DELETE FROM heads WHERE slot = 1",
         Kind::Damaged,
         "slot 2 where slot 1 belongs",
         Base::Version4},
        {"Version4NoHeads",
         {},
         "DELETE FROM heads",
         Kind::Damaged,
         "holds no heads",
         Base::Version4},
        {"Version4TooManyHeads",
         {},
         tooManyHeads,
         Kind::Damaged,
         "more than 32767 clubs",
         Base::Version4},
        {"NoVersion", {}, "PRAGMA user_version = 0", Kind::Damaged, "has no workbook version"},
        {"NewerSchema", {}, newerSchema.c_str(), Kind::Newer, newerSays.c_str()},
        {"HeadTypeOfNoHead",
         {},
         "INSERT INTO head_types VALUES (401, 'iron')",
         Kind::Damaged,
         "holds a head type \"iron\" for slot 401, which is no head"},
        {"HeadTypeOfTheSpareSlot",
         {},
         "INSERT INTO head_types VALUES (0, 'wedge')",
         Kind::Damaged,
         "for slot 0, which is no head"},
        {"NominalOfNoHead",
         {},
         "INSERT INTO nominals VALUES (401, 200, 0, 0, 0, 2, 3, 3.5, 0, 0, 0, NULL, 0, NULL, 0,"
         " NULL, 0)",
         Kind::Damaged,
         "holds a nominal for slot 401, which is no head"},
        {"LotOfNoHead",
         {},
         "INSERT INTO head_lots VALUES (401, 'L-1', '', '')",
         Kind::Damaged,
         "holds a lot for slot 401, which is no head"},
        {"LotTimeNotIso8601",
         {},
         "INSERT INTO head_lots VALUES (3, 'L-1', '', 'yesterday')",
         Kind::Damaged,
         "holds a time of measurement \"yesterday\" for slot 3, which is not one of ISO 8601"},
        {"LotNameTooLong",
         {},
         "INSERT INTO head_lots VALUES (3, printf('%.65c', 'x'), '', '')",
         Kind::Damaged,
         "holds a lot name of more than 64 characters for slot 3"},
        {"NominalOfTheSpareSlot",
         {},
         "INSERT INTO nominals VALUES (0, 200, 0, 0, 0, 2, 3, 3.5, 0, 0, 0, NULL, 0, NULL, 0,"
         " NULL, 0)",
         Kind::Damaged,
         "holds a nominal for slot 0, which is no head"},
        {"NominalThatIsNoNumber",
         {},
         "INSERT INTO nominals VALUES (7, 200, 0, 0, 0, 2, 'three', 3.5, 0, 0, 0, NULL, 0, NULL,"
         " 0, NULL, 0)",
         Kind::Damaged,
         "head slot 7, nominal, is not a finite number"},
        {"NominalToleranceBelowZero",
         {},
         "INSERT INTO nominals VALUES (7, 200, 0, 0, 0, 2, 3, 3.5, 0, 0, 0, -0.5, 0, NULL, 0,"
         " NULL, 0)",
         Kind::Damaged,
         "head slot 7, nominal, is a tolerance below 0"},
        {"ReadingOfNoHead",
         {},
         "INSERT INTO head_readings VALUES (401, 'Ixx', 'head', 0, 4611686018427387904)",
         Kind::Damaged,
         "holds a reading of Ixx (head) for slot 401, which no head can have"},
        {"TareOfTheMass",
         {},
         "INSERT INTO head_readings VALUES (3, 'Mass', 'tare', 0, 4611686018427387904)",
         Kind::Damaged,
         "holds a reading of Mass (tare) for slot 3"},
        {"ReadingNotANumber",
         {},
         "UPDATE head_readings SET value = 9221120237041090560 WHERE slot = 1 AND position = 1",
         Kind::Damaged,
         "head slot 1, a reading of Ixx (head), is not a finite number"},
        // A reading beyond a single would give a value taken, and a spread,
        // that is not finite.
        {"ReadingBeyondASingle",
         {},
         "UPDATE head_readings SET value = 9214871658872686752 WHERE slot = 2 AND position = 0",
         Kind::Damaged,
         "head slot 2, a reading of CMz (head), is beyond the single-precision range"},
        {"ReadingBeyondASingleBelow",
         {},
         "UPDATE head_readings SET value = -8500377982089056 WHERE slot = 1 AND quantity = 'Mass'",
         Kind::Damaged,
         "head slot 1, a reading of Mass (head), is beyond the single-precision range"},
        {"ReadingTooCloseToZero",
         {},
         "UPDATE head_readings SET value = 2024 WHERE slot = 2 AND position = 0",
         Kind::Damaged,
         "head slot 2, a reading of CMz (head), is too close to 0 for single precision"},
        {"Version4TareAsItWasWritten",
         {},
         std::string("UPDATE head_readings SET value = ") + kVersion4TinyTare
             + " WHERE value = " + kTodaysTare,
         Kind::Damaged,
         "head slot 1, a reading of Ixx (tare), is too close to 0 for single precision",
         Base::Version4},
        {"CertificateUncertaintyBelowZero",
         {},
         "UPDATE calibration SET certificate_uncertainty = -4620693217682128896",
         Kind::Damaged,
         "the certificate's uncertainty is below 0"},
        // A view that never ends would hold every reader for ever.
        {"CalibrationIsAnEndlessView",
         {},
         "DROP TABLE calibration; CREATE VIEW calibration AS WITH RECURSIVE n(i) AS"
         " (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT 4611686018427387904 AS certificate,"
         " 0 AS certificate_uncertainty FROM n",
         Kind::Damaged,
         "its calibration is a view or a virtual table"},
        {"HeadTypesIsAView",
         {},
         "DROP TABLE head_types; CREATE VIEW head_types AS SELECT 1 AS slot, 'wood' AS type",
         Kind::Damaged,
         "its head_types is a view or a virtual table"},
        {"ReadingsAreAView",
         {},
         "CREATE TABLE r2 AS SELECT * FROM head_readings; DROP TABLE head_readings;"
         " CREATE VIEW head_readings AS SELECT * FROM r2",
         Kind::Damaged,
         "its head_readings is a view or a virtual table"},
        {"DecisionRuleIsAnEndlessView",
         {},
         "DROP TABLE decision_rule; CREATE VIEW decision_rule AS WITH RECURSIVE n(i) AS"
         " (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT 'zones' AS rule FROM n",
         Kind::Damaged,
         "its decision_rule is a view or a virtual table"},
        {"LotsAreAView",
         {},
         "DROP TABLE head_lots; CREATE VIEW head_lots AS SELECT 1 AS slot, 'L' AS lot,"
         " '' AS serial, '' AS measured_at",
         Kind::Damaged,
         "its head_lots is a view or a virtual table"},
        {"SetUpsAreAView",
         {},
         "DROP TABLE setups; CREATE VIEW setups AS SELECT 0 AS position, 'd1' AS name,"
         " 0 AS nx, 0 AS ny, 0 AS nz",
         Kind::Damaged,
         "its setups is a view or a virtual table"},
        {"SetUpReadingsAreAView",
         {},
         "DROP TABLE setup_readings; CREATE VIEW setup_readings AS SELECT 1 AS slot,"
         " 'd1' AS setup, 'head' AS kind, 0 AS position, 0 AS value",
         Kind::Damaged,
         "its setup_readings is a view or a virtual table"},
        {"ReadingMissingInTheMiddle",
         {},
         "DELETE FROM head_readings WHERE slot = 1 AND kind = 'head' AND position = 0",
         Kind::Damaged,
         "has a reading at position 1 where position 0 belongs"},
        {"SetUpAlongAnother",
         {},
         "INSERT INTO setups VALUES (0, 'd1', 4607182418800017408, 0, 0)",
         Kind::Damaged,
         "the set-ups \"x\" and \"d1\" are within 0.1 degrees of one line"},
        {"StandardSetUpAsItsOwn",
         {},
         "INSERT INTO setups VALUES (0, 'xy', 4607182418800017408, 4607182418800017408, 0)",
         Kind::Damaged,
         "holds the standard set-up xy as one of its own"},
        {"ReadingOnNoSetUp",
         {},
         "INSERT INTO setup_readings VALUES (1, 'd9', 'head', 0, 4611686018427387904)",
         Kind::Damaged,
         "holds a reading on set-up d9 for slot 1, which no head can have"},
        {"TwoReferenceBodies",
         {},
         "CREATE TABLE c2 AS SELECT * FROM calibration; DROP TABLE calibration;"
         " ALTER TABLE c2 RENAME TO calibration; INSERT INTO calibration SELECT * FROM calibration",
         Kind::Damaged,
         "holds more than one reference body"},
    };
}

// Runs BadWorkbooks once for every case the function returns.
INSTANTIATE_TEST_SUITE_P(Workbook, BadWorkbooks, ::testing::ValuesIn(BadWorkbookCases()),
                         [](const ::testing::TestParamInfo<BadWorkbook>& param) {
                             // Each test is named by its case's name, so the names must be
                             // distinct and valid as test names.
                             return std::string(param.param.name);
                         });

// A query that would run for ever on a connection to a workbook's bytes
// (every table read is checked to be no view, so no reading of a file can
// make one) is stopped by the budget of its steps, saying so; a watchdog
// stops it otherwise, and the test fails instead of hanging.
TEST(Workbook, AnEndlessQueryIsStoppedByItsBudget)
{
    // A small sound workbook; the endless query is run against its bytes, not against a spoiled
    // file.
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "sound.orvw";
    SaveWorkbook(path, Heads(3), {});
    const std::string saved = ReadWholeFile(path);
    workbook_internal::FileBytes bytes;
    // The workbook's bytes are copied into a buffer the FileBytes owns.
    bytes.data.reset(new unsigned char[saved.size()]);
    std::memcpy(bytes.data.get(), saved.data(), saved.size());
    bytes.size = saved.size();
    // The budget is built from the number of bytes to read.
    workbook_internal::QueryBudget budget(bytes.size);
    const std::string name = path.string();
    // The same read-only opening a reader uses, with the budget attached.
    const workbook_internal::Database database = workbook_internal::OpenReadOnly(bytes, name,
                                                                                 budget);
    // Atomic, because the main thread sets it while the watchdog thread reads it.
    std::atomic<bool> done = false;
    bool watchdogStoppedIt = false;
    std::thread watchdog([&] {
        // Waits up to 600 tenths of a second, 60 seconds in all, and stops early once the query
        // has ended.
        for (int tenths = 0; tenths < 600 && !done; ++tenths)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done) {
            watchdogStoppedIt = true;
            // sqlite3_interrupt makes the running statement stop with an error, so the test fails
            // rather than hanging.
            sqlite3_interrupt(database.get());
        }
    });
    try {
        // A recursive CTE with no end, joined with head_records; it never finishes unless
        // something stops it.
        workbook_internal::Rows rows(database.get(),
                                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1"
                                     " FROM n) SELECT count(*) FROM n, head_records",
                                     name);
        (void)rows.Next();
        // Reached only if Next returned.
        ADD_FAILURE() << "the endless query ended";
    } catch (const WorkbookError& error) {
        // The budget's error names the bytes' name and says reading takes too long.
        EXPECT_NE(std::string(error.what())
                      .find(name
                            + ": is not a whole ORV workbook: reading it"
                              " takes far longer"),
                  std::string::npos)
            << error.what();
    }
    // Set before the join, so the watchdog leaves its loop at its next tenth.
    done = true;
    watchdog.join();
    // The budget, not the watchdog, must have ended the query.
    EXPECT_FALSE(watchdogStoppedIt);
}

// A file of a workbook's name far larger than memory is judged by its
// header, never read whole; a workbook with bytes beyond the size its
// header states is read up to that size.
TEST(Workbook, OnlyTheSizeTheHeaderStatesIsRead)
{
    // AddressSanitizer reserves more address space than the limit set below allows.
    if (testing::kAddressSanitizer)
        GTEST_SKIP() << "a sanitizer's shadow memory cannot live under a memory limit";
    TemporaryFolder folder;
    const std::filesystem::path notWorkbook = folder.path() / "huge.orvw";
    const std::filesystem::path padded = folder.path() / "padded.orvw";
    testing::WriteWholeFile(notWorkbook, "no database at all");
    // An 8 GiB file with only a short text at its start; resize_file leaves the rest as zeros.
    std::filesystem::resize_file(notWorkbook, std::uintmax_t{8} << 30);
    SaveWorkbook(padded, Heads(40), SomeExtras());
    // The workbook's real size, taken before the padding is added.
    const std::uintmax_t size = std::filesystem::file_size(padded);
    // 4 GiB in all, far beyond what its header states.
    std::filesystem::resize_file(padded, std::uintmax_t{4} << 30);
    // The memory limit is set in a child process, so the test process itself is never limited. The
    // return codes tell which step failed.
    const int status = testing::InChildProcess([&] {
        // The address space is capped at 512 MiB, so reading either file whole would fail.
        const rlimit limit{512u << 20, 512u << 20};
        if (::setrlimit(RLIMIT_AS, &limit) != 0)
            return 2;
        try {
            (void)ReadWorkbook(notWorkbook);
            return 3;
        } catch (const WorkbookError& error) {
            // The file must be refused as not SQLite, without being read whole.
            if (error.kind() != WorkbookError::Kind::NotWorkbook
                || std::string(error.what()).find("not an SQLite database") == std::string::npos)
                return 4;
        }
        // Reading must stop at the size the header gives and ignore the padding.
        const Workbook read = ReadWorkbook(padded);
        // 41 slots are 40 heads plus the spare slot.
        return read.Slots.size() == 41
                       && ExtrasColumn(read.Extras.Heads, &HeadExtras::readings)
                              == ExtrasColumn(SomeExtras().Heads, &HeadExtras::readings)
                   ? 0
                   : 5;
    });
    EXPECT_EQ(status, 0);
    // Confirms that a real size was taken before padding.
    EXPECT_GT(size, 0u);
}

// No workbook is written that its reader refuses: nothing is written, and
// the old file stays.
TEST(Workbook, AValueTheReaderRefusesIsNeverWritten)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "kept.orvw";
    // The old file is not even a workbook; every refused save must leave these exact bytes.
    testing::WriteWholeFile(path, "the old workbook");
    // A nominal with only a mass; each case sets one more value that the reader would refuse.
    HeadNominal nominal;
    nominal.Mass = 200;
    // Infinity goes into a tensor element in one case and into a tolerance in the other.
    const double infinite = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        std::function<void(WorkbookExtras&)> spoil;
        const char* says;
    } cases[] = {
        {"InfiniteNominal",
         [&](WorkbookExtras& extras) {
             // Only slot 2 of slots 0 to 2 has a nominal.
             SetExtrasColumn(
                 extras.Heads, &HeadExtras::nominal,
                 std::vector<std::optional<HeadNominal>>{std::nullopt, std::nullopt, nominal});
             // Tensor element 3 becomes infinite; the other elements stay as they are.
             extras.Heads.Edit(2).nominal->Tensor[3] = infinite;
         },
         "head slot 2, nominal, is not a finite number"},
        {"InfiniteTolerance",
         [&](WorkbookExtras& extras) {
             SetExtrasColumn(extras.Heads, &HeadExtras::nominal,
                             std::vector<std::optional<HeadNominal>>{std::nullopt, nominal});
             // An infinite tolerance is refused just as an infinite nominal is.
             extras.Heads.Edit(1).nominal->TolT = NominalTolerance{infinite, false};
         },
         "head slot 1, nominal, has a tolerance"},
        {"ReadingBeyondASingle",
         [](WorkbookExtras& extras) {
             // Slot 2's CMz readings from SomeExtras have three values, so element 1 exists. 1e300
             // lies beyond the single-precision range.
             extras.Heads.Edit(2).readings[ReadQuantity::CMz].head[1] = 1e300;
         },
         "head slot 2, a reading of CMz, is beyond the single-precision range"},
        {"ReadingTooCloseToZero",
         [](WorkbookExtras& extras) {
             // Replaces slot 1's mass reading with 1e-46, below the smallest positive single
             // (about 1.4e-45). The 1e-40 in SomeExtras, by contrast, is kept.
             extras.Heads.Edit(1).readings[ReadQuantity::Mass].head[0] = 1e-46;
         },
         "head slot 1, a reading of Mass, is too close to 0 for single precision"},
        {"ReadingOnASetUpBeyondASingle",
         [](WorkbookExtras& extras) {
             // The direction has length 1, so only the reading is wrong.
             extras.SetUps = {{"d1", {0.6, 0.8, 0}}};
             // A reading on an own set-up is checked the same way as a reading of a standard
             // quantity.
             extras.Heads.Edit(2).readings.otherSetUps["d1"] = {{1e300}, {}};
         },
         "head slot 2, a reading on set-up d1, is beyond the single-precision range"},
        {"SetUpDirectionTooCloseToZero",
         [](WorkbookExtras& extras) {
             // 1e-320 is a double too small for any single, so the direction is refused.
             extras.SetUps = {{"d1", {0.6, 0.8, 1e-320}}};
         },
         "the set-up d1 has a direction that is too close to 0"},
        {"NaNReading",
         [](WorkbookExtras& extras) {
             // Slot 1's first Ixx tare becomes NaN, which is not a finite number.
             extras.Heads.Edit(1).readings[ReadQuantity::Ixx].tare[0] = std::nan("");
         },
         "head slot 1, a reading of Ixx, is not a finite number"},
        {"CertificateUncertaintyBelowZero",
         [](WorkbookExtras& extras) { extras.Calibration->certificateUncertainty = -0.5; },
         "the reference body has a certificate that is not finite or an uncertainty below 0"},
    };
    for (const auto& c : cases) {
        // Every case starts from fresh extras, so one case's change never reaches the next.
        WorkbookExtras extras = SomeExtras();
        c.spoil(extras);
        try {
            // SaveWorkbook must throw before it touches the file.
            SaveWorkbook(path, Heads(3), extras);
            ADD_FAILURE() << c.name << ": saved";
        } catch (const WorkbookError& error) {
            // ValueNotStorable, the kind for a number, unlike TextNotStorable for a text.
            EXPECT_EQ(error.kind(), WorkbookError::Kind::ValueNotStorable) << c.name;
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos)
                << c.name << ": " << error.what();
        }
        // The old bytes are checked after every case.
        EXPECT_EQ(ReadWholeFile(path), "the old workbook") << c.name;
    }
}

TEST(Workbook, AFileThatIsNoneIsNamedAsTheClubDataFileNamesIt)
{
    TemporaryFolder folder;
    // No file of this name exists.
    const std::filesystem::path missing = folder.path() / "none.orvw";
    // A file that is not there is refused with a WorkbookError rather than some other exception.
    EXPECT_THROW((void)ReadWorkbook(missing), WorkbookError);
    try {
        (void)ReadWorkbook(folder.path());
    } catch (const WorkbookError& error) {
        EXPECT_EQ(error.kind(), WorkbookError::Kind::CannotOpen);
    }
    const std::filesystem::path fifo = folder.path() / "pipe.orvw";
    // Under POSIX, opening a FIFO for reading waits for a writer. A reader that did so would hang
    // this test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    try {
        (void)ReadDocument(fifo);
        FAIL() << "read a FIFO";
    } catch (const WorkbookError& error) {
        // The document reader refuses the FIFO as CannotOpen.
        EXPECT_EQ(error.kind(), WorkbookError::Kind::CannotOpen) << error.what();
    }
}

// Changes another SQLite program keeps beside the file (a write-ahead log,
// a journal) are not read around: the file is refused until they are in it.
TEST(Workbook, ChangesAnotherProgramKeepsBesideTheFileAreNotReadAround)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "heads.orvw";
    // A sound workbook of three heads, read again at the end.
    SaveWorkbook(path, Heads(3), {});
    // Puts the file in write-ahead-log mode, as another SQLite program might.
    ChangeWithSqlite(path, "PRAGMA journal_mode = WAL");
    for (const char* suffix : {"-wal", "-journal"}) {
        // The side file gets the name SQLite would give it: the path plus a suffix.
        const std::filesystem::path beside = path.string() + suffix;
        // The side file's contents do not matter; that it exists is enough to refuse the workbook.
        testing::WriteWholeFile(beside, "changes");
        try {
            (void)ReadWorkbook(path);
            ADD_FAILURE() << suffix << ": read";
        } catch (const WorkbookError& error) {
            // CannotRead, unlike the Damaged of a spoiled file.
            EXPECT_EQ(error.kind(), WorkbookError::Kind::CannotRead);
            // The message names the side file that holds the changes.
            EXPECT_NE(std::string(error.what()).find(beside.string() + " that are not in the file"),
                      std::string::npos)
                << error.what();
        }
        // Removed before the next suffix, so each case has only its own side file.
        std::filesystem::remove(beside);
    }
    // With both side files gone, the same workbook reads normally.
    EXPECT_EQ(ReadWorkbook(path).Slots, Heads(3));
}

TEST(DocumentFile, TheContentDecidesTheFormatWhateverTheName)
{
    TemporaryFolder folder;
    const std::vector<ClubRecord> slots = Heads(3);
    // A workbook given the club data file's extension.
    const std::filesystem::path workbookNamedOrv = folder.path() / "a.orv";
    // A club data file given an extension of neither format.
    const std::filesystem::path clubDataNamedOther = folder.path() / "b.dat";
    SaveWorkbook(workbookNamedOrv, slots, SomeExtras());
    SaveDataFile(clubDataNamedOther, slots);

    // Read by its content, so it keeps its extras.
    const Document workbook = ReadDocument(workbookNamedOrv);
    EXPECT_EQ(workbook.Format, DocumentFormat::Workbook);
    EXPECT_EQ(workbook.Slots, slots);
    EXPECT_EQ(workbook.Extras.Frame, SomeExtras().Frame);
    const Document clubData = ReadDocument(clubDataNamedOther);
    EXPECT_EQ(clubData.Format, DocumentFormat::ClubData);
    EXPECT_EQ(clubData.Slots, slots);

    // Matching is case-insensitive, and only the last extension counts.
    EXPECT_TRUE(IsWorkbookFileName("x.ORVW"));
    EXPECT_FALSE(IsWorkbookFileName("x.orv"));
    EXPECT_FALSE(IsWorkbookFileName("x.orvw.bak"));
    // FormatForName judges by the path's name alone, unlike ReadDocument.
    EXPECT_EQ(FormatForName("/a/b.OrVw"), DocumentFormat::Workbook);
    EXPECT_EQ(FormatForName("/a/b.orv"), DocumentFormat::ClubData);
}

// A document large enough that saving it takes a while: 32767 heads with
// long names.
std::vector<ClubRecord> LargeHeads(const std::string& tag)
{
    // Every slot, the spare one included, gets a 603-byte picture name: the tag "new" plus 600
    // letters.
    std::vector<ClubRecord> slots = Heads(kMaxClubs);
    // The long names make the save slow enough to be killed partway through.
    for (ClubRecord& slot : slots)
        slot.Measurements.PictureName = tag + std::string(600, 'p');
    return slots;
}

TEST(Workbook, ASaveKilledOnTheWayLeavesTheOldWorkbook)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "heads.orvw";
    // Five heads with SomeExtras, a workbook quite unlike the large one.
    const std::vector<ClubRecord> oldSlots = Heads(5);
    const std::vector<ClubRecord> newSlots = LargeHeads("new");
    SaveWorkbook(path, oldSlots, SomeExtras());
    // The bytes every killed save must leave.
    const std::string oldBytes = ReadWholeFile(path);

    // How long a whole save takes here, into another file.
    const auto start = std::chrono::steady_clock::now();
    // Timed into another file, so the workbook under test is still the old one.
    SaveWorkbook(folder.path() / "timing.orvw", newSlots, {});
    // The duration of one whole save, which the kill times are fractions of.
    const auto whole = std::chrono::steady_clock::now() - start;

    // The kill comes at 5%, 25% or 50% of the timed save.
    for (const double part : {0.05, 0.25, 0.5}) {
        // On a busy machine a save may end sooner than the timed one did:
        // then the old workbook is put back and the kill comes earlier.
        bool killed = false;
        // Each try halves the time, until it reaches a hundredth of the part. For part 0.5 that
        // gives seven tries, from 0.5 down to 0.0078125.
        for (double at = part; !killed && at > part / 100; at /= 2) {
            // The save runs in a child process, so SIGKILL stops it wherever it is.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // _exit ends the child at once, without running destructors or handlers.
                SaveWorkbook(path, newSlots, {});
                ::_exit(0);
            }
            // The wait is the fraction of the whole save time, turned into microseconds.
            std::this_thread::sleep_for(
                std::chrono::duration_cast<std::chrono::microseconds>(whole * at));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            // True only if the child died of the signal rather than ending by itself.
            killed = WIFSIGNALED(status);
            // The save finished, so the old bytes are written back before the next, earlier kill.
            if (!killed)
                std::ofstream(path, std::ios::binary | std::ios::trunc) << oldBytes;
        }
        // If every try finished before its kill, nothing here was tested.
        ASSERT_TRUE(killed) << "every save ended before the kill near " << part;
        // The killed save must leave the old file exactly as it was.
        EXPECT_EQ(ReadWholeFile(path), oldBytes) << "killed at " << part << " of a save";
        const Workbook read = ReadWorkbook(path);
        // It also reads back as the old heads.
        EXPECT_EQ(read.Slots, oldSlots);
    }
}

// Nominals for slots 0 to 4; only slots 2 and 4 have one.
std::vector<std::optional<HeadNominal>> SomeNominals()
{
    HeadNominal exact;
    exact.Mass = 198.25;
    exact.CM = {11.5, -24.125, 3.0625};
    // One third has no exact double, so the value must come back to the bit.
    exact.Tensor = {2.1, 3.2, 4.3, -0.15, 0.0, 1.0 / 3};
    HeadNominal toleranced = exact;
    // Tensor values far beyond the single-precision range are kept in nominals, unlike readings.
    toleranced.Tensor = {1e-300, 1e300, 3, 0.1, -0.2, 0.3};
    // Each tolerance has a value and a flag, and TolMass is the only one with the flag set.
    toleranced.TolMass = NominalTolerance{1.5, true};
    toleranced.TolCM = NominalTolerance{0.25, false};
    toleranced.TolT = NominalTolerance{0.02, false};
    // Five entries, which KeepsTheHeadsNominalsAndTheirTolerances checks as the column's length.
    std::vector<std::optional<HeadNominal>> nominals(5);
    nominals[2] = exact;
    nominals[4] = toleranced;
    return nominals;
}

TEST(Workbook, KeepsTheHeadsNominalsAndTheirTolerances)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "heads.orvw";
    WorkbookExtras extras = SomeExtras();
    SetExtrasColumn(extras.Heads, &HeadExtras::nominal, SomeNominals());
    // Heads(6) gives seven slots, more than the five nominal entries.
    SaveWorkbook(path, Heads(6), extras);
    const Workbook read = ReadWorkbook(path);
    // The nominal column keeps its length of 5 and is not padded to the seven slots.
    ASSERT_EQ(ExtrasColumn(read.Extras.Heads, &HeadExtras::nominal).size(), 5u);
    // Slots 5 and 6, beyond the column, must read as having no nominal.
    for (std::size_t slot = 0; slot < 7; ++slot) {
        const std::optional<HeadNominal>& nominal = read.Extras.Heads.At(slot).nominal;
        ASSERT_EQ(nominal.has_value(), slot == 2 || slot == 4) << slot;
        if (!nominal)
            continue;
        EXPECT_EQ(*nominal, *extras.Heads.Edit(slot).nominal);
    }
    // Nominals are counted between head types and readings.
    EXPECT_EQ(CountsText(WorkbookOnlyData(read.Extras)),
              "1 frame, 1 instrument uncertainties, 1 notes, 2 head types, 2 nominals, 2 readings,"
              " 1 calibration check");
}

// A workbook from before nominals opens with none, and takes them when it
// is saved again.
TEST(Workbook, AWorkbookOfTheVersionBeforeNominalsHasNone)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "old.orvw";
    const WorkbookExtras extras = SomeExtras();
    CopyVersion4Workbook(path);
    // Drops nominals and every later table, then sets version 2.
    ChangeWithSqlite(path, "DROP TABLE nominals; DROP TABLE head_readings; DROP TABLE calibration;"
                           " DROP TABLE calibration_readings; PRAGMA user_version = 2");
    Workbook read = ReadWorkbook(path);
    EXPECT_EQ(ExtrasColumn(read.Extras.Heads, &HeadExtras::type),
              ExtrasColumn(extras.Heads, &HeadExtras::type));
    EXPECT_EQ(read.Extras.Notes, extras.Notes);
    // A workbook without the nominals table has an empty column.
    EXPECT_TRUE(ExtrasColumn(read.Extras.Heads, &HeadExtras::nominal).empty());
    EXPECT_FALSE(read.Extras.Heads.At(2).nominal);
    // The nominals are added, and the save must create their table.
    SetExtrasColumn(read.Extras.Heads, &HeadExtras::nominal, SomeNominals());
    SaveWorkbook(path, read.Slots, read.Extras);
    EXPECT_EQ(ExtrasColumn(ReadWorkbook(path).Extras.Heads, &HeadExtras::nominal),
              ExtrasColumn(read.Extras.Heads, &HeadExtras::nominal));
}

// Each head's lot, serial and time of measurement and the document's
// decision rule come back as they were saved, in UTF-8; a head without any
// of them stores no row.
TEST(Workbook, KeepsTheHeadsLotsAndTheDecisionRule)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "heads.orvw";
    WorkbookExtras extras;
    // Lots for slots 0 to 3. Slots 1 and 3 have one, so the count is "2 lots". The second is not
    // ASCII.
    SetExtrasColumn(
        extras.Heads, &HeadExtras::lot,
        std::vector<HeadLot>{{}, {"L-1", "S 001", "2024-03-05T10:20:30Z"}, {}, {"Lös 2", "", ""}});
    // The decision rule is one text for the whole document.
    extras.Decision = "probability=0.95";
    SaveWorkbook(path, Heads(5), extras);
    const Workbook read = ReadWorkbook(path);
    EXPECT_EQ(ExtrasColumn(read.Extras.Heads, &HeadExtras::lot),
              ExtrasColumn(extras.Heads, &HeadExtras::lot));
    EXPECT_EQ(read.Extras.Decision, extras.Decision);
    // A workbook with only lots and a rule counts just those kinds.
    EXPECT_EQ(CountsText(WorkbookOnlyData(read.Extras)), "2 lots, 1 decision rule");

    // What the reader would refuse is not saved, and the file stays.
    const std::string before = ReadWholeFile(path);
    // A lot name one character too long, and a time of measurement on a day that does not exist.
    for (const HeadLot& bad :
         {HeadLot{std::string(65, 'x'), "", ""}, HeadLot{"L", "", "2024-02-30"}}) {
        WorkbookExtras spoiled = extras;
        // Only slot 2's lot is spoiled, so the message must name row 2.
        spoiled.Heads.Edit(2).lot = bad;
        try {
            SaveWorkbook(path, Heads(5), spoiled);
            ADD_FAILURE() << "saved " << bad.lot << " " << bad.measuredAt;
        } catch (const WorkbookError& error) {
            // Unlike a bad number, a bad lot is TextNotStorable.
            EXPECT_EQ(error.kind(), WorkbookError::Kind::TextNotStorable);
            EXPECT_TRUE(std::string(error.what()).starts_with("row 2: the lot")) << error.what();
        }
        // Each refused save leaves the file as it was.
        EXPECT_EQ(ReadWholeFile(path), before);
    }
}

// A workbook from before lots opens with none and no decision rule, and
// takes them when it is saved again.
TEST(Workbook, AWorkbookFromBeforeLotsOpensWithoutThem)
{
    TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "old.orvw";
    // Saved at the current version first, then taken back to version 6.
    SaveWorkbook(path, Heads(3), SomeExtras());
    // Drops both tables that came later and sets version 6.
    ChangeWithSqlite(path,
                     "DROP TABLE head_lots; DROP TABLE decision_rule; PRAGMA user_version = 6");
    Workbook read = ReadWorkbook(path);
    EXPECT_TRUE(ExtrasColumn(read.Extras.Heads, &HeadExtras::lot).empty());
    // A workbook without the decision-rule table has an empty rule.
    EXPECT_TRUE(read.Extras.Decision.empty());
    // The head types from SomeExtras are untouched by the downgrade.
    EXPECT_EQ(ExtrasColumn(read.Extras.Heads, &HeadExtras::type),
              ExtrasColumn(SomeExtras().Heads, &HeadExtras::type));
    // Only slot 1 gets a lot.
    SetExtrasColumn(read.Extras.Heads, &HeadExtras::lot, std::vector<HeadLot>{{}, {"A", "", ""}});
    read.Extras.Decision = "guard-band";
    // Saving upgrades the file and recreates the two tables.
    SaveWorkbook(path, read.Slots, read.Extras);
    const Workbook again = ReadWorkbook(path);
    EXPECT_EQ(ExtrasColumn(again.Extras.Heads, &HeadExtras::lot),
              ExtrasColumn(read.Extras.Heads, &HeadExtras::lot));
    EXPECT_EQ(again.Extras.Decision, "guard-band");
}

} // namespace
} // namespace orv

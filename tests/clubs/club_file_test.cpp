/*
 * Checks the club data file format and how it is read and written. EncodeClubData and
 * DecodeClubData turn slot vectors into bytes and back, and SaveDataFile and ReadDataFile move
 * them to and from disk. StoredRecords hands out batches of raw records from a source, and
 * RewriteDataFile streams an input file batch by batch into an output. Lists hold a spare slot 0
 * followed by the clubs, so a list of n clubs encodes n + 1 records. The tests pin exact bytes,
 * round trips down to float bits, error kinds and messages, and that a failed save or rewrite
 * leaves the target file, its folder and a stream as they were.
 */
#include "clubs/club_file.h"

#include "clubs/code_page.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <bit>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

namespace orv {
namespace {

using testing::ReadWholeFile;
using testing::TemporaryFolder;

// Overwrites path with exactly these bytes, used to plant cut or hand-made files that SaveDataFile
// would not produce.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Views the text's chars as raw bytes, the form DecodeClubData and SpanSource take; the string
// must outlive the returned span.
std::span<const std::byte> AsBytes(std::string_view text)
{
    return std::as_bytes(std::span(text.data(), text.size()));
}

// Prepends an empty spare slot so the given clubs sit at indexes 1..n, as a loaded file's clubs
// would; e.g. ListWith({a, b}) has three slots and encodes three records.
ClubList ListWith(std::vector<ClubRecord> clubs)
{
    ClubList list;
    clubs.insert(clubs.begin(), ClubRecord{});
    list.ReplaceAll(std::move(clubs));
    return list;
}

// A club with two texts and two nonzero reals, whose encoding the first test spells out byte by
// byte.
ClubRecord DriverSeven()
{
    ClubRecord record;
    record.Measurements.ClubNo = "7";
    record.Measurements.ClubName = "Driver";
    record.Measurements.Mass = 200;
    record.Measurements.Azimuth = 180;
    return record;
}

TEST(ClubFile, ExampleRecordByteForByte)
{
    const ClubRecord record = DriverSeven();
    const std::string bytes = EncodeClubData(std::span(&record, 1));
    // An empty record is five 2-byte text counts plus 27 four-byte reals, 10 + 108 = 118 bytes;
    // the one byte of "7" and the six of "Driver" make 125.
    ASSERT_EQ(bytes.size(), 125u);
    const std::string start("\x01\x00\x37\x06\x00"
                            "Driver"
                            "\x00\x00\x48\x43",
                            15);
    // ClubNo's count 1 and its byte come first, then ClubName's count 6 and "Driver", each count
    // low byte first; Mass starts at byte 11 as the little-endian float 200.
    EXPECT_EQ(bytes.substr(0, 15), start);
    // Azimuth follows Mass, CMx..CMz, Volume and the seven other measurements.
    EXPECT_EQ(bytes.substr(11 + 12 * 4, 4), std::string("\x00\x00\x34\x43", 4));
    // Every byte from 15 up to Azimuth is zero, and 180.0f has two zero low bytes, so the first
    // nonzero byte is Azimuth's third: 11 + 48 + 2 = 61.
    EXPECT_EQ(bytes.find_first_not_of('\0', 15), 11u + 12 * 4 + 2);
}

TEST(ClubFile, EmptyListsAreZeroBytesPerSlot)
{
    // A fresh ClubList has only the spare slot, so one empty record of 118 bytes; ListWith({{},
    // {}}) gives three, 3 × 118 = 354.
    EXPECT_EQ(EncodeClubData(ClubList().Slots()), std::string(118, '\0'));
    EXPECT_EQ(EncodeClubData(ListWith({{}, {}}).Slots()), std::string(354, '\0'));
}

TEST(ClubFile, TextCountIsLittleEndian)
{
    ClubRecord record;
    record.Measurements.ClubName = std::string(300, 'x');
    const std::string bytes = EncodeClubData(std::span(&record, 1));
    // 300 is 0x012C, so the count at bytes 2–3, after ClubNo's empty count, reads 0x2C then 0x01.
    EXPECT_EQ(bytes.substr(2, 2), "\x2C\x01");
}

TEST(ClubFile, SaveReplacesALongerFileWhole)
{
    TemporaryFolder folder;
    const auto path = folder.path() / "clubs.orv";
    SaveDataFile(path, ListWith({DriverSeven(), DriverSeven(), DriverSeven(), {}, {}}));
    // The second save is much shorter than the first; the file must be cut to its 354 bytes, with
    // nothing of the earlier records left past the end.
    SaveDataFile(path, ListWith({{}, {}}));
    EXPECT_EQ(ReadWholeFile(path), std::string(354, '\0'));
    EXPECT_EQ(ReadDataFile(path).size(), 3u);
}

TEST(ClubFile, FileEndingInsideARecordIsNotClubData)
{
    TemporaryFolder folder;
    const auto path = folder.path() / "cut.orv";
    std::string bytes = EncodeClubData(ListWith({DriverSeven(), DriverSeven()}).Slots());
    // Cuts one byte short, 60 bytes short (inside the last record) and after one byte (inside the
    // spare slot's first count); each must fail as NotClubData rather than yield fewer records.
    for (std::size_t cut : {bytes.size() - 1, bytes.size() - 60, std::size_t{1}}) {
        WriteBytes(path, std::string_view(bytes).substr(0, cut));
        try {
            (void)ReadDataFile(path);
            ADD_FAILURE() << "a file cut at " << cut << " was read";
        } catch (const ClubFileError& error) {
            EXPECT_EQ(error.kind(), ClubFileError::Kind::NotClubData);
        }
    }
    // An empty file also fails, so zero bytes is not read as a list with no slots.
    WriteBytes(path, "");
    EXPECT_THROW((void)ReadDataFile(path), ClubFileError);
}

TEST(ClubFile, TextCountBeyondTheFileIsDetectedWithoutAllocating)
{
    // The count 0xFFFF asks for 65535 text bytes but only three follow; the reader has to weigh
    // the count against what is left before reserving room for it.
    const std::string bytes("\xFF\xFF"
                            "abc",
                            5);
    try {
        (void)DecodeClubData(AsBytes(bytes));
        FAIL();
    } catch (const ClubFileError& error) {
        EXPECT_EQ(error.kind(), ClubFileError::Kind::NotClubData);
    }
}

TEST(ClubFile, MoreThanTheMostClubsIsNotClubData)
{
    // kMaxClubs + 1 empty records is the spare slot plus the most clubs, and decodes; one record
    // more throws.
    const std::string full(118 * (kMaxClubs + 1), '\0');
    EXPECT_EQ(DecodeClubData(AsBytes(full)).size(), static_cast<std::size_t>(kMaxClubs + 1));
    const std::string tooMany(118 * (kMaxClubs + 2), '\0');
    EXPECT_THROW((void)DecodeClubData(AsBytes(tooMany)), ClubFileError);
}

TEST(ClubFile, MissingFileCannotBeOpened)
{
    TemporaryFolder folder;
    // A path that does not exist and a path that is a folder must both report CannotOpen.
    for (const auto& path : {folder.path() / "absent.orv", folder.path()}) {
        try {
            (void)ReadDataFile(path);
            FAIL() << path;
        } catch (const ClubFileError& error) {
            EXPECT_EQ(error.kind(), ClubFileError::Kind::CannotOpen) << path;
        }
    }
}

// One path and whether IsClubDataFileName should accept it.
struct NameCase {
    const char* path;
    bool accepted;
};

class FileNameRuleTest : public ::testing::TestWithParam<NameCase> { };

TEST_P(FileNameRuleTest, LooksOnlyAtTheLastThreeCharacters)
{
    EXPECT_EQ(IsClubDataFileName(GetParam().path), GetParam().accepted) << GetParam().path;
}

// Accepted names end in orv in any letter case, with or without a dot or folder before it; names
// shorter than three characters, or with anything after the orv, are refused.
INSTANTIATE_TEST_SUITE_P(
    Names, FileNameRuleTest,
    ::testing::Values(NameCase{"/home/pro/heads.orv", true}, NameCase{"HEADS.ORV", true},
                      NameCase{"Heads.oRv", true}, NameCase{"headsorv", true},
                      NameCase{"orv", true}, NameCase{"rv", false}, NameCase{"", false},
                      NameCase{"heads.orv ", false}, NameCase{"heads.orv.bak", false},
                      NameCase{"heads.orv~", false}, NameCase{"heads.txt", false}));

TEST(ClubFile, SpareSlotReservedTextsAndAzimuthSurviveARoundTrip)
{
    ClubRecord spare;
    spare.Measurements.ClubName = "kept in slot 0";
    ClubRecord club = DriverSeven();
    club.Measurements.Reserved1 = "first reserved";
    club.Measurements.Reserved2 = "second reserved";
    club.Measurements.Azimuth = 90;
    club.Measurements.PictureName = "/photos/driver.jpg";
    club.Results.EigenX = 3.57f;
    ClubList list;
    // Here ReplaceAll gets slot 0 itself, so the spare carries text instead of being the empty
    // slot ListWith adds, and its text must survive too.
    list.ReplaceAll({spare, club});

    TemporaryFolder folder;
    SaveDataFile(folder.path() / "a.orv", list);
    const std::vector<ClubRecord> read = ReadDataFile(folder.path() / "a.orv");
    EXPECT_EQ(read, list.Slots());
}

TEST(ClubFile, TextsConvertThroughWindows1252)
{
    ClubRecord record;
    record.Measurements.ClubName = "Caf\u00e9 \u20ac5";
    const std::string bytes = EncodeClubData(std::span(&record, 1));
    // The name's count 7 follows ClubNo's empty count; é becomes the single byte 0xE9 and the euro
    // sign the byte 0x80, so seven characters take seven bytes.
    EXPECT_EQ(bytes.substr(2, 2 + 7), std::string("\x07\x00"
                                                  "Caf\xE9 \x80"
                                                  "5",
                                                  9));
    // Decoding gives back the same UTF-8 text.
    EXPECT_EQ(DecodeClubData(AsBytes(bytes)).front(), record);
}

TEST(ClubFile, TextsTheFileCannotHoldAreRefusedNamingRowAndField)
{
    TemporaryFolder folder;
    const auto path = folder.path() / "kept.orv";
    SaveDataFile(path, ListWith({DriverSeven()}));
    // A valid file is kept so the refused saves can be shown not to touch it.
    const std::string before = ReadWholeFile(path);

    ClubRecord tooLong;
    // 65536 bytes is one more than a two-byte count can state.
    tooLong.Measurements.ClubName = std::string(65536, 'a');
    ClubRecord foreign;
    // These two characters have no Windows-1252 byte.
    foreign.Measurements.PictureName = "\u65e5\u672c.jpg";
    const struct {
        ClubList list;
        const char* row;
        const char* field;
    } cases[] = {{ListWith({{}, tooLong}), "row 2", "Head Name"},
                 {ListWith({foreign}), "row 1", "picture path"}};
    for (const auto& c : cases) {
        try {
            SaveDataFile(path, c.list);
            ADD_FAILURE() << c.field;
        } catch (const ClubFileError& error) {
            EXPECT_EQ(error.kind(), ClubFileError::Kind::TextNotStorable);
            EXPECT_NE(std::string(error.what()).find(c.row), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
        }
        // After each refused save the file is byte for byte what it was.
        EXPECT_EQ(ReadWholeFile(path), before);
    }
    ClubRecord longest;
    // 65535 is the largest count two bytes hold, so this name is stored.
    longest.Measurements.ClubName = std::string(65535, 'a');
    EXPECT_NO_THROW(SaveDataFile(path, ListWith({longest})));
}

// The float's bit pattern, so NaNs and negative zero compare by their bits rather than by float
// equality.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// All 27 reals of a record, measurements then results, as bit patterns; comparing these works
// where == on the floats would fail for any NaN.
std::vector<std::uint32_t> AllBits(const ClubRecord& record)
{
    const ClubMeasurements& m = record.Measurements;
    const ClubResults& r = record.Results;
    return {Bits(m.Mass),    Bits(m.CMx),      Bits(m.CMy),
            Bits(m.CMz),     Bits(m.Volume),   Bits(m.Ixx),
            Bits(m.Iyy),     Bits(m.Izz),      Bits(m.Ixy),
            Bits(m.Iyz),     Bits(m.Izx),      Bits(m.LieAngle),
            Bits(m.Azimuth), Bits(r.EigenX),   Bits(r.EigenY),
            Bits(r.EigenZ),  Bits(r.ThsX),     Bits(r.ThsY),
            Bits(r.ThsZ),    Bits(r.PhsX),     Bits(r.PhsY),
            Bits(r.PhsZ),    Bits(r.IxxC),     Bits(r.IyyC),
            Bits(r.IzzC),    Bits(r.IzcPrime), Bits(r.EllipsoidVolume)};
}

// Random bytes of every value read as Windows-1252 texts, and reals drawn to
// include negative zero, subnormals, infinities and NaNs with payloads.
class RandomClubs {
public:
    explicit RandomClubs(unsigned seed)
        : m_random(seed)
    {
    }

    std::string Text()
    {
        // Length 0 to 40, each byte any of the 256 values; converting from Windows-1252 gives a
        // UTF-8 text that should map back to exactly these bytes on save.
        std::string bytes(std::uniform_int_distribution<int>(0, 40)(m_random), '\0');
        for (char& c : bytes)
            c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(m_random));
        return Windows1252ToUtf8(bytes);
    }

    float Real()
    {
        static constexpr std::uint32_t kSpecial[] = {0x80000000u, 0x00000001u, 0x807FFFFFu,
                                                     0x7F800000u, 0xFF800000u, 0x7FC00001u,
                                                     0xFFBFFFFFu, 0x7F800001u};
        // One draw in four picks from kSpecial, one in four takes a raw random bit pattern, and
        // two in four an ordinary value in [-500, 500).
        const int kind = std::uniform_int_distribution<int>(0, 3)(m_random);
        if (kind == 0)
            return std::bit_cast<float>(
                kSpecial[std::uniform_int_distribution<int>(0, 7)(m_random)]);
        if (kind == 1)
            return std::bit_cast<float>(static_cast<std::uint32_t>(m_random()));
        return std::uniform_real_distribution<float>(-500, 500)(m_random);
    }

    // Fills all five texts and all 27 reals of a new record.
    ClubRecord Record()
    {
        ClubRecord record;
        ClubMeasurements& m = record.Measurements;
        for (std::string* text :
             {&m.ClubNo, &m.ClubName, &m.PictureName, &m.Reserved1, &m.Reserved2})
            *text = Text();
        ClubResults& r = record.Results;
        for (float* real : {&m.Mass,    &m.CMx,      &m.CMy,
                            &m.CMz,     &m.Volume,   &m.Ixx,
                            &m.Iyy,     &m.Izz,      &m.Ixy,
                            &m.Iyz,     &m.Izx,      &m.LieAngle,
                            &m.Azimuth, &r.EigenX,   &r.EigenY,
                            &r.EigenZ,  &r.ThsX,     &r.ThsY,
                            &r.ThsZ,    &r.PhsX,     &r.PhsY,
                            &r.PhsZ,    &r.IxxC,     &r.IyyC,
                            &r.IzzC,    &r.IzcPrime, &r.EllipsoidVolume})
            *real = Real();
        return record;
    }

private:
    std::mt19937 m_random;
};

TEST(ClubFile, RandomListsRoundTripBitForBit)
{
    TemporaryFolder folder;
    const auto path = folder.path() / "random.orv";
    // A fixed seed makes the 40 trials the same on each run.
    RandomClubs random(20261209);
    for (int trial = 0; trial < 40; ++trial) {
        // 1 + trial % 7 gives lists of 1 to 7 slots; slot 0 is random too, so the spare is checked
        // like the rest.
        std::vector<ClubRecord> slots(1 + trial % 7);
        for (ClubRecord& slot : slots)
            slot = random.Record();
        ClubList list;
        list.ReplaceAll(slots);
        SaveDataFile(path, list);
        const std::string bytes = ReadWholeFile(path);
        const std::vector<ClubRecord> read = ReadDataFile(path);
        ASSERT_EQ(read.size(), slots.size());
        for (std::size_t i = 0; i < slots.size(); ++i) {
            // Reals are compared by bits and texts as strings, since ClubRecord == would never
            // hold for records with NaN fields.
            EXPECT_EQ(AllBits(read[i]), AllBits(slots[i]));
            const ClubMeasurements& a = read[i].Measurements;
            const ClubMeasurements& b = slots[i].Measurements;
            EXPECT_EQ(std::tie(a.ClubNo, a.ClubName, a.PictureName, a.Reserved1, a.Reserved2),
                      std::tie(b.ClubNo, b.ClubName, b.PictureName, b.Reserved1, b.Reserved2));
        }
        // Bytes that came in go out unchanged.
        ClubList again;
        again.ReplaceAll(read);
        // Re-encoding what was read must reproduce the saved file exactly.
        EXPECT_EQ(EncodeClubData(again.Slots()), bytes);
    }
}

TEST(ClubFile, EveryByteValueSurvivesOpenAndSave)
{
    std::string text;
    for (int b = 0; b < 256; ++b)
        text += static_cast<char>(b);
    // One record: ClubNo's count 256, written 0x00 0x01 low byte first, with every byte value in
    // order, then 116 zero bytes for the four other empty counts and the 27 reals (8 + 108).
    std::string file("\x00\x01", 2);
    file += text;
    file += std::string(116, '\0');
    const std::vector<ClubRecord> read = DecodeClubData(AsBytes(file));
    ClubList list;
    list.ReplaceAll(read);
    // Decoding and encoding again must give back all 256 bytes, whatever character each one maps
    // to.
    EXPECT_EQ(EncodeClubData(list.Slots()), file);
}

TEST(ClubFile, SaveIntoAFolderThatCannotBeWrittenReportsAndChangesNothing)
{
    TemporaryFolder folder;
    // blocker is a regular file, so a path beneath it has no folder to go in.
    const auto blocker = folder.path() / "not-a-folder";
    WriteBytes(blocker, "x");
    // A missing parent folder, a parent that is a file, and a place under /proc where no new file
    // can be made; each must give CannotWrite with the path in its message.
    for (const auto& path : {folder.path() / "missing" / "a.orv", blocker / "a.orv",
                             std::filesystem::path("/proc/orv-cannot-write.orv")}) {
        try {
            SaveDataFile(path, ListWith({DriverSeven()}));
            ADD_FAILURE() << path;
        } catch (const ClubFileError& error) {
            EXPECT_EQ(error.kind(), ClubFileError::Kind::CannotWrite);
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos);
        }
    }
    // blocker keeps its content.
    EXPECT_EQ(ReadWholeFile(blocker), "x");
}

TEST(ClubFile, SaveThatFailsPartWayLeavesTheOldFileAsItWas)
{
    TemporaryFolder folder;
    const auto path = folder.path() / "precious.orv";
    SaveDataFile(path, ListWith({DriverSeven()}));
    const std::string before = ReadWholeFile(path);

    ClubRecord big;
    // Three names of 60000 bytes make a file of about 180 KB, far past the limit set below.
    big.Measurements.ClubName = std::string(60000, 'b');
    const ClubList larger = ListWith({big, big, big});

    // A file-size limit makes the write fail after the first 64 KiB, as a
    // full disk would.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ::getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    // Only the soft limit is lowered, so setrlimit can put the previous one back.
    limited.rlim_cur = 64 * 1024;
    ::setrlimit(RLIMIT_FSIZE, &limited);
    std::string message;
    try {
        SaveDataFile(path, larger);
    } catch (const ClubFileError& error) {
        message = error.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    // The message carries the system's text for the file-too-large error.
    EXPECT_NE(message.find("File too large"), std::string::npos) << message;
    EXPECT_EQ(ReadWholeFile(path), before);
    // The folder holds only precious.orv: no partly written copy is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// Records as the file holds them: their bytes are the file's, their readings
// can be had without the texts, and new results go into them in place.
TEST(ClubFile, StoredRecordsAreTheFilesBytesAndTakeResultsInPlace)
{
    ClubRecord club = DriverSeven();
    club.Measurements.ClubName = "Fairway \u00e9t\u00e9";
    club.Measurements.PictureName = "/heads/3w.jpg";
    club.Measurements.Ixx = 3.25f;
    club.Measurements.LieAngle = 57;
    const ClubList list = ListWith({DriverSeven(), club});
    const std::string file = EncodeClubData(list.Slots());
    // StoredRecords reads from source; here the source is the encoded bytes of three slots.
    SpanSource source(AsBytes(file));
    StoredRecords stored(source);
    const std::span<const StoredRecord> batch = stored.Next();
    ASSERT_EQ(batch.size(), 3u);
    std::string joined;
    // Each StoredRecord is one record's bytes; joined in order they must rebuild the file exactly.
    for (const StoredRecord record : batch)
        joined.append(reinterpret_cast<const char*>(record.data()), record.size());
    EXPECT_EQ(joined, file);

    ClubMeasurements readings = club.Measurements;
    // MeasuredRealsOf fills only the reals and leaves each text empty, so the expected value
    // clears the three texts the club set.
    readings.ClubNo = readings.ClubName = readings.PictureName = "";
    EXPECT_EQ(MeasuredRealsOf(batch[2]), readings);

    ClubResults results;
    results.EigenX = 1.5f;
    results.EllipsoidVolume = -0.0f;
    // StoreResultsIn writes the results into the record's bytes in place; decoding the joined
    // bytes then shows slot 2 with the new results and the other slots unchanged.
    StoreResultsIn(batch[2], results);
    std::string changed;
    for (const StoredRecord record : batch)
        changed.append(reinterpret_cast<const char*>(record.data()), record.size());
    std::vector<ClubRecord> expected = list.Slots();
    expected[2].Results = results;
    EXPECT_EQ(DecodeClubData(AsBytes(changed)), expected);
    // After the last batch, Next returns an empty span.
    EXPECT_TRUE(stored.Next().empty());
}

TEST(ClubFile, StoredRecordAccessRefusesBytesThatAreNotOneRecord)
{
    const ClubRecord record = DriverSeven();
    std::string bytes = EncodeClubData(std::span(&record, 1));
    const auto span = [&bytes](std::size_t size) {
        return std::as_writable_bytes(std::span(bytes.data(), size));
    };
    // One trailing byte makes the full span one longer than the record.
    bytes += '\0';
    // Spans longer or shorter than one record throw std::invalid_argument; only the exact length
    // is accepted.
    EXPECT_THROW((void)MeasuredRealsOf(span(bytes.size())), std::invalid_argument);
    EXPECT_THROW(StoreResultsIn(span(bytes.size()), {}), std::invalid_argument);
    EXPECT_THROW((void)MeasuredRealsOf(span(20)), std::invalid_argument);
    EXPECT_NO_THROW(StoreResultsIn(span(bytes.size() - 1), {}));
}

// A save into a pipe that fails at a late record leaves the pipe empty, not
// holding the first part of a file.
TEST(ClubFile, AFailedSaveGivesAStreamNothing)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Room for every byte, so that nothing waits for a reader.
    ASSERT_GE(::fcntl(ends[1], F_SETPIPE_SZ, 1 << 20), 1 << 20);
    std::vector<ClubRecord> clubs(2000, DriverSeven());
    // The last club's name has no Windows-1252 byte, so the error shows up only at the last
    // record.
    clubs.back().Measurements.ClubName = "\u4e00";
    // The save writes through the /dev/fd path of the pipe's write end.
    EXPECT_THROW(SaveDataFile("/dev/fd/" + std::to_string(ends[1]), ListWith(clubs)),
                 ClubFileError);
    ::close(ends[1]);
    char byte = 0;
    // With the write end closed, read returns 0 for end of file: not one byte reached the pipe.
    EXPECT_EQ(::read(ends[0], &byte, 1), 0);
    ::close(ends[0]);
}

TEST(ClubFile, SaveKeepsTheFilePermissionsAndFollowsALink)
{
    TemporaryFolder folder;
    const auto real = folder.path() / "real.orv";
    const auto link = folder.path() / "link.orv";
    // An empty ClubList saves a file holding only the spare slot.
    SaveDataFile(real, ClubList());
    std::filesystem::permissions(real, std::filesystem::perms::owner_read
                                           | std::filesystem::perms::owner_write
                                           | std::filesystem::perms::group_read);
    std::filesystem::create_symlink(real, link);
    // Saving through the link must write the file it points to, not replace the link with a new
    // file.
    SaveDataFile(link, ListWith({DriverSeven()}));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // Two slots: the spare plus DriverSeven.
    EXPECT_EQ(ReadDataFile(real).size(), 2u);
    // The mode set above, owner read-write and group read, must survive the save.
    EXPECT_EQ(std::filesystem::status(real).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                  | std::filesystem::perms::group_read);
}

// Clubs enough for several batches of a file read a batch at a time.
std::vector<ClubRecord> ManyClubs()
{
    // 20000 records of 138 bytes each, about 2.7 MB, with distinct names and masses cycling
    // through 31 values.
    std::vector<ClubRecord> clubs(20000, DriverSeven());
    for (std::size_t i = 0; i < clubs.size(); ++i) {
        clubs[i].Measurements.ClubName = "Driver head " + std::to_string(1000000 + i);
        clubs[i].Measurements.Mass = 190 + static_cast<float>(i % 31);
    }
    return clubs;
}

// Concatenates a batch's record bytes in order.
std::string Joined(std::span<const StoredRecord> batch)
{
    std::string bytes;
    for (const StoredRecord record : batch)
        bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
    return bytes;
}

// One batch is worked on while the next is read: reading the next must not
// touch it.
TEST(ClubFile, ABatchStaysAsItWasWhileTheNextIsRead)
{
    const std::string file = EncodeClubData(ListWith(ManyClubs()).Slots());
    SpanSource source(AsBytes(file));
    StoredRecords stored(source);
    std::string all;
    int batches = 0;
    // The next batch is fetched before the current one is checked again, so any write of the next
    // batch into the current batch's bytes shows up as a mismatch.
    for (std::span<const StoredRecord> batch = stored.Next(); !batch.empty(); ++batches) {
        const std::string bytes = Joined(batch);
        const std::span<const StoredRecord> next = stored.Next();
        ASSERT_EQ(Joined(batch), bytes) << "batch " << batches;
        all += bytes;
        batch = next;
    }
    EXPECT_GE(batches, 3);
    // EXPECT_TRUE rather than EXPECT_EQ keeps a mismatch from printing both multi-megabyte
    // strings.
    EXPECT_TRUE(all == file);
}

// Where the batch callback calls fileWork: first, last, or not at all.
enum class FileWorkAt { Start, End, Never };

class RewriteTest : public ::testing::TestWithParam<FileWorkAt> { };

// However a batch's work places the file's work (reading the next batch,
// writing the one before), every batch is changed and written once, in
// order.
TEST_P(RewriteTest, EveryBatchIsChangedAndWrittenOnceInOrder)
{
    TemporaryFolder folder;
    const auto input = folder.path() / "in.orv";
    const auto output = folder.path() / "out.orv";
    std::vector<ClubRecord> slots = ListWith(ManyClubs()).Slots();
    SaveDataFile(input, slots);
    std::size_t changedRecords = 0;
    std::vector<std::size_t> recordsChangedWhenDone;
    // RewriteDataFile calls the first callback per batch with the index of its first slot, and the
    // second once every record is changed, before the output is put in place.
    RewriteDataFile(
        input, output,
        [&](std::size_t first, std::span<const StoredRecord> batch, const FileWork& fileWork) {
            if (GetParam() == FileWorkAt::Start)
                fileWork();
            for (std::size_t i = 0; i < batch.size(); ++i) {
                ClubResults results;
                // EigenX takes each record's slot index, first + i, so the output shows each
                // record was changed in its own place.
                results.EigenX = static_cast<float>(first + i);
                StoreResultsIn(batch[i], results);
            }
            changedRecords += batch.size();
            if (GetParam() == FileWorkAt::End)
                fileWork();
        },
        [&] {
            recordsChangedWhenDone.push_back(changedRecords);
            // The output file must not exist yet when the done callback runs.
            EXPECT_FALSE(std::filesystem::exists(output)) << "made final before it was told";
        });
    // The done callback ran exactly once, after all slots.size() records were changed.
    EXPECT_EQ(recordsChangedWhenDone, std::vector<std::size_t>{slots.size()})
        << "told once, after every record was changed";
    for (std::size_t slot = 0; slot < slots.size(); ++slot)
        slots[slot].Results.EigenX = static_cast<float>(slot);
    // EXPECT_TRUE again spares printing two vectors of 20001 slots.
    EXPECT_TRUE(ReadDataFile(output) == slots);
}

INSTANTIATE_TEST_SUITE_P(FileWork, RewriteTest,
                         ::testing::Values(FileWorkAt::Start, FileWorkAt::End, FileWorkAt::Never));

// The fault is found beside a later batch, after earlier ones were written
// to the new file: the output stays as it was all the same.
TEST(ClubFile, ARewriteOfAFileEndingInsideALaterBatchLeavesTheOutputAsItWas)
{
    TemporaryFolder folder;
    const auto input = folder.path() / "in.orv";
    const auto output = folder.path() / "out.orv";
    const std::string file = EncodeClubData(ListWith(ManyClubs()).Slots());
    // Cutting 10 bytes leaves the last record incomplete, so the error appears only with the last
    // batch.
    WriteBytes(input, std::string_view(file).substr(0, file.size() - 10));
    // output already holds a valid one-club file that must survive.
    SaveDataFile(output, ListWith({DriverSeven()}));
    const std::string before = ReadWholeFile(output);
    int batches = 0;
    try {
        RewriteDataFile(
            input, output,
            [&batches](std::size_t, std::span<const StoredRecord>, const FileWork& fileWork) {
                ++batches;
                // Calling fileWork lets the rewrite write earlier batches before the bad one is
                // reached.
                fileWork();
            },
            [] { ADD_FAILURE() << "told every record was changed"; });
        ADD_FAILURE() << "no error";
    } catch (const ClubFileError& error) {
        EXPECT_EQ(error.kind(), ClubFileError::Kind::NotClubData);
        // The exact message is checked.
        EXPECT_STREQ(error.what(), "The file ends inside a club record.");
    }
    // At least three batches ran before the error, so earlier ones had already gone to the new
    // file.
    EXPECT_GE(batches, 3);
    EXPECT_EQ(ReadWholeFile(output), before);
    // Only in.orv and out.orv remain; no partly written file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              2);
}

} // namespace
} // namespace orv

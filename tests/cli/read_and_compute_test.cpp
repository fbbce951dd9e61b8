// Import reads the CSV on one thread while another computes and encodes the
// clubs read so far: the document must come out byte for byte as the clubs
// read one by one and computed give it, whatever the count and wherever the
// reading or the writing stops.
#include "cli/read_and_compute.h"
#include "clubs/club_file.h"
#include "tests/inertia/worked_example.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>

namespace orv::cli {
namespace {

std::string CsvOfClubs(int count)
{
    ClubList list;
    for (int i = 0; i < count; ++i) {
        list.AppendEmpty();
        ClubMeasurements club = testing::WorkedExample(300 + i % 200, static_cast<float>(i % 70));
        club.ClubNo = std::to_string(i + 1);
        club.ClubName = i % 3 == 0 ? "Driver head with a name longer than fifteen" : "D";
        club.PictureName = i % 5 == 0 ? "" : "/heads/" + std::to_string(i) + ".jpg";
        club.Mass = 190.5f + static_cast<float>(i % 29);
        list.Store(i + 1, club, {});
    }
    return ExportClubsCsv(list);
}

// The document of the CSV, and how many pieces it came in.
struct Written {
    std::string bytes;
    int pieces = 0;
};

Written Import(const std::string& csv)
{
    SpanSource source(std::as_bytes(std::span(csv.data(), csv.size())));
    ClubsCsvReader reader(source);
    Written written;
    ReadComputeAndEncode(reader, [&written](std::string_view bytes) {
        written.bytes += bytes;
        ++written.pieces;
    });
    return written;
}

class ReadComputeAndEncodeTest : public ::testing::TestWithParam<int> { };

TEST_P(ReadComputeAndEncodeTest, TheDocumentIsTheClubsEachWithItsOwnResults)
{
    const std::string csv = CsvOfClubs(GetParam());
    std::vector<ClubRecord> slots(1);
    for (const ClubMeasurements& club : ImportClubsCsv(csv))
        slots.push_back({club, ResultsAsCalculated(club)});
    const std::string expected = EncodeClubData(slots);
    const Written written = Import(csv);
    ASSERT_EQ(written.bytes.size(), expected.size());
    EXPECT_TRUE(written.bytes == expected) << "the bytes differ";
}

// None, one, the ends of a hand-over of 256 clubs, many hand-overs, and the
// most a document holds, for which the reading runs ahead of the writing as
// far as it may.
INSTANTIATE_TEST_SUITE_P(Counts, ReadComputeAndEncodeTest,
                         ::testing::Values(0, 1, 255, 256, 257, 3000, kMaxClubs));

TEST(ReadComputeAndEncode, AFaultyRowStopsTheWorkAndSaysWhere)
{
    std::string csv = CsvOfClubs(10000);
    const std::size_t row9000 = [&] {
        std::size_t at = 0;
        for (int line = 0; line < 9000; ++line)
            at = csv.find('\n', at) + 1;
        return at;
    }();
    csv.insert(row9000,
               "9001,broken,heavy,1,1,1,1,1,1,1,1,1,1,1,180,,1,1,1,1,1,1,1,1,1,1,1,1,1,1\r\n");
    try {
        (void)Import(csv);
        ADD_FAILURE() << "no error";
    } catch (const ImportError& error) {
        EXPECT_EQ(std::string(error.what()), "line 9001, column Mass: \"heavy\" is not a number");
    }
}

TEST(ReadComputeAndEncode, AFailedWriteStopsTheWorkAndNothingMoreIsWritten)
{
    const std::string csv = CsvOfClubs(12000);
    SpanSource source(std::as_bytes(std::span(csv.data(), csv.size())));
    ClubsCsvReader reader(source);
    int writes = 0;
    const auto write = [&writes](std::string_view) {
        if (++writes == 5)
            throw std::system_error(std::make_error_code(std::errc::no_space_on_device), "full");
    };
    EXPECT_THROW(ReadComputeAndEncode(reader, write), std::system_error);
    EXPECT_EQ(writes, 5);
}

ClubMeasurements FirstClubOf(const std::string& csv, ClubMeasurements club)
{
    SpanSource source(std::as_bytes(std::span(csv.data(), csv.size())));
    ClubsCsvReader reader(source);
    EXPECT_TRUE(reader.Next(club));
    return club;
}

// Each row is read into the club the last row left behind: nothing of that
// club may stay, with or without a picture column.
TEST(ClubsCsvReader, EveryFieldComesFromTheRowItself)
{
    ClubList list;
    list.AppendEmpty();
    ClubMeasurements club = testing::WorkedExample(460, 60);
    club.PictureName = "/heads/driver.jpg";
    list.Store(1, club, {});
    const std::string withPicture = ExportClubsCsv(list);
    const std::string withoutPicture = "ClubNo,ClubName,Mass,Volume,CMx,CMy,CMz,Ixx,Iyy,Izz,"
                                       "Ixy,Iyz,Izx,LieAngle\r\n"
                                       + withPicture.substr(withPicture.find('\n') + 1);
    ClubMeasurements used = testing::WorkedExample(300, 10);
    used.ClubNo = "an earlier club's number, longer than this one";
    used.ClubName = "an earlier club's name";
    used.PictureName = "/an/earlier/picture.jpg";
    used.Reserved1 = "kept by the file";
    used.Reserved2 = "also kept";
    used.Azimuth = 90;
    for (const std::string& csv : {withPicture, withoutPicture})
        EXPECT_EQ(FirstClubOf(csv, used), FirstClubOf(csv, ClubMeasurements{}));
    EXPECT_EQ(FirstClubOf(withPicture, used).PictureName, "/heads/driver.jpg");
}

} // namespace
} // namespace orv::cli

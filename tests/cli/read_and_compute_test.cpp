// Import reads the CSV on one thread while another computes the clubs read
// so far: every club must come out with its own results, whatever the count
// and wherever the reading stops.
#include "cli/read_and_compute.h"
#include "tests/inertia/worked_example.h"

#include <gtest/gtest.h>

#include <string>

namespace orv::cli {
namespace {

std::string CsvOfClubs(int count)
{
    ClubList list;
    for (int i = 0; i < count; ++i) {
        list.AppendEmpty();
        ClubMeasurements club = testing::WorkedExample(300 + i % 200, static_cast<float>(i % 70));
        club.ClubNo = std::to_string(i + 1);
        club.Mass = 190.5f + static_cast<float>(i % 29);
        list.Store(i + 1, club, {});
    }
    return ExportClubsCsv(list);
}

std::vector<ClubRecord> Import(const std::string& csv)
{
    SpanSource source(std::as_bytes(std::span(csv.data(), csv.size())));
    ClubsCsvReader reader(source);
    return ReadAndCompute(reader);
}

class ReadAndComputeTest : public ::testing::TestWithParam<int> { };

TEST_P(ReadAndComputeTest, EveryClubHasItsOwnResults)
{
    const std::string csv = CsvOfClubs(GetParam());
    const std::vector<ClubMeasurements> read = ImportClubsCsv(csv);
    const std::vector<ClubRecord> slots = Import(csv);
    ASSERT_EQ(slots.size(), read.size() + 1);
    EXPECT_EQ(slots[0], ClubRecord{});
    for (std::size_t i = 0; i < read.size(); ++i) {
        ASSERT_EQ(slots[i + 1].Measurements, read[i]) << "club " << i + 1;
        ASSERT_EQ(slots[i + 1].Results, ResultsAsCalculated(read[i])) << "club " << i + 1;
    }
}

// None, one, the ends of a hand-over of 256 clubs, and many hand-overs.
INSTANTIATE_TEST_SUITE_P(Counts, ReadAndComputeTest, ::testing::Values(0, 1, 255, 256, 257, 3000));

TEST(ReadAndCompute, AFaultyRowStopsTheComputationAndSaysWhere)
{
    std::string csv = CsvOfClubs(1000);
    const std::size_t row700 = [&] {
        std::size_t at = 0;
        for (int line = 0; line < 700; ++line)
            at = csv.find('\n', at) + 1;
        return at;
    }();
    csv.insert(row700,
               "701,broken,heavy,1,1,1,1,1,1,1,1,1,1,1,180,,1,1,1,1,1,1,1,1,1,1,1,1,1,1\r\n");
    try {
        (void)Import(csv);
        ADD_FAILURE() << "no error";
    } catch (const ImportError& error) {
        EXPECT_EQ(std::string(error.what()), "line 701, column Mass: \"heavy\" is not a number");
    }
}

} // namespace
} // namespace orv::cli

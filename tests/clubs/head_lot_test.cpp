// A head's time of measurement in the forms of ISO 8601 people write, and
// nothing else; a lot's name counted in characters, not bytes.
#include "clubs/head_lot.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

// The results are seconds since 1970-01-01 at midnight, in UTC.
TEST(HeadLot, ReadsTheTimesOfIso8601)
{
    // 2024-03-05 is day 19787 after 1970-01-01.
    const double day = 19787.0 * 86400;
    const struct {
        const char* text;
        double seconds;
    } cases[] = {
        {"2024-03-05", day},
        {"2024-03-05T10:20", day + 10 * 3600 + 20 * 60},
        {"2024-03-05 10:20:30", day + 10 * 3600 + 20 * 60 + 30},
        {"2024-03-05T10:20:30.25Z", day + 10 * 3600 + 20 * 60 + 30.25},
        {"2024-03-05T10:20:30+02:00", day + 8 * 3600 + 20 * 60 + 30},
        {"2024-03-05T00:00-01:30", day + 5400},
        {"1970-01-01T00:00:00Z", 0},
        {"2024-02-29", 19782.0 * 86400},
    };
    for (const auto& c : cases) {
        const std::optional<double> seconds = MeasuredAtSeconds(c.text);
        ASSERT_TRUE(seconds) << c.text;
        EXPECT_DOUBLE_EQ(*seconds, c.seconds) << c.text;
    }
}

TEST(HeadLot, RefusesWhatIsNoTime)
{
    // Refused here: missing or unpadded parts, other orders, month 13, a leap day in 2023, hour
    // 24, minute 60, second 61, a dot with no digits, text after Z, an offset without its colon or
    // of 24 hours, and trailing text.
    for (const char* text :
         {"", "2024", "2024-3-5", "05.03.2024", "2024-13-01", "2023-02-29", "2024-03-05T",
          "2024-03-05T24:00", "2024-03-05T10:60", "2024-03-05T10:20:61", "2024-03-05T10:20:30.",
          "2024-03-05T10:20Z+1", "2024-03-05T10:20+0200", "2024-03-05x", "yesterday",
          "2024-03-05T10:20:30+24:00"})
        EXPECT_FALSE(MeasuredAtSeconds(text)) << text;
}

TEST(HeadLot, LotNamesAreCountedInCharacters)
{
    EXPECT_TRUE(LotNameFits(std::string(64, 'a')));
    EXPECT_FALSE(LotNameFits(std::string(65, 'a')));
    std::string umlauts;
    for (int k = 0; k < 64; ++k)
        umlauts += "\xC3\xA4"; // a-umlaut, two bytes
    // Sixty-four two-byte characters are 128 bytes, yet they still fit, since the limit counts
    // characters.
    EXPECT_TRUE(LotNameFits(umlauts));
    EXPECT_FALSE(LotNameFits(umlauts + "a"));
    EXPECT_EQ(LotWords(""), "no lot");
    EXPECT_EQ(LotWords("L-17"), "L-17");
}

} // namespace
} // namespace orv

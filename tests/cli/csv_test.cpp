#include "cli/csv.h"
#include "tests/support/trickling_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::cli {
namespace {

TEST(Csv, QuotesOnlyWhatNeedsIt)
{
    EXPECT_EQ(CsvField("plain text"), "plain text");
    EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
    EXPECT_EQ(CsvField(""), "");
}

TEST(Csv, ReadsQuotedFieldsAndCountsLines)
{
    const std::vector<CsvRow> records = ParseCsv(
        "\xEF\xBB\xBF"
        "a,b\r\n\"x, y\",\"two\nlines\"\r\n\"q\"\"q\",\nlast,row");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(records[1].fields, (std::vector<std::string>{"x, y", "two\nlines"}));
    EXPECT_EQ(records[2].fields, (std::vector<std::string>{"q\"q", ""}));
    EXPECT_EQ(records[2].line, 4);
    EXPECT_EQ(records[3].line, 5);
}

TEST(Csv, RoundTripsAnyField)
{
    const std::vector<std::string> fields = {"", ",", "\"", "\r\n", "a\"b,c\nd", " spaced "};
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i == 0 ? "" : ",") + CsvField(fields[i]);
    const std::vector<CsvRow> records = ParseCsv(line + "\r\n");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].fields, fields);
}

TEST(Csv, ReportsBrokenQuotesWithTheirLine)
{
    for (const auto& [text, line] : {std::pair{"a\n\"open", 2}, std::pair{"a\n\"x\"y,z", 2}}) {
        try {
            (void)ParseCsv(text);
            ADD_FAILURE() << text;
        } catch (const CsvSyntaxError& error) {
            EXPECT_EQ(error.line(), line) << text;
        }
    }
}

std::vector<CsvRow> ReadAll(ByteSource& source, std::size_t maxRecordBytes)
{
    CsvReader reader(source, maxRecordBytes);
    std::vector<CsvRow> records;
    CsvRecord record;
    while (reader.Next(record))
        records.emplace_back(record);
    return records;
}

// Rows that lie whole in the reader's buffer and have no quote and no lone
// CR are split at their commas directly; every other row byte by byte. A
// source that hands out a few bytes at a time sends every row the slow way:
// both must read the same fields on the same lines.
TEST(Csv, PlainRowsReadTheSameWhicheverWayTheBytesArrive)
{
    std::string text = "ClubNo,ClubName,Mass\r\n"
                       "1,Driver,195.25\r\n"
                       "2,say \"hi\" inside,200\n" // a quote inside a field is text
                       "\r\n"                      // an empty row: one empty field
                       "3,,\rnext,line\r\n"        // a lone CR ends a line
                       ",\n"
                       "4,\"quoted, with comma\",7\r\n"
                       "5,,,,,,,,,,,,,,,,,,x,,\r\n"; // commas side by side, across words
    for (int i = 0; i < 400; ++i)                    // rows that cross the reader's buffer
        text += std::to_string(i) + "," + std::string(i, 'x') + ",1.5\r\n";
    constexpr int kOffsets = 40; // a quote, and a lone CR, at every place of a row's bytes
    for (int k = 1; k <= kOffsets; ++k)
        text += std::string(k, 'y') + ",\"a,b\",end\r\n" + std::string(k, 'w') + "\rtail,1\r\n";
    text += "last,row,without line end";

    SpanSource whole(std::as_bytes(std::span(text.data(), text.size())));
    const std::vector<CsvRow> direct = ReadAll(whole, 1000);
    ASSERT_EQ(direct.size(), 410u + 3 * kOffsets);
    EXPECT_EQ(direct[2].fields, (std::vector<std::string>{"2", "say \"hi\" inside", "200"}));
    EXPECT_EQ(direct[3].fields, (std::vector<std::string>{""}));
    EXPECT_EQ(direct[4].fields, (std::vector<std::string>{"3", "", ""}));
    EXPECT_EQ(direct[5].fields, (std::vector<std::string>{"next", "line"}));
    EXPECT_EQ(direct[6].fields, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(direct[7].fields, (std::vector<std::string>{"4", "quoted, with comma", "7"}));
    EXPECT_EQ(direct[8].fields.size(), 21u);
    EXPECT_EQ(direct[8].fields[18], "x");
    for (int k = 1; k <= kOffsets; ++k) {
        const std::size_t row = 409 + 3 * (k - 1);
        EXPECT_EQ(direct[row].fields, (std::vector<std::string>{std::string(k, 'y'), "a,b", "end"}))
            << k;
        EXPECT_EQ(direct[row + 1].fields, (std::vector<std::string>{std::string(k, 'w')})) << k;
        EXPECT_EQ(direct[row + 2].fields, (std::vector<std::string>{"tail", "1"})) << k;
    }
    EXPECT_EQ(direct.back().fields, (std::vector<std::string>{"last", "row", "without line end"}));
    EXPECT_EQ(direct.back().line, 410 + 3 * kOffsets);

    testing::TricklingSource trickling(text, 5);
    const std::vector<CsvRow> slow = ReadAll(trickling, 1000);
    ASSERT_EQ(slow.size(), direct.size());
    for (std::size_t i = 0; i < slow.size(); ++i) {
        EXPECT_EQ(slow[i].fields, direct[i].fields) << "row " << i;
        EXPECT_EQ(slow[i].line, direct[i].line) << "row " << i;
    }
}

TEST(Csv, APlainRowLongerThanAnyClubRowIsRefused)
{
    const std::string text = "a,b\r\n" + std::string(30, 'x') + ",y\r\n";
    SpanSource source(std::as_bytes(std::span(text.data(), text.size())));
    try {
        (void)ReadAll(source, 20);
        ADD_FAILURE() << "no error";
    } catch (const CsvSyntaxError& error) {
        EXPECT_EQ(error.line(), 2);
    }
}

} // namespace
} // namespace orv::cli

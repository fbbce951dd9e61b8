// The heads as copied text: whatever a head's number or name holds, each
// head stays one line of the same number of cells, as a spreadsheet pastes
// it (a spreadsheet ends a row at a line feed, a carriage return or both,
// and a cell at a tab).
#include "ui/main/clipboard_text.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

constexpr int kCells = 2 + static_cast<int>(kEnteredReals.size() + kResultReals.size());

QStringList Headers()
{
    QStringList headers;
    for (int i = 0; i < kCells; ++i)
        headers << QStringLiteral("H%1").arg(i);
    return headers;
}

TEST(ClipboardText, ABreakOrTabInANameOrNumberCannotSplitItsRow)
{
    const struct {
        const char* number;
        const char* name;
        const char* copiedName; // the name's cell
    } cases[] = {
        {"7", "line\nfeed", "line feed"},
        {"7", "carriage\rreturn", "carriage return"},
        {"7", "both\r\nends", "both  ends"},
        {"7", "tab\there", "tab here"},
        {"7", "\r\n\t", "   "},
        {"7\n8", "Driver", "Driver"},
        {"7\r", "Driver\n", "Driver "},
    };
    for (const auto& c : cases) {
        ClubList list;
        for (int row = 1; row <= 3; ++row) {
            ClubMeasurements club;
            club.ClubNo = row == 2 ? c.number : "1";
            club.ClubName = row == 2 ? c.name : "Plain";
            club.Mass = 200;
            list.AppendEmpty();
            list.Store(row, club, {});
        }
        const QString text = ClubsAsTabText(list, 1, 3, Headers());
        EXPECT_FALSE(text.contains(u'\r')) << c.name;
        const QStringList lines = text.split(u'\n');
        ASSERT_EQ(lines.size(), 5) << c.name; // the header, three heads, the end
        EXPECT_EQ(lines.back(), "") << c.name;
        for (int line = 0; line < 4; ++line)
            EXPECT_EQ(lines[line].split(u'\t').size(), kCells) << c.name << ", line " << line;
        const QStringList cells = lines[2].split(u'\t');
        EXPECT_EQ(cells[1], QString::fromUtf8(c.copiedName));
        EXPECT_EQ(cells[2], "200") << c.name;
        EXPECT_EQ(lines[3].split(u'\t')[1], "Plain") << c.name;
    }
}

} // namespace
} // namespace orv::ui

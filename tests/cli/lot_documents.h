// Workbooks of heads in production lots for the lot command's tests and
// the report's lot pages, each head a diagonal tensor whose moment about
// the rule's vertical is the one asked for; and lot's CSV read back.
#pragma once

#include "tests/support/csv_rows.h"

#include "clubs/head_type.h"
#include "tests/inertia/worked_example.h"
#include "workbook/document_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace orv::cli {

using orv::testing::Rows;
using orv::testing::Table;

// A head whose moment about the rule's vertical is `moment`: a diagonal
// tensor about the centre of gravity with Ixx = Izz = moment.
inline ClubMeasurements HeadOf(const std::string& number, float moment)
{
    ClubMeasurements club = orv::testing::DiagonalTensor(moment, 3, moment);
    club.ClubNo = number;
    club.ClubName = "Head " + number;
    club.Volume = 460;
    return club;
}

struct Member {
    float moment;
    std::string lot;
    std::string measuredAt;
    HeadType type = HeadType::Wood;
};

// A workbook of the members at `path`, ClubNo their row numbers; a moment
// of 0 makes readings no rigid body gives.
inline void SaveLots(const std::string& path, const std::vector<Member>& members,
                     const std::string& decision = "")
{
    std::vector<ClubRecord> slots(members.size() + 1);
    WorkbookExtras extras;
    for (std::size_t k = 0; k < members.size(); ++k) {
        ClubMeasurements club = HeadOf(std::to_string(k + 1), members[k].moment);
        if (members[k].moment == 0)
            club.Izz = 100;
        slots[k + 1].Measurements = club;
        extras.Heads.Edit(k + 1).lot = {members[k].lot, "S" + std::to_string(k + 1),
                                        members[k].measuredAt};
        extras.Heads.Edit(k + 1).type = members[k].type;
    }
    extras.Decision = decision;
    SaveDocument(path, DocumentFormat::Workbook, slots, extras);
}

// Three lots: L1 with a putter and an impossible head left out, B with
// times of measurement, and one head without a lot.
inline const std::vector<Member>& StandardLots()
{
    static const std::vector<Member> kMembers = {{5.7f, "L1", ""},
                                                 {5.8f, "L1", ""},
                                                 {5.9f, "L1", ""},
                                                 {5.95f, "L1", ""},
                                                 {5.5f, "L1", "", HeadType::Putter},
                                                 {0, "L1", ""},
                                                 {5.6f, "", ""},
                                                 {5.0f, "B", "2024-03-05T12:00:00Z"},
                                                 {5.2f, "B", ""},
                                                 {5.1f, "B", "2024-03-05T10:00:00Z"},
                                                 {5.3f, "B", "2024-03-05T13:00:00+02:00"}};
    return kMembers;
}

// The field of `row` under the column named `name` in the header.
inline std::string Field(const Table& table, std::size_t row, const std::string& name)
{
    const auto& header = table.at(0);
    const auto at = std::ranges::find(header, name);
    EXPECT_NE(at, header.end()) << name;
    return at == header.end() ? ""
                              : table.at(row).at(static_cast<std::size_t>(at - header.begin()));
}

} // namespace orv::cli

// The largest document the benchmarks of saving and opening use: 32767
// clubs with 20-character texts.
#pragma once

#include "clubs/club_list.h"

#include <string>

namespace orv::bench {

inline ClubList LargestDocument()
{
    ClubList list;
    for (int i = 0; i < kMaxClubs; ++i) {
        list.AppendEmpty();
        ClubMeasurements club;
        club.ClubNo = "No. 000000000000" + std::to_string(1000 + i % 9000);
        club.ClubName = "Driver head 00000000";
        club.PictureName = "/heads/photo_000.jpg";
        club.Mass = 199.5f + static_cast<float>(i % 10);
        club.Azimuth = 180;
        ClubResults results;
        results.EigenX = 3.57f;
        list.Store(i + 1, club, results);
    }
    return list;
}

} // namespace orv::bench

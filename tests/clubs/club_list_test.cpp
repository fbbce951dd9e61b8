/*
 * Checks ClubList, which keeps a spare slot 0 and clubs at 1 up to HighestIndex, at most kMaxClubs
 * of them. Clubs are added empty by AppendEmpty and filled by Store, read back whole by At or as
 * measurements by Fetch, and removed singly or in ranges with later clubs moving down. Bad indexes
 * and ranges throw std::out_of_range, going past kMaxClubs throws ClubListFull and a bad
 * ReplaceAll throws std::length_error; the tests check the list is unchanged after each.
 */
#include "clubs/club_list.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Appends an empty club, then stores the name into it at HighestIndex with default results.
ClubList ListOfNamedClubs(std::initializer_list<const char*> names)
{
    ClubList list;
    for (const char* name : names) {
        list.AppendEmpty();
        ClubMeasurements club;
        club.ClubName = name;
        list.Store(list.HighestIndex(), club, {});
    }
    return list;
}

// Each slot's ClubName, spare first.
std::vector<std::string> Names(const ClubList& list)
{
    std::vector<std::string> names;
    for (const ClubRecord& record : list.Slots())
        names.push_back(record.Measurements.ClubName);
    return names;
}

TEST(ClubList, StartsWithOnlyTheEmptySpareSlot)
{
    const ClubList list;
    EXPECT_EQ(list.HighestIndex(), 0);
    // Even an empty list has slot 0, holding an empty record.
    EXPECT_EQ(list.At(0), ClubRecord{});
}

TEST(ClubList, AppendAddsAnEmptyClubAndKeepsTheOthers)
{
    ClubList list = ListOfNamedClubs({"A"});
    list.AppendEmpty();
    EXPECT_EQ(list.HighestIndex(), 2);
    EXPECT_EQ(list.At(2), ClubRecord{});
    EXPECT_EQ(list.At(2).Measurements.Azimuth, 0.0f);
    EXPECT_EQ(list.At(1).Measurements.ClubName, "A");
}

TEST(ClubList, RemoveMovesLaterClubsDown)
{
    ClubList list = ListOfNamedClubs({"A", "B", "C"});
    ClubMeasurements spare;
    spare.ClubName = "spare";
    // Naming the spare shows Remove never shifts slot 0.
    list.Store(0, spare, {});
    // Removing index 2 (B) moves C down to 2; removing 2 again drops the now last club.
    list.Remove(2);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"spare", "A", "C"}));
    list.Remove(2);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"spare", "A"}));
}

TEST(ClubList, RangesOfClubsGoAndComeBackInTheirPlaces)
{
    ClubList list = ListOfNamedClubs({"A", "B", "C", "D", "E"});
    // RemoveRange(2, 3) takes out B, C and D at indexes 2 to 4, and E moves down to 2.
    list.RemoveRange(2, 3);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"", "A", "E"}));
    const ClubList removed = ListOfNamedClubs({"B", "C", "D"});
    // Slot 0 of removed is its spare, so only B, C and D go back in, before E.
    list.InsertRange(2, {removed.Slots().begin() + 1, removed.Slots().end()});
    EXPECT_EQ(Names(list), (std::vector<std::string>{"", "A", "B", "C", "D", "E"}));
}

TEST(ClubList, RangesOutsideTheListOrBeyondItsSizeChangeNothing)
{
    ClubList list = ListOfNamedClubs({"A", "B"});
    // With spare, A and B (highest index 2): two from 2 runs past the end, slot 0 cannot be
    // removed, and a count of 0 is refused.
    EXPECT_THROW(list.RemoveRange(2, 2), std::out_of_range);
    EXPECT_THROW(list.RemoveRange(0, 1), std::out_of_range);
    EXPECT_THROW(list.RemoveRange(1, 0), std::out_of_range);
    // HighestIndex + 1, here 3, is the last place an insert may go.
    EXPECT_THROW(list.InsertRange(4, {ClubRecord{}}), std::out_of_range);
    // 2 clubs + kMaxClubs − 1 is one over the limit; kMaxClubs − 2 below fills the list exactly.
    EXPECT_THROW(list.InsertRange(1, std::vector<ClubRecord>(kMaxClubs - 1)), ClubListFull);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"", "A", "B"}));
    list.InsertRange(3, std::vector<ClubRecord>(kMaxClubs - 2));
    EXPECT_EQ(list.HighestIndex(), kMaxClubs);
}

TEST(ClubList, ResetDropsEverythingIncludingTheSpareSlot)
{
    ClubList list = ListOfNamedClubs({"A", "B"});
    ClubMeasurements spare;
    spare.ClubName = "spare";
    list.Store(0, spare, {});
    // Reset also clears slot 0's content.
    list.Reset();
    EXPECT_EQ(list.HighestIndex(), 0);
    EXPECT_EQ(list.At(0), ClubRecord{});
}

TEST(ClubList, IndexOutsideTheListIsAnErrorTheCallerSees)
{
    ClubList list = ListOfNamedClubs({"A"});
    EXPECT_THROW(list.Store(2, {}, {}), std::out_of_range);
    // Indexes are signed; −1 is refused like any index past HighestIndex.
    EXPECT_THROW(list.Store(-1, {}, {}), std::out_of_range);
    EXPECT_THROW((void)list.Fetch(2), std::out_of_range);
    EXPECT_THROW(list.Remove(5), std::out_of_range);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"", "A"}));
    ClubList empty;
    // Slot 0 cannot be removed, so a list with only the spare has nothing to remove.
    EXPECT_THROW(empty.Remove(0), std::out_of_range);
    EXPECT_EQ(empty.HighestIndex(), 0);
}

TEST(ClubList, StoreCopiesEveryField)
{
    ClubList list = ListOfNamedClubs({"A"});
    ClubMeasurements club;
    club.ClubNo = "7";
    club.Reserved1 = "reserved text kept";
    club.Mass = 200;
    ClubResults results;
    results.EigenX = 3.5f;
    list.Store(1, club, results);
    // The list keeps its own copy: changing club afterwards leaves the stored "7".
    club.ClubNo = "changed";
    EXPECT_EQ(list.At(1).Measurements.ClubNo, "7");
    EXPECT_EQ(list.At(1).Measurements.Reserved1, "reserved text kept");
    EXPECT_EQ(list.At(1).Results.EigenX, 3.5f);
    EXPECT_EQ(list.Fetch(1).Mass, 200.0f);
}

TEST(ClubList, AppendBeyondTheLimitIsRefusedAndChangesNothing)
{
    ClubList list;
    for (int i = 0; i < kMaxClubs; ++i)
        list.AppendEmpty();
    EXPECT_EQ(list.HighestIndex(), kMaxClubs);
    // Past kMaxClubs, AppendEmpty throws and HighestIndex stays where it was.
    EXPECT_THROW(list.AppendEmpty(), ClubListFull);
    EXPECT_EQ(list.HighestIndex(), kMaxClubs);
}

TEST(ClubList, ReplaceAllRefusesAnEmptyOrOversizedList)
{
    ClubList list = ListOfNamedClubs({"A"});
    // ReplaceAll needs at least the spare slot and at most kMaxClubs + 1 slots; three slots give
    // HighestIndex 2.
    EXPECT_THROW(list.ReplaceAll({}), std::length_error);
    EXPECT_THROW(list.ReplaceAll(std::vector<ClubRecord>(kMaxClubs + 2)), std::length_error);
    EXPECT_EQ(list.HighestIndex(), 1);
    list.ReplaceAll(std::vector<ClubRecord>(3));
    EXPECT_EQ(list.HighestIndex(), 2);
}

} // namespace
} // namespace orv

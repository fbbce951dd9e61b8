// A document's heads' extras by slot: every slot beyond the stored ones
// states nothing, and a run of heads deleted or inserted takes every kind
// of extra with it, so that the heads after it keep their own.
#include "clubs/head_extras.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

// A head whose every extra names `n`.
HeadExtras Named(int n)
{
    HeadExtras head;
    head.type = kHeadTypes[static_cast<std::size_t>(1 + n % 6)];
    head.nominal.emplace().Mass = 200.0 + n;
    head.readings[ReadQuantity::Ixx].head = {2.5 + n};
    head.lot.serial = "S-" + std::to_string(n);
    return head;
}

// The list that holds Named(n) at slot n for each n of `names` (0: none).
HeadExtrasList ListOf(const std::vector<int>& names)
{
    HeadExtrasList list;
    for (std::size_t slot = 0; slot < names.size(); ++slot)
        if (names[slot] != 0)
            list.Set(slot, Named(names[slot]));
    return list;
}

// What each slot holds, as names, as far as `slots`.
std::vector<int> NamesOf(const HeadExtrasList& list, std::size_t slots)
{
    std::vector<int> names;
    for (std::size_t slot = 0; slot < slots; ++slot) {
        int name = 0;
        for (int n = 1; n < 100 && name == 0; ++n)
            if (list.At(slot) == Named(n))
                name = n;
        EXPECT_TRUE(name != 0 || list.At(slot).Empty()) << "slot " << slot;
        names.push_back(name);
    }
    return names;
}

TEST(HeadExtrasList, ASlotBeyondTheStoredOnesStatesNothing)
{
    HeadExtrasList list;
    EXPECT_TRUE(list.At(0).Empty());
    EXPECT_TRUE(list.At(32767).Empty());
    list.Set(3, Named(3));
    EXPECT_EQ(list.At(3), Named(3));
    EXPECT_TRUE(list.At(2).Empty());
    EXPECT_TRUE(list.At(4).Empty());
    EXPECT_EQ(list.Stored().size(), 4u);
    // Nothing stated keeps nothing: the list ends at its last stating head.
    list.Set(3, {});
    EXPECT_TRUE(list.Stored().empty());
    list.Set(9, {});
    EXPECT_TRUE(list.Stored().empty());
}

TEST(HeadExtrasList, EachKindAloneMakesAHeadStateSomething)
{
    HeadExtras typed;
    typed.type = HeadType::Iron;
    HeadExtras nominal;
    nominal.nominal.emplace();
    HeadExtras read;
    read.readings[ReadQuantity::Mass].tare = {0.5};
    HeadExtras lot;
    lot.lot.measuredAt = "2024-03-05";
    for (const HeadExtras& head : {typed, nominal, read, lot}) {
        EXPECT_FALSE(head.Empty());
        HeadExtrasList list;
        list.Set(2, head);
        EXPECT_EQ(list.At(2), head);
        EXPECT_EQ(list.CountStating([](const HeadExtras& h) { return !h.Empty(); }), 1u);
    }
    EXPECT_TRUE(HeadExtras{}.Empty());
}

TEST(HeadExtrasList, ARunErasedOrInsertedMovesTheHeadsAfterIt)
{
    const struct {
        const char* what;
        std::vector<int> before;
        bool erase;
        std::size_t slot;
        std::size_t count;    // erased
        std::vector<int> run; // inserted
        std::vector<int> after;
    } cases[] = {
        {"two erased before a head", {0, 1, 2, 3, 4}, true, 2, 2, {}, {0, 1, 4, 0, 0}},
        {"one erased before a head", {0, 1, 2, 3, 4}, true, 2, 1, {}, {0, 1, 3, 4, 0}},
        {"the last erased", {0, 1, 2, 3, 4}, true, 4, 1, {}, {0, 1, 2, 3, 0}},
        {"erased past the stored", {0, 1, 2}, true, 2, 5, {}, {0, 1, 0, 0}},
        {"erased beyond the stored", {0, 1, 2}, true, 7, 3, {}, {0, 1, 2, 0}},
        {"a run of heads without extras erased", {0, 0, 0, 3}, true, 1, 2, {}, {0, 3, 0, 0}},
        {"two inserted before a head", {0, 1, 4}, false, 2, 0, {2, 3}, {0, 1, 2, 3, 4}},
        {"inserted at the end", {0, 1}, false, 2, 0, {2, 3}, {0, 1, 2, 3}},
        {"inserted beyond the stored", {0, 1}, false, 4, 0, {0, 5}, {0, 1, 0, 0, 0, 5}},
        {"empty heads inserted move the rest", {0, 1, 2}, false, 1, 0, {0, 0}, {0, 0, 0, 1, 2}},
        {"empty heads inserted at the end", {0, 1}, false, 5, 0, {0, 0}, {0, 1, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        HeadExtrasList list = ListOf(c.before);
        if (c.erase) {
            list.Erase(c.slot, c.count);
        } else {
            std::vector<HeadExtras> run;
            for (const int name : c.run)
                run.push_back(name == 0 ? HeadExtras{} : Named(name));
            list.Insert(c.slot, run);
        }
        EXPECT_EQ(NamesOf(list, c.after.size()), c.after) << c.what;
        EXPECT_EQ(list, ListOf(c.after)) << c.what;
        EXPECT_TRUE(list.Stored().empty() || !list.Stored().back().Empty()) << c.what;
    }
}

TEST(HeadExtrasList, TakenHeadsInsertedBackAreTheListAsItWas)
{
    const HeadExtrasList original = ListOf({0, 1, 2, 3, 0, 5, 6});
    const std::vector<int> slots = {2, 3, 4};
    const std::vector<HeadExtras> taken = original.Take(slots);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0], Named(2));
    EXPECT_EQ(taken[1], Named(3));
    EXPECT_TRUE(taken[2].Empty());
    HeadExtrasList list = original;
    list.Erase(2, 3);
    EXPECT_EQ(NamesOf(list, 7), (std::vector<int>{0, 1, 5, 6, 0, 0, 0}));
    list.Insert(2, taken);
    EXPECT_EQ(list, original);
}

TEST(HeadExtrasList, ListsAreEqualWhenEverySlotIs)
{
    HeadExtrasList grown;
    (void)grown.Edit(6); // stored, but stating nothing
    grown.Set(1, Named(1));
    EXPECT_EQ(grown, ListOf({0, 1}));
    EXPECT_EQ(ListOf({0, 1}), grown);
    EXPECT_NE(grown, ListOf({0, 1, 2}));
    EXPECT_NE(ListOf({0, 1, 2}), grown);
    EXPECT_NE(ListOf({0, 2}), ListOf({0, 1}));
    EXPECT_EQ(HeadExtrasList{}, HeadExtrasList{});
}

// Readings written and taken back are none, equal to readings never
// written, whatever places writing them made; and a written one tells two
// heads apart.
TEST(HeadReadings, ReadingsTakenBackEqualNone)
{
    HeadReadings taken;
    taken[ReadQuantity::Izx].tare = {0.25};
    EXPECT_FALSE(taken.Empty());
    EXPECT_NE(taken, HeadReadings{});
    EXPECT_NE(HeadReadings{}, taken);
    taken[ReadQuantity::Izx].tare.clear();
    EXPECT_TRUE(taken.Empty());
    EXPECT_EQ(taken, HeadReadings{});
    EXPECT_EQ(HeadReadings{}, taken);
    const HeadReadings never;
    EXPECT_TRUE(never[ReadQuantity::Mass].Empty());
    HeadReadings other;
    other.otherSetUps["d1"].head = {3};
    EXPECT_NE(other, taken);
}

} // namespace
} // namespace orv

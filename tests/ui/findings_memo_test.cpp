// The notes of the results grid: each row's note is what the computation
// gives for that row's readings, and no edit of the list, announced as the
// table announces it, leaves a row with the note of other readings.
#include "inertia/ellipsoid_of_inertia.h"
#include "tests/inertia/worked_example.h"
#include "ui/main/club_table.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <limits>
#include <vector>

namespace orv::testing {
namespace {

// A document of one club, and the note its row gets.
ui::RowNote NoteOf(const ClubMeasurements& club, const InputUncertainties& u = {})
{
    ClubList list;
    list.AppendEmpty();
    list.Store(1, club, {});
    ui::Document document(list, nullptr);
    ui::ClubTable table(document, nullptr);
    table.SetUncertainties(u);
    return table.Note(0);
}

TEST(FindingsMemo, ChangingAnyReadingGivesThatReadingsFindings)
{
    ClubList list;
    ui::Document document(list, nullptr);
    ui::ClubTable table(document, nullptr);
    table.AppendEmpty();
    const ClubMeasurements sound = WorkedExample();
    for (const MeasuredReal& field : kEnteredReals) {
        table.Store(1, {sound, {}});
        EXPECT_TRUE(table.Note(0).text.isEmpty());
        ClubMeasurements damaged = sound;
        damaged.*field.member = std::numeric_limits<float>::quiet_NaN();
        table.Store(1, {damaged, {}});
        const QString text = table.Note(0).text;
        EXPECT_TRUE(text.contains(QLatin1String(field.name))) << field.name;
        EXPECT_TRUE(table.Note(0).warning) << field.name;
    }
}

TEST(FindingsMemo, GivesTheComputationsSentences)
{
    ClubMeasurements weightless = WorkedExample();
    weightless.Mass = 0;
    weightless.Azimuth = 90; // the grid shows what Calculate would find
    QStringList expected;
    for (const Finding& finding : ComputeEllipsoidOfInertia(AsCalculated(weightless)).Findings)
        expected << QString::fromStdString(finding.text);
    ASSERT_FALSE(expected.isEmpty());
    const ui::RowNote note = NoteOf(weightless);
    // Readings no rigid body gives: the driver rule is not judged, and says so.
    EXPECT_TRUE(note.text.startsWith(expected.join(u'\n') + u'\n')) << note.text.toStdString();
    EXPECT_TRUE(
        note.text.endsWith(QStringLiteral("but the readings are not a rigid body's: undecided.")))
        << note.text.toStdString();
    EXPECT_TRUE(note.text.contains(QStringLiteral("Driver rule (woods only), frame lie-0: ")));
    EXPECT_TRUE(note.warning);
}

// Hints join the findings in a warning; a driver rule's verdict other than
// conforming is told without tinting the row, and follows the instrument's
// uncertainties.
TEST(FindingsMemo, TellsHintsAndVerdicts)
{
    ClubMeasurements slipped = WorkedExample();
    slipped.Izz = 45;
    const ui::RowNote broken = NoteOf(slipped);
    EXPECT_TRUE(broken.warning);
    EXPECT_TRUE(broken.text.contains("I_zz is perhaps ten times too large"))
        << broken.text.toStdString();

    // Twice the worked example's readings, the centre of gravity at the
    // origin: Izc' at 60 degrees is 6.61 kg-cm^2.
    ClubMeasurements heavy = WorkedExample();
    for (float ClubMeasurements::*reading :
         {&ClubMeasurements::Ixx, &ClubMeasurements::Iyy, &ClubMeasurements::Izz,
          &ClubMeasurements::Ixy, &ClubMeasurements::Iyz, &ClubMeasurements::Izx})
        heavy.*reading *= 2;
    heavy.CMx = heavy.CMy = heavy.CMz = 0;
    const ui::RowNote beyond = NoteOf(heavy);
    EXPECT_FALSE(beyond.warning);
    EXPECT_TRUE(beyond.text.endsWith(": nonconforming.")) << beyond.text.toStdString();
    EXPECT_TRUE(NoteOf(WorkedExample()).text.isEmpty());

    // The note the table holds is forgotten with the uncertainties it was
    // taken with.
    ClubList list;
    list.AppendEmpty();
    list.Store(1, heavy, {});
    ui::Document document(list, nullptr);
    ui::ClubTable table(document, nullptr);
    EXPECT_EQ(table.Note(0), beyond);
    table.SetUncertainties({.reading = 10, .readingInPercent = true});
    EXPECT_TRUE(table.Note(0).text.endsWith(": undecided.")) << table.Note(0).text.toStdString();
}

// A head's repeated readings judge its verdict by its own uncertainties:
// readings whose spread is a tenth of each moment make the heavy head's
// verdict undecided, as an instrument of 10 % would; without them it is
// nonconforming again.
TEST(FindingsMemo, AHeadsOwnReadingsJudgeItsVerdict)
{
    ClubMeasurements heavy = WorkedExample();
    HeadReadings spread;
    for (ReadQuantity quantity : kAllReadQuantities) {
        if (!HasTare(quantity))
            continue;
        float& reading = heavy.*FieldOf(quantity);
        reading *= 2;
        // Mean the reading itself, s / sqrt(2) a tenth of it.
        spread[quantity].head = {reading * 0.9, reading * 1.1};
    }
    heavy.CMx = heavy.CMy = heavy.CMz = 0;
    ClubList list;
    list.AppendEmpty();
    list.Store(1, heavy, {});
    ui::Document document(list, nullptr);
    ui::ClubTable table(document, nullptr);
    EXPECT_TRUE(table.Note(0).text.endsWith(": nonconforming."))
        << table.Note(0).text.toStdString();
    table.SetHeadValue(1, &HeadExtras::readings, spread);
    EXPECT_TRUE(table.Note(0).text.endsWith(": undecided.")) << table.Note(0).text.toStdString();
    table.SetHeadValue(1, &HeadExtras::readings, {});
    EXPECT_TRUE(table.Note(0).text.endsWith(": nonconforming."))
        << table.Note(0).text.toStdString();
}

// Rows keep the notes of their own readings when clubs are deleted, added,
// changed, put back and the list started afresh: after each edit, every
// row's note (asked for, so that each is kept for the next edit) is the one
// a fresh document gives its readings.
TEST(FindingsMemo, EachRowGetsTheNoteOfItsOwnReadingsAfterEveryEdit)
{
    const auto with = [](auto change) {
        ClubMeasurements club = WorkedExample();
        change(club);
        return ClubRecord{club, {}};
    };
    const ClubRecord a = with([](ClubMeasurements&) {});
    const ClubRecord b = with([](ClubMeasurements& club) { club.Mass = 0; });
    const ClubRecord c = with([](ClubMeasurements& club) { club.Izz = 45; });
    const ClubRecord d = with([](ClubMeasurements& club) { club.Volume = -1; });
    const ClubRecord e = with([](ClubMeasurements& club) { club.CMx = 100; });
    ClubList list;
    ui::Document document(list, nullptr);
    ui::ClubTable table(document, nullptr);
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"four added",
         [&] {
             for (const ClubRecord* club : {&a, &b, &c, &d}) {
                 table.AppendEmpty();
                 table.Store(list.HighestIndex(), *club);
             }
         }},
        {"b deleted", [&] { table.Remove(2); }},
        {"b back at the front", [&] { table.Insert(1, b); }},
        {"c changed", [&] { table.Store(3, e); }},
        {"c added",
         [&] {
             table.AppendEmpty();
             table.Store(5, c);
         }},
        {"the last deleted", [&] { table.Remove(5); }},
        {"the first deleted", [&] { table.Remove(1); }},
        {"started afresh", [&] { table.ResetList(); }},
        {"two again",
         [&] {
             table.Insert(1, d);
             table.Insert(1, a);
         }},
        {"changed without a word, then shown again",
         [&] {
             list.Store(1, c.Measurements, {});
             table.Refresh();
         }},
    };
    for (const auto& [name, edit] : edits) {
        edit();
        ASSERT_EQ(table.rowCount(), list.HighestIndex()) << name;
        for (int row = 0; row < table.rowCount(); ++row) {
            const ui::RowNote expected = NoteOf(list.At(row + 1).Measurements);
            EXPECT_EQ(table.Note(row), expected) << name << ", row " << row;
        }
        EXPECT_EQ(table.Note(table.rowCount()), ui::RowNote{}) << name;
    }
}

} // namespace
} // namespace orv::testing

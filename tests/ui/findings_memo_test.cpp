// The results grid's memo of findings: it gives what the computation gives,
// and a change in any reading the computation uses is never answered from
// the memo.
#include "inertia/ellipsoid_of_inertia.h"
#include "tests/inertia/worked_example.h"
#include "ui/main/findings_memo.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <limits>
#include <span>
#include <vector>

namespace orv::testing {
namespace {

// The note the memo gives a club as the only row of a document.
ui::RowNote NoteOf(ui::FindingsMemo& memo, const ClubMeasurements& club)
{
    const ClubRecord record{club, {}};
    memo.Update(std::span(&record, 1));
    return memo.NoteAt(0);
}

TEST(FindingsMemo, ChangingAnyReadingGivesThatReadingsFindings)
{
    ui::FindingsMemo memo;
    const ClubMeasurements sound = WorkedExample();
    for (const MeasuredReal& field : kEnteredReals) {
        EXPECT_TRUE(NoteOf(memo, sound).text.isEmpty());
        ClubMeasurements damaged = sound;
        damaged.*field.member = std::numeric_limits<float>::quiet_NaN();
        const QString text = NoteOf(memo, damaged).text;
        EXPECT_TRUE(text.contains(QLatin1String(field.name))) << field.name;
        // The same bits again, NaN included, are the same readings.
        EXPECT_EQ(NoteOf(memo, damaged).text, text) << field.name;
    }
}

TEST(FindingsMemo, GivesTheComputationsSentencesAcrossPasses)
{
    ui::FindingsMemo memo;
    ClubMeasurements weightless = WorkedExample();
    weightless.Mass = 0;
    weightless.Azimuth = 90; // the grid shows what Calculate would find
    QStringList expected;
    for (const Finding& finding : ComputeEllipsoidOfInertia(AsCalculated(weightless)).Findings)
        expected << QString::fromStdString(finding.text);
    ASSERT_FALSE(expected.isEmpty());
    for (int pass = 0; pass < 3; ++pass) {
        const ui::RowNote note = NoteOf(memo, weightless);
        EXPECT_EQ(note.text, expected.join(u'\n')) << pass;
        EXPECT_TRUE(note.warning);
    }
}

// Hints join the findings in a warning; a driver rule's verdict other than
// conforming is told without tinting the row, and follows the instrument's
// uncertainties.
TEST(FindingsMemo, TellsHintsAndVerdicts)
{
    ui::FindingsMemo memo;
    ClubMeasurements slipped = WorkedExample();
    slipped.Izz = 45;
    const ui::RowNote broken = NoteOf(memo, slipped);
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
    const ui::RowNote beyond = NoteOf(memo, heavy);
    EXPECT_FALSE(beyond.warning);
    EXPECT_TRUE(beyond.text.endsWith(": nonconforming.")) << beyond.text.toStdString();
    EXPECT_TRUE(NoteOf(memo, WorkedExample()).text.isEmpty());

    // The note the memo holds is forgotten with the uncertainties it was
    // taken with.
    EXPECT_EQ(NoteOf(memo, heavy), beyond);
    InputUncertainties u;
    u.reading = 10;
    u.readingInPercent = true;
    memo.SetUncertainties(u);
    EXPECT_TRUE(memo.NoteAt(0).text.endsWith(": undecided.")) << memo.NoteAt(0).text.toStdString();
    const ui::RowNote undecided = NoteOf(memo, heavy);
    EXPECT_TRUE(undecided.text.endsWith(": undecided.")) << undecided.text.toStdString();
}

// Rows keep the notes of their own readings when clubs are deleted, added,
// changed or moved far, and readings met twice get the same note.
TEST(FindingsMemo, EachRowGetsTheNoteOfItsOwnReadingsAfterEveryEdit)
{
    const auto with = [](auto change) {
        ClubMeasurements club = WorkedExample();
        change(club);
        return club;
    };
    const ClubMeasurements a = WorkedExample();
    const ClubMeasurements b = with([](ClubMeasurements& club) { club.Mass = 0; });
    const ClubMeasurements c = with([](ClubMeasurements& club) { club.Izz = 45; });
    const ClubMeasurements d = with([](ClubMeasurements& club) { club.Volume = -1; });
    const ClubMeasurements e = with([](ClubMeasurements& club) { club.CMx = 100; });
    const std::vector<std::vector<ClubMeasurements>> documents = {
        {a, b, c, d},    // opened
        {a, c, d},       // b deleted
        {b, a, c, d},    // b back at the front
        {b, a, e, d},    // c changed
        {b, a, e, d, c}, // c added
        {c, d, e, a, b}, // every club moved
        {c, c, b, b},    // readings met twice
        {},
        {d, a},
    };
    ui::FindingsMemo memo;
    ui::FindingsMemo fresh;
    for (std::size_t n = 0; n < documents.size(); ++n) {
        std::vector<ClubRecord> rows;
        for (const ClubMeasurements& club : documents[n])
            rows.push_back({club, {}});
        memo.Update(rows);
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const ui::RowNote expected = NoteOf(fresh, rows[row].Measurements);
            EXPECT_EQ(memo.NoteAt(row).text, expected.text) << n << ", row " << row;
            EXPECT_EQ(memo.NoteAt(row).warning, expected.warning) << n << ", row " << row;
        }
    }
}

} // namespace
} // namespace orv::testing

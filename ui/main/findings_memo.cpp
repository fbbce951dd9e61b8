#include "ui/main/findings_memo.h"

#include "inertia/assessment.h"

#include <QStringList>

#include <bit>
#include <utility>

namespace orv::ui {
namespace {

RowNote NoteOf(const ClubMeasurements& club, const InputUncertainties& uncertainties)
{
    const Assessment assessment = Assess(club, uncertainties, {.hints = true, .rules = true});
    QStringList sentences;
    for (const Finding& finding : assessment.ellipsoid.Findings)
        sentences << QString::fromStdString(finding.text);
    const bool warning = !sentences.isEmpty();
    for (const RepairHint& hint : assessment.hints)
        sentences << QString::fromStdString(hint.text);
    if (assessment.rules->moment.verdict != Verdict::Conforming)
        sentences << QString::fromStdString(MomentRuleSentence(*assessment.rules));
    return {sentences.join(QLatin1Char('\n')), warning};
}

template <typename Readings> Readings ReadingsOf(const ClubMeasurements& club)
{
    Readings readings{};
    for (std::size_t i = 0; i < kEnteredReals.size(); ++i)
        readings[i] = std::bit_cast<std::uint32_t>(club.*kEnteredReals[i].member);
    return readings;
}

template <typename Readings> ClubMeasurements MeasurementsOf(const Readings& readings)
{
    ClubMeasurements club;
    for (std::size_t i = 0; i < kEnteredReals.size(); ++i)
        club.*kEnteredReals[i].member = std::bit_cast<float>(readings[i]);
    return club;
}

} // namespace

void FindingsMemo::Update(std::span<const ClubRecord> clubs)
{
    const std::vector<Row> last = std::exchange(m_rows, std::vector<Row>(clubs.size()));
    for (std::size_t row = 0; row < clubs.size(); ++row) {
        Row& entry = m_rows[row];
        entry.readings = ReadingsOf<Readings>(clubs[row].Measurements);
        // Readings moved further are computed again if shown: cheaper than
        // finding them among 32767 rows.
        for (const std::size_t near : {row, row + 1, row - 1}) {
            if (near < last.size() && last[near].readings == entry.readings) {
                entry.note = last[near].note;
                break;
            }
        }
    }
}

const RowNote& FindingsMemo::NoteAt(std::size_t row)
{
    static const RowNote none;
    if (row >= m_rows.size())
        return none;
    Row& entry = m_rows[row];
    if (!entry.note)
        entry.note = NoteOf(MeasurementsOf(entry.readings), m_uncertainties);
    return *entry.note;
}

void FindingsMemo::SetUncertainties(const InputUncertainties& uncertainties)
{
    if (uncertainties == m_uncertainties)
        return;
    m_uncertainties = uncertainties;
    for (Row& row : m_rows)
        row.note.reset();
}

} // namespace orv::ui

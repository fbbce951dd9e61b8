#include "ui/main/findings_memo.h"

#include "inertia/driver_rules.h"
#include "inertia/ellipsoid_of_inertia.h"
#include "inertia/repair_hints.h"

#include <QStringList>
#include <QtConcurrent/QtConcurrentMap>

#include <bit>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace orv::ui {
namespace {

RowNote NoteOf(const ClubMeasurements& entered, const InputUncertainties& uncertainties)
{
    const ClubMeasurements club = AsCalculated(entered);
    QStringList sentences;
    for (const Finding& finding : ComputeEllipsoidOfInertia(club, ReportTexts::Skip).Findings)
        sentences << QString::fromStdString(finding.text);
    const bool warning = !sentences.isEmpty();
    for (const RepairHint& hint : RepairHintsOf(club))
        sentences << QString::fromStdString(hint.text);
    const DriverRules rules = CheckDriverRules(club, uncertainties);
    if (rules.moment.verdict != Verdict::Conforming)
        sentences << QString::fromStdString(MomentRuleSentence(rules));
    return {sentences.join(QLatin1Char('\n')), warning};
}

template <typename Readings> Readings ReadingsOf(const ClubMeasurements& club)
{
    Readings readings{};
    for (std::size_t i = 0; i < kEnteredReals.size(); ++i)
        readings[i] = std::bit_cast<std::uint32_t>(club.*kEnteredReals[i].member);
    return readings;
}

} // namespace

void FindingsMemo::Update(std::span<const ClubRecord> clubs)
{
    const std::vector<Row> last = std::exchange(m_rows, std::vector<Row>(clubs.size()));
    const auto sameAt = [&last](std::size_t row, const Readings& readings) {
        return row < last.size() && last[row].readings == readings;
    };
    // Where readings stand in the last rows, built only when they moved
    // further than a row.
    struct Hash {
        std::size_t operator()(const Readings& readings) const
        {
            return std::hash<std::string_view>{}(
                std::string_view(reinterpret_cast<const char*>(readings.data()), sizeof(Readings)));
        }
    };
    std::optional<std::unordered_map<Readings, std::size_t, Hash>> anywhere;
    std::vector<std::size_t> unknown;
    for (std::size_t row = 0; row < clubs.size(); ++row) {
        Row& entry = m_rows[row];
        entry.readings = ReadingsOf<Readings>(clubs[row].Measurements);
        std::optional<std::size_t> from;
        for (const std::size_t near : {row, row + 1, row - 1}) {
            if (sameAt(near, entry.readings)) {
                from = near;
                break;
            }
        }
        if (!from && !last.empty()) {
            if (!anywhere) {
                anywhere.emplace();
                for (std::size_t k = 0; k < last.size(); ++k)
                    anywhere->emplace(last[k].readings, k);
            }
            if (const auto found = anywhere->find(entry.readings); found != anywhere->end())
                from = found->second;
        }
        if (from)
            entry.note = last[*from].note;
        else
            unknown.push_back(row);
    }
    const InputUncertainties uncertainties = m_uncertainties;
    QtConcurrent::blockingMap(unknown, [this, clubs, &uncertainties](std::size_t& row) {
        m_rows[row].note = NoteOf(clubs[row].Measurements, uncertainties);
    });
}

void FindingsMemo::SetUncertainties(const InputUncertainties& uncertainties)
{
    if (uncertainties == m_uncertainties)
        return;
    m_uncertainties = uncertainties;
    m_rows.clear();
}

} // namespace orv::ui

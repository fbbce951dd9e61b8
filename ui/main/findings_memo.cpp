/*
 * Caches one optional note per row of the club list. NoteAt fills a note the first time it is
 * asked for it. The Rows* calls, Reset, Forget and a changed set of uncertainties turn entries
 * back to empty ones. NoteOf builds a note by assessing one club with hints and rules but without
 * the whole computation, then joins the ellipsoid's findings, the repair hints and any
 * non-conforming moment rule sentence, one to a line. The vector's size follows the list's
 * HighestIndex, and NoteAt resets it whenever the two differ.
 */
#include "ui/main/findings_memo.h"

#include "inertia/assessment.h"
#include "inertia/readings.h"
#include "inertia/tensor_fit.h"

#include <QStringList>

#include <algorithm>

namespace orv::ui {
namespace {

RowNote NoteOf(const ClubMeasurements& club, const InputUncertainties& uncertainties,
               const MeasuringFrame& frame, HeadType type, const DecisionRule& decision)
{
    const Assessment assessment = Assess(club, uncertainties,
                                         {.wholeComputation = false,
                                          .hints = true,
                                          .rules = true,
                                          .frame = frame,
                                          .headType = type});
    QStringList sentences;
    for (const Finding& finding : assessment.ellipsoid.Findings)
        sentences << QString::fromStdString(finding.text);
    // Only the ellipsoid's findings make the note a warning; hints and a rule verdict are added
    // after this test, so a note holding only those stays untinted.
    const bool warning = !sentences.isEmpty();
    for (const RepairHint& hint : assessment.hints)
        sentences << QString::fromStdString(hint.text);
    const DriverRules rules = DecidedBy(decision, *assessment.rules);
    if (rules.moment.verdict != Verdict::Conforming)
        sentences << QString::fromStdString(MomentRuleSentence(rules));
    return {sentences.join(QLatin1Char('\n')), warning};
}

} // namespace

FindingsMemo::FindingsMemo(const Document& document)
    : m_document(document)
{
    Reset();
}

const RowNote& FindingsMemo::NoteAt(int row)
{
    // Rows out of range get this shared empty note, so the caller always receives a reference to a
    // live object.
    static const RowNote none;
    const ClubList& clubs = m_document.Clubs();
    // Row r stands for slot r+1, so the valid rows run from 0 to HighestIndex-1.
    if (row < 0 || row >= clubs.HighestIndex())
        return none;
    // A list changed without a word to the table is at least not read
    // beyond its notes.
    if (m_notes.size() != static_cast<std::size_t>(clubs.HighestIndex()))
        Reset();
    // The returned reference points into the vector and lasts only until a later insert, erase or
    // assign moves its entries.
    std::optional<RowNote>& note = m_notes[static_cast<std::size_t>(row)];
    const HeadExtras& head = m_document.HeadAt(row + 1);
    if (!note)
        note = NoteOf(clubs.At(row + 1).Measurements,
                      WithFittedReadings(m_uncertainties, head.readings, m_document.Fixture()),
                      m_document.Frame(), head.type, m_document.Decision());
    return *note;
}

void FindingsMemo::RowsInserted(int first, int last)
{
    // The position is clamped, so an announcement past the end appends. A run with last before
    // first inserts nothing. Example: first 3, last 5 puts three empty notes before the old index
    // 3.
    const auto at = m_notes.begin() + std::clamp<std::ptrdiff_t>(first, 0, std::ssize(m_notes));
    m_notes.insert(at, static_cast<std::size_t>(std::max(last - first + 1, 0)), std::nullopt);
}

void FindingsMemo::RowsRemoved(int first, int last)
{
    const std::ptrdiff_t size = std::ssize(m_notes);
    // Both ends are clamped to the vector, so a run past its end removes only what exists; last+1
    // makes the run include last.
    m_notes.erase(m_notes.begin() + std::clamp<std::ptrdiff_t>(first, 0, size),
                  m_notes.begin() + std::clamp<std::ptrdiff_t>(last + 1, 0, size));
}

void FindingsMemo::RowsChanged(int first, int last)
{
    const std::ptrdiff_t size = std::ssize(m_notes);
    // The size stays the same; only the named rows are marked as not yet computed.
    std::fill(m_notes.begin() + std::clamp<std::ptrdiff_t>(first, 0, size),
              m_notes.begin() + std::clamp<std::ptrdiff_t>(last + 1, 0, size), std::nullopt);
}

void FindingsMemo::Reset()
{
    // Every note is emptied and the vector is sized to the list as it stands now.
    m_notes.assign(static_cast<std::size_t>(m_document.Clubs().HighestIndex()), std::nullopt);
}

void FindingsMemo::SetUncertainties(const InputUncertainties& uncertainties)
{
    // An equal set keeps every note already computed.
    if (uncertainties == m_uncertainties)
        return;
    m_uncertainties = uncertainties;
    Forget();
}

void FindingsMemo::Forget() { std::fill(m_notes.begin(), m_notes.end(), std::nullopt); }

} // namespace orv::ui

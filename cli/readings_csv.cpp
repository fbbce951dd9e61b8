// The readings CSV is checked whole before anything of the document
// changes, so that a wrong line leaves the document and the output file as
// they were.
#include "cli/readings_csv.h"

#include "cli/club_csv.h"
#include "cli/csv.h"
#include "inertia/readings.h"
#include "inertia/tensor_fit.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

namespace orv::cli {
namespace {

[[noreturn]] void Fail(int line, const std::string& problem)
{
    throw ReadingsCsvError("line " + std::to_string(line) + ": " + problem);
}

// A reading: a finite number a club record's single can hold, and not
// one it would hold as 0 when it is not 0.
double ReadValue(std::string_view field, int line)
{
    std::string_view text = TrimmedOfSpaces(field);
    if (text.starts_with('+') && !text.substr(1).starts_with('-'))
        text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool whole = !text.empty() && result.ptr == text.data() + text.size();
    if (!whole || (result.ec != std::errc{} && result.ec != std::errc::result_out_of_range))
        Fail(line, "Value " + QuotedField(field) + " is not a finite number");
    // Beyond a double on either side: the text is as good as infinite, or
    // as small as a number that is not 0 can be.
    if (result.ec == std::errc::result_out_of_range)
        value = std::strtod(std::string(text).c_str(), nullptr) == 0
                    ? std::numeric_limits<double>::denorm_min()
                    : std::numeric_limits<double>::infinity();
    if (const std::optional<std::string> why = WhyReadingIsRefused(value))
        Fail(line, "Value " + QuotedField(field) + " " + *why);
    return value;
}

// The heads by their ClubNo, made once for all readings: a session of a
// hundred thousand readings of thousands of heads is matched in no longer
// than it is read.
class HeadsByNumber {
public:
    explicit HeadsByNumber(const Document& document)
    {
        for (std::size_t slot = 1; slot < document.Slots.size(); ++slot) {
            const auto [at, added] = m_slots.try_emplace(document.Slots[slot].Measurements.ClubNo,
                                                         slot);
            if (!added)
                at->second = kSeveral;
        }
    }

    // The slot of the head whose ClubNo is `number`; the CSV cannot tell
    // two heads of one number apart.
    [[nodiscard]] std::size_t SlotOf(const std::string& number, int line) const
    {
        const auto found = m_slots.find(number);
        if (found == m_slots.end())
            Fail(line, "ClubNo " + QuotedField(number) + " is no head of the document");
        if (found->second == kSeveral)
            Fail(line, "ClubNo " + QuotedField(number) + " is the number of more than one head");
        return found->second;
    }

private:
    static constexpr std::size_t kSeveral = 0; // slot 0 is no head
    std::unordered_map<std::string, std::size_t> m_slots;
};

struct Session {
    QuantityReadings readings;
    int firstLine = 0;
};
// A head's slot and what was read: a quantity's name (a standard set-up's
// readings are its moment's, Ixx for x) or one of the fixture's own
// set-ups'.
using SessionKey = std::pair<std::size_t, std::string>;

// The Quantity column's name as the session's key, or nothing when it names
// neither a quantity nor a set-up of the fixture.
std::optional<std::string> ReadName(const std::string& name, std::span<const SetUp> fixture)
{
    if (ParseReadQuantity(name))
        return name;
    if (const std::optional<ReadQuantity> standard = StandardSetUpQuantity(name))
        return std::string(ReadQuantityName(*standard));
    if (FindSetUp(fixture, name) != nullptr)
        return name;
    return std::nullopt;
}

std::string SetUpNames(std::span<const SetUp> fixture)
{
    std::string names;
    for (const SetUp& setUp : fixture)
        names += (names.empty() ? "" : ", ") + setUp.name;
    return names;
}

std::map<SessionKey, Session> ReadSessions(const Document& document, std::span<const SetUp> fixture,
                                           std::string_view csv)
{
    const std::vector<std::string> header = {"ClubNo", "Quantity", "Kind", "Value"};
    std::vector<CsvRow> rows;
    try {
        rows = ParseCsvWithHeader(csv, header);
    } catch (const CsvSyntaxError& error) {
        Fail(error.line(), error.what());
    }
    std::map<SessionKey, Session> sessions;
    const HeadsByNumber heads(document);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        if (row.fields.size() != header.size())
            Fail(row.line, "has " + std::to_string(row.fields.size())
                               + " fields; a reading has 4: " + kReadingsCsvHeader);
        const std::size_t slot = heads.SlotOf(row.fields[0], row.line);
        const std::optional<std::string> quantity = ReadName(row.fields[1], fixture);
        if (!quantity)
            Fail(row.line, "Quantity " + QuotedField(row.fields[1])
                               + " is none of Mass, CMx, CMy, CMz, Ixx, Iyy, Izz, Ixy, Iyz, Izx"
                               + " and no set-up of the fixture (" + SetUpNames(fixture) + ")");
        const std::string& kind = row.fields[2];
        if (kind != "head" && kind != "tare")
            Fail(row.line, "Kind " + QuotedField(kind) + " is neither head nor tare");
        const std::optional<ReadQuantity> read = ParseReadQuantity(*quantity);
        if (kind == "tare" && read && !HasTare(*read))
            Fail(row.line, "a tare is read only for the six moments, not for " + row.fields[1]);
        const double value = ReadValue(row.fields[3], row.line);
        Session& session = sessions[{slot, *quantity}];
        if (session.firstLine == 0)
            session.firstLine = row.line;
        (kind == "head" ? session.readings.head : session.readings.tare).push_back(value);
    }
    for (const auto& [key, session] : sessions) {
        const std::string what = key.second + " of ClubNo "
                                 + QuotedField(document.Slots[key.first].Measurements.ClubNo);
        const std::optional<double> taken = ValueTaken(session.readings);
        if (!taken)
            Fail(session.firstLine, what + " has tare readings but no reading of the head");
        // Each reading a single holds, their difference perhaps not.
        if (!(std::fabs(*taken) <= FLT_MAX))
            Fail(session.firstLine, what + " has a value taken beyond the single-precision range");
    }
    return sessions;
}

} // namespace

void TakeReadings(Document& document, std::string_view csv)
{
    const std::vector<SetUp> fixture = FixtureOf(document.Extras);
    const std::map<SessionKey, Session> sessions = ReadSessions(document, fixture, csv);
    // Each head named with the CSV's readings in place of its own, and its
    // values taken, before anything of the document changes: a head whose
    // set-ups cannot determine the tensor leaves it as it was.
    struct Taken {
        HeadReadings readings;
        ClubMeasurements values;
        int firstLine = 0;
    };
    std::map<std::size_t, Taken> heads;
    for (const auto& [key, session] : sessions) {
        const auto [at, added] = heads.try_emplace(key.first);
        if (added)
            at->second = {document.Extras.Heads.At(key.first).readings,
                          document.Slots[key.first].Measurements, session.firstLine};
        at->second.firstLine = std::min(at->second.firstLine, session.firstLine);
        HeadReadings& readings = at->second.readings;
        if (const std::optional<ReadQuantity> quantity = ParseReadQuantity(key.second))
            readings[*quantity] = session.readings;
        else
            readings.otherSetUps[key.second] = session.readings;
    }
    for (auto& [slot, taken] : heads)
        if (const std::optional<FitRefusal> refusal = TakeHeadValues(taken.readings, fixture, {},
                                                                     taken.values))
            Fail(taken.firstLine, "ClubNo \"" + taken.values.ClubNo + "\": " + refusal->why);
    for (auto& [slot, taken] : heads) {
        document.Extras.Heads.Edit(slot).readings = std::move(taken.readings);
        ClubRecord& club = document.Slots[slot];
        club.Measurements = std::move(taken.values);
        club.Results = ResultsAsCalculated(club.Measurements);
    }
}

} // namespace orv::cli

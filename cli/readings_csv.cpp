// The readings CSV is checked whole before anything of the document
// changes, so that a wrong line leaves the document and the output file as
// they were.
#include "cli/readings_csv.h"

#include "cli/club_csv.h"
#include "cli/csv.h"
#include "inertia/readings.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <set>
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
    if (const std::optional<std::string> why = WhyReadingTextIsRefused(value))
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
using SessionKey = std::pair<std::size_t, ReadQuantity>;

std::map<SessionKey, Session> ReadSessions(const Document& document, std::string_view csv)
{
    std::vector<CsvRow> rows;
    try {
        rows = ParseCsv(csv);
    } catch (const CsvSyntaxError& error) {
        Fail(error.line(), error.what());
    }
    if (rows.empty())
        Fail(1, std::string("the header ") + kReadingsCsvHeader + " is missing");
    const std::vector<std::string> header = {"ClubNo", "Quantity", "Kind", "Value"};
    if (rows[0].fields != header)
        Fail(rows[0].line, std::string("the header must be ") + kReadingsCsvHeader);
    std::map<SessionKey, Session> sessions;
    const HeadsByNumber heads(document);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        if (row.fields.size() != header.size())
            Fail(row.line, "has " + std::to_string(row.fields.size())
                               + " fields; a reading has 4: " + kReadingsCsvHeader);
        const std::size_t slot = heads.SlotOf(row.fields[0], row.line);
        const std::optional<ReadQuantity> quantity = ParseReadQuantity(row.fields[1]);
        if (!quantity)
            Fail(row.line, "Quantity " + QuotedField(row.fields[1])
                               + " is none of Mass, CMx, CMy, CMz, Ixx, Iyy, Izz, Ixy, Iyz, Izx");
        const std::string& kind = row.fields[2];
        if (kind != "head" && kind != "tare")
            Fail(row.line, "Kind " + QuotedField(kind) + " is neither head nor tare");
        if (kind == "tare" && !HasTare(*quantity))
            Fail(row.line, "a tare is read only for the six moments, not for " + row.fields[1]);
        const double value = ReadValue(row.fields[3], row.line);
        Session& session = sessions[{slot, *quantity}];
        if (session.firstLine == 0)
            session.firstLine = row.line;
        (kind == "head" ? session.readings.head : session.readings.tare).push_back(value);
    }
    for (const auto& [key, session] : sessions) {
        const std::string what = std::string(ReadQuantityName(key.second)) + " of ClubNo "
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
    const std::map<SessionKey, Session> sessions = ReadSessions(document, csv);
    std::vector<HeadReadings>& all = document.Extras.Readings;
    std::set<std::size_t> named;
    for (const auto& [key, session] : sessions) {
        all.resize(std::max(all.size(), key.first + 1));
        all[key.first][key.second] = session.readings;
        named.insert(key.first);
    }
    for (std::size_t slot : named) {
        ClubRecord& club = document.Slots[slot];
        TakeValues(all[slot], club.Measurements);
        club.Results = ResultsAsCalculated(club.Measurements);
    }
}

} // namespace orv::cli

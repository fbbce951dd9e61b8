// What a workbook holds beside the heads, each value checked as the
// window and orv-calc check it.
#include "workbook/internal/extras_reader.h"

#include "workbook/internal/row_values.h"
#include "workbook/internal/schema.h"

#include <algorithm>
#include <bit>
#include <string_view>

namespace orv::workbook_internal {
namespace {

std::optional<NominalTolerance> ToleranceAt(sqlite3_stmt* row, int column, const Place& place)
{
    // The percent flag sits in the column after the amount and is read before the amount is tested
    // for NULL, so a NULL amount still has its flag column read; a NULL amount then means no
    // tolerance, and an amount of exactly 0 is accepted.
    const bool percent = IntegerAt(row, column + 1, place) != 0;
    if (sqlite3_column_type(row, column) == SQLITE_NULL)
        return std::nullopt;
    const double amount = FiniteAt(row, column, place);
    if (amount < 0)
        FailDamaged(place.name, place.Text() + " is a tolerance below 0");
    return NominalTolerance{amount, percent};
}

// Appends a reading to its kind's list, which must grow 0, 1, 2, ... in
// order.
void AppendReading(QuantityReadings& readings, std::string_view kind, std::int64_t position,
                   double value, const Place& place)
{
    // Any kind other than kHeadKind is appended to the tare list.
    std::vector<double>& list = kind == kHeadKind ? readings.head : readings.tare;
    // Each query orders rows by position within a kind, so one list's positions must come as 0, 1,
    // 2, ... with no gap or repeat: positions 0, 1, 3 fail on the third row, which names position
    // 3 where 2 belongs.
    if (position != static_cast<std::int64_t>(list.size()))
        FailDamaged(place.name, place.Text() + " has a reading at position "
                                    + std::to_string(position) + " where position "
                                    + std::to_string(list.size()) + " belongs");
    list.push_back(value);
}

} // namespace

void ReadHeadTypes(sqlite3* database, const std::string& name, std::int64_t heads,
                   HeadExtrasList& into)
{
    // Slot 0, the spare slot, is refused below, as is any slot at or beyond heads, the count of
    // head records read.
    Rows rows(database, "SELECT slot, type FROM head_types ORDER BY slot", name);
    while (rows.Next()) {
        const std::int64_t slot = IntegerAt(rows.get(), 0, {name, -1, "a head type's slot"});
        const std::string text(BytesAt(rows.get(), 1, {name, slot, "type"}));
        const std::optional<HeadType> type = ParseHeadType(text);
        // A stored type of Unspecified is refused as well as a text that does not parse, so every
        // row names one of the listed types for a real head.
        if (slot < 1 || slot >= heads || !type || *type == HeadType::Unspecified)
            FailDamaged(name, "holds a head type \"" + text + "\" for slot " + std::to_string(slot)
                                  + ", which is no head of type wood, hybrid, iron, wedge,"
                                    " putter or other");
        into.Edit(static_cast<std::size_t>(slot)).type = *type;
    }
}

void ReadNominals(sqlite3* database, const std::string& name, std::int64_t heads,
                  HeadExtrasList& into)
{
    // The column numbers below assume kNominalColumns lists the slot, the mass, the centre's
    // values from column 2, the tensor's from column 5, and then three pairs of a tolerance amount
    // and its percent flag at 11 and 12, 13 and 14, 15 and 16.
    Rows rows(database, std::string("SELECT ") + kNominalColumns + " FROM nominals ORDER BY slot",
              name);
    while (rows.Next()) {
        sqlite3_stmt* row = rows.get();
        const std::int64_t slot = IntegerAt(row, 0, {name, -1, "a nominal's slot"});
        if (slot < 1 || slot >= heads)
            FailDamaged(name,
                        "holds a nominal for slot " + std::to_string(slot) + ", which is no head");
        const Place place{name, slot, "nominal"};
        HeadNominal nominal;
        nominal.Mass = FiniteAt(row, 1, place);
        for (std::size_t i = 0; i < nominal.CM.size(); ++i)
            nominal.CM[i] = FiniteAt(row, static_cast<int>(2 + i), place);
        for (std::size_t i = 0; i < nominal.Tensor.size(); ++i)
            nominal.Tensor[i] = FiniteAt(row, static_cast<int>(5 + i), place);
        nominal.TolMass = ToleranceAt(row, 11, place);
        nominal.TolCM = ToleranceAt(row, 13, place);
        nominal.TolT = ToleranceAt(row, 15, place);
        // The nominal is built whole before it is stored, so a row that fails stores none of it.
        into.Edit(static_cast<std::size_t>(slot)).nominal = nominal;
    }
}

void ReadHeadReadings(sqlite3* database, const std::string& name, std::int64_t heads,
                      HeadExtrasList& all)
{
    // The ordering gives each slot, quantity and kind its readings by ascending position, which
    // AppendReading requires.
    Rows rows(database,
              "SELECT slot, quantity, kind, position, value FROM head_readings"
              " ORDER BY slot, quantity, kind, position",
              name);
    while (rows.Next()) {
        sqlite3_stmt* row = rows.get();
        const std::int64_t slot = IntegerAt(row, 0, {name, -1, "a reading's slot"});
        const std::string quantityName(BytesAt(row, 1, {name, slot, "quantity"}));
        const std::string kind(BytesAt(row, 2, {name, slot, "kind"}));
        const std::optional<ReadQuantity> quantity = ParseReadQuantity(quantityName);
        // A reading is refused for a slot that is no head, an unknown quantity, a kind other than
        // head or tare, or a tare of a quantity that has none.
        if (slot < 1 || slot >= heads || !quantity || (kind != kHeadKind && kind != kTareKind)
            || (kind == kTareKind && !HasTare(*quantity)))
            FailDamaged(name, "holds a reading of " + quantityName + " (" + kind + ") for slot "
                                  + std::to_string(slot) + ", which no head can have");
        // The description is kept in a named local so that the pointer taken by c_str stays valid
        // for the Place through the AppendReading call below.
        const std::string readingsOf = "a reading of " + quantityName + " (" + kind + ")";
        const Place place{name, slot, readingsOf.c_str()};
        AppendReading(all.Edit(static_cast<std::size_t>(slot)).readings[*quantity], kind,
                      IntegerAt(row, 3, place), ReadingAt(row, 4, place), place);
    }
}

std::vector<SetUp> ReadSetUps(sqlite3* database, const std::string& name)
{
    // The standard set-ups lead the list so that SetUpFault judges each stored set-up against them
    // and against the ones read before it; they are removed again before returning.
    std::vector<SetUp> fixture = StandardFixture();
    Rows rows(database, "SELECT name, nx, ny, nz FROM setups ORDER BY position", name);
    while (rows.Next()) {
        const Place place{name, -1, "a set-up"};
        SetUp setUp{std::string(BytesAt(rows.get(), 0, place)), {}};
        for (int i = 0; i < 3; ++i)
            setUp.direction[static_cast<std::size_t>(i)] = ReadingAt(rows.get(), i + 1, place);
        // Checked on a copy: the stored direction comes back to the bit.
        SetUp normalised = setUp;
        // A stored set-up may not take the name of a standard one.
        if (StandardSetUpQuantity(setUp.name))
            FailDamaged(name, "holds the standard set-up " + setUp.name + " as one of its own");
        if (const std::optional<std::string> fault = SetUpFault(fixture, normalised))
            FailDamaged(name, "holds a set-up that cannot be: " + *fault);
        fixture.push_back(std::move(setUp));
    }
    // Removing the first kStandardSetUps entries leaves only the workbook's own set-ups, in their
    // stored position order.
    fixture.erase(fixture.begin(), fixture.begin() + kStandardSetUps);
    return fixture;
}

void ReadSetUpReadings(sqlite3* database, const std::string& name, std::int64_t heads,
                       const std::vector<SetUp>& setUps, HeadExtrasList& all)
{
    Rows rows(database,
              "SELECT slot, setup, kind, position, value FROM setup_readings"
              " ORDER BY slot, setup, kind, position",
              name);
    while (rows.Next()) {
        sqlite3_stmt* row = rows.get();
        const std::int64_t slot = IntegerAt(row, 0, {name, -1, "a reading's slot"});
        const std::string setUp(BytesAt(row, 1, {name, slot, "set-up"}));
        const std::string kind(BytesAt(row, 2, {name, slot, "kind"}));
        // setUps holds only the workbook's own set-ups, so a reading named for a standard set-up
        // or for an unknown one is refused here.
        if (slot < 1 || slot >= heads || FindSetUp(setUps, setUp) == nullptr
            || (kind != kHeadKind && kind != kTareKind))
            FailDamaged(name, "holds a reading on set-up " + setUp + " for slot "
                                  + std::to_string(slot) + ", which no head can have");
        const Place place{name, slot, "readings"};
        // Head and tare readings of one set-up share one entry, keyed by the set-up's name, and
        // are split by kind in AppendReading.
        AppendReading(all.Edit(static_cast<std::size_t>(slot)).readings.otherSetUps[setUp], kind,
                      IntegerAt(row, 3, place), ReadingAt(row, 4, place), place);
    }
}

std::optional<CalibrationCheck> ReadCalibration(sqlite3* database, const std::string& name)
{
    Rows reference(database, "SELECT certificate, certificate_uncertainty FROM calibration", name);
    // No calibration row means the workbook has no reference body, and the readings table is then
    // not read at all.
    if (!reference.Next())
        return std::nullopt;
    CalibrationCheck check;
    check.certificate = FiniteBitsAt(reference.get(), 0, {name, -1, "the certificate's moment"});
    check.certificateUncertainty = FiniteBitsAt(reference.get(), 1,
                                                {name, -1, "the certificate's uncertainty"});
    if (check.certificateUncertainty < 0)
        FailDamaged(name, "the certificate's uncertainty is below 0");
    // Exactly one row is allowed: a second one fails rather than being ignored.
    if (reference.Next())
        FailDamaged(name, "holds more than one reference body");
    // Rows are ordered by kind and then position, so each kind's positions arrive ascending for
    // AppendReading.
    Rows rows(database,
              "SELECT kind, position, value FROM calibration_readings ORDER BY kind, position",
              name);
    while (rows.Next()) {
        const Place place{name, -1, "a reading of the reference body"};
        const std::string kind(BytesAt(rows.get(), 0, place));
        AppendReading(check.readings, kind, IntegerAt(rows.get(), 1, place),
                      ReadingAt(rows.get(), 2, place), place);
    }
    return check;
}

void ReadLots(sqlite3* database, const std::string& name, std::int64_t heads,
              WorkbookExtras& extras)
{
    Rows rows(database, "SELECT slot, lot, serial, measured_at FROM head_lots ORDER BY slot", name);
    while (rows.Next()) {
        const std::int64_t slot = IntegerAt(rows.get(), 0, {name, -1, "a lot's slot"});
        if (slot < 1 || slot >= heads)
            FailDamaged(name,
                        "holds a lot for slot " + std::to_string(slot) + ", which is no head");
        HeadLot lot{std::string(BytesAt(rows.get(), 1, {name, slot, "lot"})),
                    std::string(BytesAt(rows.get(), 2, {name, slot, "serial"})),
                    std::string(BytesAt(rows.get(), 3, {name, slot, "measured_at"}))};
        // A lot name over kMaxLotCharacters is refused; an empty time of measurement is allowed,
        // and any other must be one MeasuredAtSeconds accepts.
        if (!LotNameFits(lot.lot))
            FailDamaged(name, "holds a lot name of more than " + std::to_string(kMaxLotCharacters)
                                  + " characters for slot " + std::to_string(slot));
        if (!lot.measuredAt.empty() && !MeasuredAtSeconds(lot.measuredAt))
            FailDamaged(name, "holds a time of measurement \"" + lot.measuredAt + "\" for slot "
                                  + std::to_string(slot) + ", which is not one of ISO 8601");
        extras.Heads.Edit(static_cast<std::size_t>(slot)).lot = std::move(lot);
    }
    Rows rule(database, "SELECT rule FROM decision_rule", name);
    // Only the first row of decision_rule is read; with none, Decision keeps the value it had.
    if (rule.Next())
        extras.Decision = BytesAt(rule.get(), 0, {name, -1, "the decision rule"});
}

WorkbookExtras ReadExtras(sqlite3* database, const std::string& name)
{
    WorkbookExtras extras;
    Rows document(database, "SELECT frame, notes FROM document", name);
    // With no document row, Frame and Notes keep their defaults; with more than one, the file is
    // refused.
    if (document.Next()) {
        extras.Frame = BytesAt(document.get(), 0, {name, -1, "the document's frame"});
        extras.Notes = BytesAt(document.get(), 1, {name, -1, "the document's notes"});
        if (document.Next())
            FailDamaged(name, "holds more than one document row");
    }
    Rows u(database,
           "SELECT mass, centre, reading, reading_in_percent, volume, lie_angle"
           " FROM instrument_uncertainties",
           name);
    if (u.Next()) {
        // Each uncertainty is stored as an integer holding the bits of a double; casting to
        // uint64_t keeps those bits and bit_cast turns them back, so the value returns exactly, a
        // negative integer giving a double with its sign bit set.
        const auto value = [&](int column, const char* what) {
            return std::bit_cast<double>(
                static_cast<std::uint64_t>(IntegerAt(u.get(), column, {name, -1, what})));
        };
        StoredUncertainties inputs;
        inputs.Mass = value(0, "the uncertainty of the mass");
        inputs.Centre = value(1, "the uncertainty of the centre of mass");
        inputs.Reading = value(2, "the uncertainty of the readings");
        // reading_in_percent is a plain integer flag, not a double's bits: any value other than 0
        // means percent.
        inputs.ReadingInPercent = IntegerAt(u.get(), 3,
                                            {name, -1, "the uncertainties' reading_in_percent"})
                                  != 0;
        inputs.Volume = value(4, "the uncertainty of the volume");
        inputs.LieAngle = value(5, "the uncertainty of the lie angle");
        // Uncertainties is set only when the table has a row; otherwise it keeps its default.
        extras.Uncertainties = inputs;
        if (u.Next())
            FailDamaged(name, "holds more than one row of instrument uncertainties");
    }
    return extras;
}

} // namespace orv::workbook_internal

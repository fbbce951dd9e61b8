// Reading the heads of a workbook of versions 1 to 4, a column per field,
// into the club data file's records.
#include "workbook/internal/legacy_reader.h"

#include "clubs/club_file.h"

#include <array>

namespace orv::workbook_internal {
namespace {

// The heads' columns before version 5, in the order of StoredFields:
// texts, then reals.
constexpr std::array<const char*, 5> kTextColumns = {"ClubNo", "ClubName", "PictureName",
                                                     "Reserved1", "Reserved2"};
// kRealColumns counts both groups of reals, and RealColumn maps one index across them.
constexpr std::size_t kRealColumns = kMeasuredRealsInFileOrder.size() + kResultReals.size();

const char* RealColumn(std::size_t i)
{
    // An index below the measured count names a measured real; beyond it the index is shifted, so
    // with m measured reals, index m + 2 names kResultReals[2].
    return i < kMeasuredRealsInFileOrder.size()
               ? kMeasuredRealsInFileOrder[i].name
               : kResultReals[i - kMeasuredRealsInFileOrder.size()].name;
}

std::string HeadColumnList()
{
    // The list starts with slot, so in ReadHeadFields column 0 is the slot, columns 1 to 5 the
    // texts, and the reals follow from column 6.
    std::string list = "slot";
    for (const char* text : kTextColumns)
        list += std::string(", ") + text;
    for (std::size_t i = 0; i < kRealColumns; ++i)
        list += std::string(", ") + RealColumn(i);
    return list;
}

} // namespace

std::int64_t ReadHeadFields(sqlite3* database, const std::string& name, HeadsSink& sink)
{
    Rows rows(database, "SELECT " + HeadColumnList() + " FROM heads ORDER BY slot", name);
    std::string record;
    // expected is the slot the next row should carry, handed to CheckSlot, and at the end the
    // number of heads read.
    std::int64_t expected = 0;
    StoredFields fields;
    while (rows.Next()) {
        sqlite3_stmt* row = rows.get();
        const std::int64_t slot = IntegerAt(row, 0, {name, -1, "a head's slot"});
        CheckSlot(name, slot, expected);
        int column = 1;
        for (std::size_t t = 0; t < kTextColumns.size(); ++t, ++column) {
            const Place place{name, slot, kTextColumns[t]};
            fields.texts[t] = BytesAt(row, column, place);
            // A text longer than a club record can hold is refused, not cut.
            if (fields.texts[t].size() > kMaxStoredTextBytes)
                FailDamaged(name, place.Text() + " is " + std::to_string(fields.texts[t].size())
                                      + " bytes long; a club record holds at most "
                                      + std::to_string(kMaxStoredTextBytes));
        }
        for (std::size_t r = 0; r < kRealColumns; ++r, ++column)
            fields.reals[r] = SingleBitsAt(row, column, {name, slot, RealColumn(r)});
        // record and fields are reused across rows; record is cleared so each call hands the sink
        // one row's bytes only, and every entry of fields is overwritten before it is used.
        record.clear();
        AppendStoredFields(record, fields);
        sink.Take(std::as_bytes(std::span(record)));
        ++expected;
    }
    if (expected == 0)
        FailDamaged(name, "holds no heads, not even the spare slot 0");
    return expected;
}

} // namespace orv::workbook_internal

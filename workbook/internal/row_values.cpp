// The checks of a workbook's values as they are taken from a row.
#include "workbook/internal/row_values.h"

#include "clubs/club_list.h"
#include "clubs/head_readings.h"

#include <bit>
#include <cmath>
#include <optional>

namespace orv::workbook_internal {

// Values are taken through
// sqlite3_value, one call to the statement per column (a fifth of the
// reading's time against two).
std::string_view BytesAt(sqlite3_stmt* row, int column, const Place& place)
{
    // Any type other than BLOB or TEXT (NULL, INTEGER, FLOAT) is refused, so no number is ever
    // turned into text here.
    sqlite3_value* value = sqlite3_column_value(row, column);
    const int type = sqlite3_value_type(value);
    if (type != SQLITE_BLOB && type != SQLITE_TEXT)
        FailDamaged(place.name, place.Text() + " is not a text (a BLOB of its bytes)");
    // The size is read after the pointer so that it counts the bytes of the form that
    // sqlite3_value_blob returned.
    const void* data = sqlite3_value_blob(value);
    const int size = sqlite3_value_bytes(value);
    // A zero-length value comes back as a null pointer; it becomes an empty view, so an empty text
    // is accepted rather than refused.
    return data == nullptr
               ? std::string_view()
               : std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::int64_t IntegerAt(sqlite3_stmt* row, int column, const Place& place)
{
    sqlite3_value* value = sqlite3_column_value(row, column);
    // The type is checked strictly: a FLOAT, or a TEXT of digits, is refused rather than
    // converted.
    if (sqlite3_value_type(value) != SQLITE_INTEGER)
        FailDamaged(place.name, place.Text() + " is not an INTEGER");
    return sqlite3_value_int64(value);
}

std::uint32_t SingleBitsAt(sqlite3_stmt* row, int column, const Place& place)
{
    const std::int64_t value = IntegerAt(row, column, place);
    // The pattern is stored as a signed 32-bit number, so anything outside that range cannot be
    // one.
    if (value < INT32_MIN || value > INT32_MAX)
        FailDamaged(place.name, place.Text() + " is not the 32-bit pattern of a single ("
                                    + std::to_string(value) + ")");
    // Going through int32 first keeps the bits: a stored -1 comes out as 0xFFFFFFFF.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

void CheckSlot(const std::string& name, std::int64_t slot, std::int64_t expected)
{
    // Each slot must be the one its position calls for, so a gap or a repeat stops the reading at
    // the first row out of order.
    if (slot != expected)
        FailDamaged(name, "the heads' slots are not 0, 1, 2, ... in order: slot "
                              + std::to_string(slot) + " where slot " + std::to_string(expected)
                              + " belongs");
    // A slot equal to kMaxClubs still passes; only one beyond it is refused.
    if (slot > kMaxClubs)
        FailDamaged(name, "holds more than " + std::to_string(kMaxClubs) + " clubs");
}

double FiniteAt(sqlite3_stmt* row, int column, const Place& place)
{
    sqlite3_value* value = sqlite3_column_value(row, column);
    const int type = sqlite3_value_type(value);
    // The number is read before the type is known, but it is used only when the type is FLOAT or
    // INTEGER. A TEXT that would convert to a number is still refused, and so are infinities and
    // NaN.
    const double number = sqlite3_value_double(value);
    if ((type != SQLITE_FLOAT && type != SQLITE_INTEGER) || !std::isfinite(number))
        FailDamaged(place.name, place.Text() + " is not a finite number");
    return number;
}

double DoubleBitsAt(sqlite3_stmt* row, int column, const Place& place)
{
    // Any 64-bit pattern passes here, NaN included; FiniteBitsAt and ReadingAt add the checks. For
    // example, a stored 0 gives +0.0.
    return std::bit_cast<double>(static_cast<std::uint64_t>(IntegerAt(row, column, place)));
}

double FiniteBitsAt(sqlite3_stmt* row, int column, const Place& place)
{
    const double value = DoubleBitsAt(row, column, place);
    if (!std::isfinite(value))
        FailDamaged(place.name, place.Text() + " is not a finite number");
    return value;
}

double ReadingAt(sqlite3_stmt* row, int column, const Place& place)
{
    const double value = DoubleBitsAt(row, column, place);
    // The reason comes from the shared rule on readings, the same one the writer applies before
    // saving.
    if (const std::optional<std::string> why = WhyReadingIsRefused(value))
        FailDamaged(place.name, place.Text() + " " + *why);
    return value;
}

} // namespace orv::workbook_internal

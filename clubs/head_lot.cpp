/*
 * Reads the times and names of heads' lots and groups a list's heads by lot. TakeDigits and Take
 * consume text from the front of a string_view passed by reference, so MeasuredAtSeconds reads a
 * date, then an optional time with optional seconds and fraction, and hands whatever is left to
 * ZoneOffset, which must use all of it. GroupByLot calls MeasuredAtSeconds on each head's
 * measuredAt to order the heads within each lot. Heads whose text does not parse come after the
 * dated ones, in slot order.
 */
#include "clubs/head_lot.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <map>

namespace orv {
namespace {

// Reads exactly `digits` decimal digits at the front of `text`.
std::optional<int> TakeDigits(std::string_view& text, std::size_t digits)
{
    // A short text or a non-digit fails without consuming anything; the digits are removed only on
    // success, so "0315" taken as four digits gives 315.
    if (text.size() < digits)
        return std::nullopt;
    int value = 0;
    for (std::size_t k = 0; k < digits; ++k) {
        if (text[k] < '0' || text[k] > '9')
            return std::nullopt;
        value = value * 10 + (text[k] - '0');
    }
    text.remove_prefix(digits);
    return value;
}

bool Take(std::string_view& text, char c)
{
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

// The offset from UTC in seconds of the zone at the end of `text` (nothing
// or Z: 0), which must then be used up.
std::optional<int> ZoneOffset(std::string_view text)
{
    // With nothing left, or a lone "Z", the time is taken as UTC.
    if (text.empty() || text == "Z")
        return 0;
    const bool east = text.front() == '+';
    if (!east && text.front() != '-')
        return std::nullopt;
    text.remove_prefix(1);
    const std::optional<int> hours = TakeDigits(text, 2);
    if (!hours || !Take(text, ':'))
        return std::nullopt;
    const std::optional<int> minutes = TakeDigits(text, 2);
    // Only the full form "+HH:MM" or "-HH:MM" is accepted: "+05:30" gives 19800 and "-01:00" gives
    // -3600.
    if (!minutes || !text.empty() || *hours > 23 || *minutes > 59)
        return std::nullopt;
    return (east ? 1 : -1) * (*hours * 3600 + *minutes * 60);
}

} // namespace

// An empty lot name is shown as the words "no lot".
std::string LotWords(std::string_view lot) { return lot.empty() ? "no lot" : std::string(lot); }

bool LotNameFits(std::string_view lot)
{
    std::size_t characters = 0;
    // Counts UTF-8 characters by skipping continuation bytes (those of the form 10xxxxxx), so a
    // two-byte "é" counts once.
    for (const char c : lot)
        characters += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
    return characters <= kMaxLotCharacters;
}

// A date alone gives midnight UTC of that day in seconds since the Unix epoch.
std::optional<double> MeasuredAtSeconds(std::string_view text)
{
    using namespace std::chrono;
    const std::optional<int> y = TakeDigits(text, 4);
    if (!y || !Take(text, '-'))
        return std::nullopt;
    const std::optional<int> m = TakeDigits(text, 2);
    if (!m || !Take(text, '-'))
        return std::nullopt;
    const std::optional<int> d = TakeDigits(text, 2);
    if (!d)
        return std::nullopt;
    // ok() rejects a month of 13 or a day past the month's end, such as the 31st of a 30-day
    // month.
    const year_month_day date{year(*y), month(static_cast<unsigned>(*m)),
                              day(static_cast<unsigned>(*d))};
    if (!date.ok())
        return std::nullopt;
    // Whole days since the epoch times 86400; this is negative for dates before it.
    double seconds = static_cast<double>(sys_days(date).time_since_epoch().count()) * 86400;
    if (text.empty())
        return seconds;
    // The time may follow a 'T' or a space; anything else after the date fails.
    if (!Take(text, 'T') && !Take(text, ' '))
        return std::nullopt;
    const std::optional<int> hours = TakeDigits(text, 2);
    if (!hours || !Take(text, ':'))
        return std::nullopt;
    const std::optional<int> minutes = TakeDigits(text, 2);
    // Hours and minutes are both required once a time is given; seconds are optional.
    if (!minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    seconds += *hours * 3600.0 + *minutes * 60.0;
    if (Take(text, ':')) {
        const std::optional<int> whole = TakeDigits(text, 2);
        // 60: a leap second.
        if (!whole || *whole > 60)
            return std::nullopt;
        seconds += *whole;
        // Each fraction digit adds its value times a falling scale: ".25" adds 0.2 + 0.05.
        if (Take(text, '.') || Take(text, ',')) {
            double scale = 0.1;
            const std::size_t digits = text.find_first_not_of("0123456789");
            const std::string_view fraction = text.substr(0, digits);
            if (fraction.empty())
                return std::nullopt;
            for (const char c : fraction) {
                seconds += (c - '0') * scale;
                scale /= 10;
            }
            text.remove_prefix(fraction.size());
        }
    }
    // The remainder must be a zone or nothing; subtracting its offset turns local time into UTC,
    // so 12:00+02:00 yields 10:00 UTC.
    const std::optional<int> offset = ZoneOffset(text);
    if (!offset)
        return std::nullopt;
    return seconds - *offset;
}

// Only slots 1..count are grouped, so slot 0 never joins a lot. The std::map yields lots in
// ascending order of name.
std::vector<LotSlots> GroupByLot(const std::function<const HeadLot&(std::size_t slot)>& lotOf,
                                 std::size_t count)
{
    std::map<std::string, std::vector<std::pair<std::optional<double>, std::size_t>>> byName;
    for (std::size_t slot = 1; slot <= count; ++slot)
        byName[lotOf(slot).lot].emplace_back(MeasuredAtSeconds(lotOf(slot).measuredAt), slot);
    std::vector<LotSlots> grouped;
    grouped.reserve(byName.size());
    for (auto& [name, keyed] : byName) {
        // Dated heads first, by their time; the rest keep their rows' order.
        std::ranges::stable_sort(keyed, [](const auto& a, const auto& b) {
            if (a.first && b.first)
                return *a.first < *b.first;
            // A dated head goes before an undated one, and two undated heads compare equal, so the
            // stable sort keeps them in slot order.
            return a.first.has_value() && !b.first.has_value();
        });
        LotSlots lot{name, {}};
        lot.heads.reserve(keyed.size());
        for (const auto& [seconds, slot] : keyed)
            lot.heads.push_back(slot);
        grouped.push_back(std::move(lot));
    }
    return grouped;
}

} // namespace orv

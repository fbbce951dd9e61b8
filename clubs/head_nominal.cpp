// The one reading of a tolerance's text, for a nominal CSV and the head
// window alike, and the one nominal of ten values.
#include "clubs/head_nominal.h"

#include <algorithm>

namespace orv {

ToleranceRead ReadToleranceText(std::string_view text, bool mayBePercent,
                                const ToleranceNumberReader& numberOf)
{
    std::string_view number = text;
    if (number.empty())
        return std::nullopt;
    const bool percent = number.ends_with('%');
    if (percent && !mayBePercent)
        return ToleranceFault::PercentNotTaken;
    if (percent)
        number.remove_suffix(1);
    const std::optional<double> amount = numberOf(number, percent);
    if (!amount)
        return ToleranceFault::NotANumber;
    if (*amount < 0)
        return ToleranceFault::BelowZero;
    if (percent && *amount > 100)
        return ToleranceFault::OverAHundredPercent;
    return NominalTolerance{*amount, percent};
}

HeadNominal HeadNominal::OfValues(const std::array<double, kNominalQuantities>& values)
{
    HeadNominal nominal;
    nominal.Mass = values[0];
    std::copy_n(values.begin() + 1, 3, nominal.CM.begin());
    std::copy_n(values.begin() + 4, 6, nominal.Tensor.begin());
    return nominal;
}

} // namespace orv

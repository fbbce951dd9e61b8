/*
 * Turns floating-point failures into ArithmeticError exceptions whose message names the kind. The
 * header's inline checks call these out-of-line helpers only when a value fails, and the helpers
 * pick the kind from the offending value.
 */
#include "numeric/arithmetic_error.h"

#include <cfloat>
#include <cmath>

namespace orv {
namespace {

// Any value outside the three named kinds gets the generic message.
const char* Describe(ArithmeticError::Kind kind)
{
    switch (kind) {
    case ArithmeticError::Kind::Overflow:
        return "Overflow";
    case ArithmeticError::Kind::DivisionByZero:
        return "Division by zero";
    case ArithmeticError::Kind::Invalid:
        return "Invalid floating-point operation";
    }
    return "Floating-point error";
}

} // namespace

ArithmeticError::ArithmeticError(Kind kind)
    : std::runtime_error(Describe(kind))
    , m_kind(kind)
{
}

namespace detail {

void ThrowNotFinite(long double value)
{
    // A NaN is an invalid operation; every other non-finite value, either infinity, is reported as
    // an overflow.
    throw ArithmeticError(std::isnan(value) ? ArithmeticError::Kind::Invalid
                                            : ArithmeticError::Kind::Overflow);
}

float ToSingleBeyondRange(long double value)
{
    // Half an ulp above the largest single still rounds down to it; from
    // there on the nearest single would be infinite.
    const long double firstOverflowing = static_cast<long double>(FLT_MAX) + std::ldexp(1.0L, 103);
    // A value between FLT_MAX and this bound, of either sign, becomes the largest single with its
    // sign kept; HUGE_VALL makes a finite value past the bound report Overflow, not Invalid.
    if (std::isnan(value) || std::fabs(value) >= firstOverflowing)
        ThrowNotFinite(std::isnan(value) ? value : HUGE_VALL);
    return std::signbit(value) ? -FLT_MAX : FLT_MAX;
}

void ThrowDivisionByZero(double numerator)
{
    // 0/0 and NaN/0 have no value at all, so they count as Invalid; any other numerator over zero
    // is a division by zero.
    throw ArithmeticError(numerator == 0.0 || std::isnan(numerator)
                              ? ArithmeticError::Kind::Invalid
                              : ArithmeticError::Kind::DivisionByZero);
}

void ThrowInvalid() { throw ArithmeticError(ArithmeticError::Kind::Invalid); }

} // namespace detail

long double CheckedSqrt(long double value)
{
    if (value < 0.0L)
        throw ArithmeticError(ArithmeticError::Kind::Invalid);
    return Checked(std::sqrt(value));
}

double CheckedPow(double base, double exponent) { return Checked(std::pow(base, exponent)); }

long double CheckedPow(long double base, long double exponent)
{
    return Checked(std::pow(base, exponent));
}

} // namespace orv

// A head's repeated readings by the hundred thousand, for the benchmarks of
// what is worked out from them (the head window, the report): normal
// readings of Ixx about 4000 kg-cm^2 with a tenth as many tares.
#pragma once

#include "clubs/head_readings.h"

#include <algorithm>
#include <cstddef>
#include <random>

namespace orv::bench {

inline HeadReadings ManyReadings(std::size_t count)
{
    std::mt19937_64 random(20261214);
    std::normal_distribution<double> head(4000, 0.5);
    std::normal_distribution<double> tare(100, 0.2);
    HeadReadings readings;
    QuantityReadings& ixx = readings[ReadQuantity::Ixx];
    ixx.head.resize(count);
    ixx.tare.resize(count / 10);
    std::ranges::generate(ixx.head, [&] { return head(random); });
    std::ranges::generate(ixx.tare, [&] { return tare(random); });
    return readings;
}

} // namespace orv::bench
